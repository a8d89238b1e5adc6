// The real HTTP client against a local HTTPS server with a CA made by the
// test: bodies arrive byte for byte, answers come back once each on the
// game thread, failures deliver empty bodies, keep-alive targets are held
// until delivery and let go on the game thread, shutdown drops what is
// still pending, plain http never leaves and answers past the cap fail.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/TestPki.h"
#include "engine/net/TestTaskQueue.h"
#include "engine/net/TlsTestServer.h"
#include "net/CurlHttpClient.h"

#include <curl/curl.h>

using belq_test::TestPki;
using belq_test::TestTaskQueue;
using belq_test::TlsTestServer;
using namespace std::chrono_literals;

namespace {

// Each test starts a local TlsTestServer, builds a CurlHttpClient that posts its results to
// queue_, and pumps that queue from the test's own thread, which so stands in for the game thread.
// Callbacks record what they saw in shared Seen objects, and the checks read these once runUntil
// reports that the answers are in. Server, queue and any variable a callback writes to are
// declared before the client, so they outlive it. This 20 s limit on pumping is longer than the 10
// s transfer timeout in the shared settings, so a stuck transfer reports its own failure before
// the wait gives up.
constexpr auto kWait = 20s;

// One call-back's observations.
struct Seen {
    // A counter rather than a flag, so that a second delivery is noticed.
    int calls = 0;
    // Until the callback runs this is the default id, which equals no running thread.
    std::thread::id thread;
    eng::HttpResponse response;
};

// A call-back target that notes where it was destroyed.
struct Target {
    // Points at a variable of the test that must outlive this object. While it still holds the
    // default id, the destructor has not run.
    std::thread::id* destroyedOn;
    explicit Target(std::thread::id* where) : destroyedOn(where) {}
    ~Target() { *destroyedOn = std::this_thread::get_id(); }
};

// Builds a request whose callback shares ownership of seen, so a delivery that comes late still
// writes to live memory.
eng::HttpRequest request(const std::string& url, std::string body, std::string tag, std::shared_ptr<Seen> seen) {
    eng::HttpRequest r;
    r.url = url;
    r.body = std::move(body);
    r.tag = std::move(tag);
    r.callback = [seen](const eng::HttpResponse& answer) {
        ++seen->calls;
        seen->thread = std::this_thread::get_id();
        seen->response = answer;
    };
    return r;
}

// Byte-for-byte equality that reports the first difference rather than
// printing a megabyte of body.
::testing::AssertionResult sameBytes(const std::string& got, const std::string& want) {
    // Compares whole strings first, zero bytes included, and searches for an offset only on a
    // mismatch.
    if (got == want) return ::testing::AssertionSuccess();
    // Ends at the first differing byte, or at the shorter length when one string begins with the
    // other: "abc" against "abcd" gives 3.
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    return ::testing::AssertionFailure() << "got " << got.size() << " bytes, want " << want.size()
                                         << "; first difference at offset " << at;
}

// Reduces a request head to its lower-case header names, so that tests can compare the exact set
// whatever the order, case or values. A repeated header shows up once.
std::set<std::string> headerNames(const std::string& head) {
    std::set<std::string> names;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);  // request line
    while (std::getline(lines, line)) {
        // The first colon ends the name, so a port in the Host value does no harm.
        auto colon = line.find(':');
        // Skips the blank line that ends the head.
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // The unsigned char parameter matters: tolower is undefined for negative values, which a
        // plain char can hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(name);
    }
    return names;
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its certificates.
        ASSERT_TRUE(pki().ok()) << pki().failure();
    }
    static const TestPki& pki() { return TestPki::get(); }
    // Base settings for the tests: the server's certificate verifies because the test CA is named
    // here. Tests change single fields on their own copy.
    static eng::CurlHttpClient::Settings trustingTestCa() {
        eng::CurlHttpClient::Settings s;
        s.caFile = pki().caCert();
        s.connectTimeoutMs = 5000;
        s.totalTimeoutMs = 10000;
        return s;
    }
    // A fixture member, so it is destroyed after every client created in a test body from its
    // poster.
    TestTaskQueue queue_;
};

// Sends five bodies back to back and checks both directions, what the server received and what its
// echo brought back.
TEST_F(CurlHttpClientTest, PostBodiesArriveByteForByteAndAnswersComeBackInOrderOnTheGameThread) {
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Echo);
    ASSERT_TRUE(server.ok());
    // The second body needs its explicit length, since reading the literal as a C string would
    // stop after "zero". 21 counts its 20 characters plus the terminating zero. The last body is
    // 1100 * 1024 + 4 = 1,126,404 bytes, which fits under the cap of 2,097,152 set below.
    const std::vector<std::string> bodies = {
        "func=CardCharge&version=2.0&pin_card= 1234 5678",
        std::string("zero\0bytes\0\0inside\xff\x01", 21),
        "",
        "N\xe1\xba\xa1p th\xe1\xba\xbb",  // UTF-8 left undecoded
        std::string(1100 * 1024, 'x') + "tail",  // big enough for libcurl to want 100-continue
    };
    std::vector<std::shared_ptr<Seen>> seen;
    std::vector<int> order;
    {
        auto settings = trustingTestCa();
        settings.maxBodyBytes = 2 * 1024 * 1024;  // the big body comes back whole
        eng::CurlHttpClient client(queue_.poster(), settings);
        for (size_t i = 0; i < bodies.size(); ++i) {
            auto s = std::make_shared<Seen>();
            seen.push_back(s);
            auto r = request(server.url(), bodies[i], "req" + std::to_string(i), s);
            // Copies the original callback before it is replaced; the wrapper notes the order and
            // then passes the answer on.
            auto inner = r.callback;
            r.callback = [inner, &order, i](const eng::HttpResponse& a) {
                order.push_back(static_cast<int>(i));
                inner(a);
            };
            // Nothing waits between sends, so the later requests pile up behind the first and the
            // order of answers is really put to the test.
            client.send(std::move(r));
        }
        ASSERT_TRUE(queue_.runUntil([&] { return order.size() == bodies.size(); }, kWait));
        // Shutting down and then draining the queue gives a duplicate answer its chance to arrive
        // before the counts are checked.
        client.shutdown();
        queue_.runPending();
    }

    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // The server's list is compared index by index with bodies, so the requests must also arrive
    // in the order they were sent.
    auto got = server.received();
    ASSERT_EQ(got.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameBytes(got[i].body, bodies[i]));
        EXPECT_EQ(got[i].head.rfind("POST /charge HTTP/1.1\r\n", 0), 0u) << got[i].head;
        // libcurl's own defaults only: no Expect, no agent, nothing added.
        std::set<std::string> names = headerNames(got[i].head);
        names.erase("content-length");  // there is one, even for an empty body
        // An exact match of the set, so one extra header fails as surely as a missing one.
        EXPECT_EQ(names, (std::set<std::string>{"host", "accept", "content-type"})) << got[i].head;
        EXPECT_EQ(seen[i]->calls, 1);
        EXPECT_EQ(seen[i]->thread, std::this_thread::get_id());
        EXPECT_EQ(seen[i]->response.transferCode, eng::HttpResponse::kTransferOk) << seen[i]->response.error;
        EXPECT_EQ(seen[i]->response.status, 200);
        EXPECT_TRUE(sameBytes(seen[i]->response.body, bodies[i]));
        EXPECT_EQ(seen[i]->response.tag, "req" + std::to_string(i));
    }
}

// The caller gets the 302 and its body as an ordinary answer. One received request shows that the
// client did not go on to a second one.
TEST_F(CurlHttpClientTest, RedirectIsHandedBackNotFollowed) {
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Redirect);
    ASSERT_TRUE(server.ok());
    auto seen = std::make_shared<Seen>();
    eng::CurlHttpClient client(queue_.poster(), trustingTestCa());
    client.send(request(server.url(), "a=1", "redirect", seen));
    ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
    EXPECT_EQ(seen->response.status, 302);
    EXPECT_EQ(seen->response.body, "moved");
    EXPECT_EQ(server.received().size(), 1u);
}

// Every way a transfer can fail still ends in one answer, on the game
// thread, with no body.
TEST_F(CurlHttpClientTest, FailedTransfersDeliverOneEmptyAnswer) {
    // None starts no server; the case then brings its own url.
    enum class Server { Echo, Silent, None };
    struct Case {
        const char* name;
        Server server;
        std::string url;  // when there is no server
        std::string caFile;
        std::string pin;
        // Short for the silent server alone, where the test has to sit out the whole timeout.
        long totalTimeoutMs;
        // A plain int, because some cases expect a named HttpResponse code and others a raw
        // libcurl one.
        int expectedCode;
    };
    // Each case breaks one thing and leaves the rest in order. The pin case, for one, trusts the
    // right CA, so its error must come from the key and not from the certificate check.
    const Case cases[] = {
        {"unrelated CA", Server::Echo, "", pki().otherCaCert(), "", 10000,
         eng::HttpResponse::kPeerFailedVerification},
        {"refused connection", Server::None,
         "https://127.0.0.1:" + std::to_string(belq_test::closedLoopbackPort()) + "/charge", pki().caCert(), "", 10000,
         eng::HttpResponse::kCouldNotConnect},
        {"server never answers", Server::Silent, "", pki().caCert(), "", 1500, eng::HttpResponse::kTimedOut},
        {"pinned key differs", Server::Echo, "", pki().caCert(), pki().otherPublicKey(), 10000,
         eng::HttpResponse::kPinnedKeyMismatch},
        {"malformed address", Server::None, "https://", pki().caCert(), "", 10000, CURLE_URL_MALFORMAT},
        {"not a web address", Server::None, "file:///etc/hostname", pki().caCert(), "", 10000,
         CURLE_UNSUPPORTED_PROTOCOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the if so that the server lives through the whole iteration, and before
        // the client so that it goes last.
        std::unique_ptr<TlsTestServer> server;
        std::string url = c.url;
        if (c.server != Server::None) {
            server = std::make_unique<TlsTestServer>(
                pki().serverCert(), pki().serverKey(),
                c.server == Server::Silent ? TlsTestServer::Behaviour::Silent : TlsTestServer::Behaviour::Echo);
            ASSERT_TRUE(server->ok());
            url = server->url();
        }
        eng::CurlHttpClient::Settings settings;
        settings.caFile = c.caFile;
        settings.pinnedPublicKey = c.pin;
        settings.connectTimeoutMs = 5000;
        settings.totalTimeoutMs = c.totalTimeoutMs;
        auto seen = std::make_shared<Seen>();
        eng::CurlHttpClient client(queue_.poster(), settings);
        client.send(request(url, "func=CardCharge", "fail", seen));
        ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
        // Ends the client and drains the queue, so that the count of one below would expose a
        // second answer.
        client.shutdown();
        queue_.runPending();
        EXPECT_EQ(seen->calls, 1);
        EXPECT_EQ(seen->thread, std::this_thread::get_id());
        EXPECT_EQ(seen->response.transferCode, c.expectedCode) << seen->response.error;
        EXPECT_FALSE(seen->response.transferred());
        EXPECT_TRUE(seen->response.body.empty());
        EXPECT_FALSE(seen->response.error.empty());
        // A received request proves that the timeout struck while waiting for the answer and not
        // while connecting.
        if (c.server == Server::Silent) {
            EXPECT_EQ(server->received().size(), 1u) << "the request did go out";
        }
    }
}

// The refusal has to come before connecting, since the body would otherwise cross the network
// unencrypted.
TEST_F(CurlHttpClientTest, PlainHttpIsRefusedBeforeAnythingIsSent) {
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Echo);
    ASSERT_TRUE(server.ok());
    const std::string https = server.url();
    // substr(5) drops "https" and keeps the rest from "://" on, so each url names the same host,
    // port and path under another scheme. The upper-case one shows that case does not get round
    // the check.
    for (const std::string& url : {"http" + https.substr(5), "HTTP" + https.substr(5), "ftp" + https.substr(5)}) {
        SCOPED_TRACE(url);
        auto seen = std::make_shared<Seen>();
        eng::CurlHttpClient client(queue_.poster(), trustingTestCa());
        client.send(request(url, "pin_card=1234", "plain", seen));
        ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
        EXPECT_EQ(seen->response.transferCode, eng::HttpResponse::kUnsupportedProtocol);
        // The client's own wording, which tells this refusal apart from a general transfer error.
        EXPECT_NE(seen->response.error.find("only https"), std::string::npos) << seen->response.error;
        EXPECT_TRUE(seen->response.body.empty());
    }
    EXPECT_TRUE(server.received().empty()) << "no byte went out";
    // Needed beside the check above: plain text sent to a TLS port would never become a received
    // request, but it would break the handshake.
    EXPECT_EQ(server.handshakeFailures(), 0);
    // The same server is reached by its https address, whatever the case of the scheme.
    auto seen = std::make_shared<Seen>();
    eng::CurlHttpClient client(queue_.poster(), trustingTestCa());
    // Proves that the server was reachable all along, so the silence above was the client's doing.
    client.send(request("HTTPS" + https.substr(5), "ok", "upper", seen));
    ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
    EXPECT_EQ(seen->response.body, "ok") << seen->response.error;
}

// The server echoes the request, so the body's size sets the answer's size.
TEST_F(CurlHttpClientTest, AnAnswerPastTheBodyCapFailsClearlyAndKeepsNoBytes) {
    struct Case {
        const char* name;
        TlsTestServer::Behaviour behaviour;
        size_t bytes;
        bool fits;
    };
    // The cap is inclusive: 1000 bytes pass and 1001 fail. Without a size given up front, the
    // limit has to be noticed while bytes arrive, hence the unsized pair.
    const Case cases[] = {
        {"sized, at the cap", TlsTestServer::Behaviour::Echo, 1000, true},
        {"sized, past the cap", TlsTestServer::Behaviour::Echo, 1001, false},
        {"unsized, at the cap", TlsTestServer::Behaviour::EchoUnsized, 1000, true},
        {"unsized, far past the cap", TlsTestServer::Behaviour::EchoUnsized, 300 * 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TlsTestServer server(pki().serverCert(), pki().serverKey(), c.behaviour);
        ASSERT_TRUE(server.ok());
        auto settings = trustingTestCa();
        settings.maxBodyBytes = 1000;
        auto seen = std::make_shared<Seen>();
        eng::CurlHttpClient client(queue_.poster(), settings);
        client.send(request(server.url(), std::string(c.bytes, 'a'), "cap", seen));
        ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
        if (c.fits) {
            EXPECT_EQ(seen->response.transferCode, eng::HttpResponse::kTransferOk) << seen->response.error;
            EXPECT_EQ(seen->response.body.size(), c.bytes);
        } else {
            EXPECT_EQ(seen->response.transferCode, eng::HttpResponse::kAnswerTooLarge) << seen->response.error;
            EXPECT_NE(seen->response.error.find("1000-byte cap"), std::string::npos) << seen->response.error;
            // Bytes that came in before the cap was hit are not handed on, so a caller can't
            // mistake a cut-off answer for a whole one.
            EXPECT_TRUE(seen->response.body.empty());
            EXPECT_FALSE(seen->response.transferred());
        }
    }
}

// The counterpart of the "pinned key differs" case above: together they show that the pin decides
// the outcome.
TEST_F(CurlHttpClientTest, MatchingPinsLetTheAnswerThrough) {
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Echo);
    ASSERT_TRUE(server.ok());
    // The setting accepts the public key or its hash, and each is tried alone. The CA file stays
    // set, so the pin comes on top of the certificate check.
    for (const std::string& pin : {pki().serverPublicKey(), pki().serverPinHash()}) {
        SCOPED_TRACE(pin);
        auto settings = trustingTestCa();
        settings.pinnedPublicKey = pin;
        auto seen = std::make_shared<Seen>();
        eng::CurlHttpClient client(queue_.poster(), settings);
        client.send(request(server.url(), "pinned", "pin", seen));
        ASSERT_TRUE(queue_.runUntil([&] { return seen->calls > 0; }, kWait));
        EXPECT_EQ(seen->response.transferCode, eng::HttpResponse::kTransferOk) << seen->response.error;
        EXPECT_EQ(seen->response.body, "pinned");
    }
}

TEST_F(CurlHttpClientTest, TargetDroppedInFlightIsStillAliveAtDeliveryAndReleasedOnTheGameThread) {
    // Gated holds the answer back until openGate, which gives the test time to drop the target in
    // mid-request.
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Gated);
    ASSERT_TRUE(server.ok());
    std::thread::id destroyedOn;
    auto target = std::make_shared<Target>(&destroyedOn);
    // Watches the target without owning it, so the request's keepAlive becomes the sole owner
    // after the reset below.
    std::weak_ptr<Target> watch = target;
    bool aliveAtDelivery = false;
    int calls = 0;

    eng::CurlHttpClient client(queue_.poster(), trustingTestCa());
    eng::HttpRequest r;
    r.url = server.url();
    r.body = "card";
    r.tag = "keep";
    r.keepAlive = target;
    // Captures watch and not target on purpose: a shared_ptr held in the callback would keep the
    // target alive by itself and hide a missing keepAlive.
    r.callback = [&, watch](const eng::HttpResponse& answer) {
        ++calls;
        aliveAtDelivery = !watch.expired() && answer.body == "card";
    };
    client.send(std::move(r));
    // Waits until the server has the request, so the target is dropped in flight and not while
    // still queued.
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    target.reset();  // the popup's parent lets it go while the request runs
    EXPECT_FALSE(watch.expired()) << "the request holds its target";
    server.openGate();
    ASSERT_TRUE(queue_.runUntil([&] { return calls > 0; }, kWait));
    EXPECT_TRUE(aliveAtDelivery);
    // Checked with no further pumping: the target is let go as part of the delivery, not at some
    // later turn of the queue.
    EXPECT_TRUE(watch.expired()) << "released once delivered";
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
}

// Covers three stages at shutdown: a request in flight, one queued behind it, and one sent
// afterwards.
TEST_F(CurlHttpClientTest, ShutdownDropsPendingRequestsAndReleasesTheirTargetsOnTheGameThread) {
    TlsTestServer server(pki().serverCert(), pki().serverKey(), TlsTestServer::Behaviour::Gated);
    ASSERT_TRUE(server.ok());
    std::thread::id inFlightDestroyedOn, queuedDestroyedOn, lateDestroyedOn;
    int calls = 0;
    // The target is created inside the request, which is its sole owner, so the recorded thread id
    // tells when and where the request let it go.
    auto send = [&](eng::HttpClient& client, std::thread::id* where) {
        eng::HttpRequest r;
        r.url = server.url();
        r.body = "x";
        r.tag = "dropped";
        r.keepAlive = std::make_shared<Target>(where);
        r.callback = [&](const eng::HttpResponse&) { ++calls; };
        client.send(std::move(r));
    };

    auto settings = trustingTestCa();
    settings.totalTimeoutMs = 60000;  // only the shutdown can end the wait
    eng::CurlHttpClient client(queue_.poster(), settings);
    send(client, &inFlightDestroyedOn);
    // Stays queued, because the first request is still waiting at the gate and the client has not
    // gone on to the next.
    send(client, &queuedDestroyedOn);
    ASSERT_TRUE(server.waitForRequests(1, kWait));
    // Has to abort the waiting transfer by itself, since the gate is never opened in this test.
    client.shutdown();
    // A default id means the destructor has not run. Shutdown leaves the release to the queue, so
    // that targets do not die on the client's worker thread.
    EXPECT_EQ(inFlightDestroyedOn, std::thread::id()) << "nothing is released before the game thread runs";
    EXPECT_EQ(queuedDestroyedOn, std::thread::id());
    // Runs the posted releases. Both targets go here, while the callbacks are dropped uncalled.
    queue_.runPending();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(inFlightDestroyedOn, std::this_thread::get_id());
    EXPECT_EQ(queuedDestroyedOn, std::this_thread::get_id());

    send(client, &lateDestroyedOn);  // refused after shutdown
    // Checked before the queue is pumped again: after shutdown, send itself lets go of the target
    // on the calling thread.
    EXPECT_EQ(lateDestroyedOn, std::this_thread::get_id());
    queue_.runPending();
    EXPECT_EQ(calls, 0);
    // Just the in-flight request reached the server; neither the queued nor the late one was ever
    // sent.
    EXPECT_EQ(server.received().size(), 1u);
}

}  // namespace
