// The recording HTTP client: requests are kept as sent, answers reach the
// game only through the task queue (never inside the answering call), each
// request is answered at most once, and keep-alive targets live until their
// answer has been handled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "engine/net/TestTaskQueue.h"
#include "net/FakeHttpClient.h"

using belq_test::TestTaskQueue;

namespace {

// What a request's call-back saw: how often it ran and a copy of the last response, so a second
// delivery shows as calls == 2. The call-back made by request() keeps only a pointer to it, so it
// has to stay alive until the last queued task has run.
struct Answer {
    int calls = 0;
    eng::HttpResponse response;
};

eng::HttpRequest request(std::string body, std::string tag, Answer* out) {
    eng::HttpRequest r;
    r.url = "https://gateway.invalid/mobile_card.api.post.v2.php";
    r.body = std::move(body);
    r.tag = std::move(tag);
    r.callback = [out](const eng::HttpResponse& a) {
        ++out->calls;
        out->response = a;
    };
    return r;
}

TEST(FakeHttpClient, RecordsRequestsAndDeliversEachKindOfAnswerThroughTheQueue) {
    enum class Kind { Body, Empty, Timeout };
    struct Case {
        const char* name;
        Kind kind;
        std::string body;
        int code;
    };
    // The explicit length 8 keeps the NUL byte in the first body; built from the bare literal, the
    // string would end after "00|a". The two empty bodies differ only in their transfer code.
    const Case cases[] = {
        {"body", Kind::Body, std::string("00|a\0b|c", 8), eng::HttpResponse::kTransferOk},
        {"empty body", Kind::Empty, "", eng::HttpResponse::kTransferOk},
        {"timeout", Kind::Timeout, "", eng::HttpResponse::kTimedOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTaskQueue queue;
        eng::FakeHttpClient client(queue.poster());
        Answer answer;
        // Ten bytes with a NUL after "pin": a client that handled bodies as C strings would record
        // three.
        const std::string sentBody("pin\0serial", 10);
        client.send(request(sentBody, "GET test1", &answer));
        ASSERT_EQ(client.sent().size(), 1u);
        EXPECT_EQ(client.sent()[0].body, sentBody);
        EXPECT_EQ(client.sent()[0].tag, "GET test1");
        EXPECT_EQ(client.oldestPending(), 0);

        bool done = false;
        switch (c.kind) {
            case Kind::Body: done = client.answer(0, c.body); break;
            case Kind::Empty: done = client.answer(0, ""); break;
            case Kind::Timeout: done = client.timeOut(0); break;
        }
        ASSERT_TRUE(done);
        EXPECT_EQ(answer.calls, 0) << "answers wait for the game thread's next turn";
        // A request stops being pending when it is answered, even though its call-back has yet to
        // run.
        EXPECT_EQ(client.pendingCount(), 0u);
        queue.runPending();
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.response.body, c.body);
        EXPECT_EQ(answer.response.transferCode, c.code);
        EXPECT_EQ(answer.response.tag, "GET test1");
        // The refusal alone would not show that nothing was queued, so the queue is run once more
        // and the count must stay at 1.
        EXPECT_FALSE(client.answer(0, "again")) << "a request is answered once";
        queue.runPending();
        EXPECT_EQ(answer.calls, 1);
    }
}

TEST(FakeHttpClient, RefusesAnswersToUnknownRequestsWithALogLine) {
    TestTaskQueue queue;
    eng::FakeHttpClient client(queue.poster());
    eng::LogCapture log;
    EXPECT_FALSE(client.answer(3, "x"));
    EXPECT_TRUE(log.contains("no unanswered request 3"));
    // The refused answer posts no task at all, not even an empty one.
    EXPECT_EQ(queue.posted(), 0u);
}

TEST(FakeHttpClient, AnswersComeInTheOrderGivenAndACallBackMaySendAgain) {
    TestTaskQueue queue;
    eng::FakeHttpClient client(queue.poster());
    std::vector<std::string> order;
    // The call-back copies tag because it runs from the queue, long after this lambda's argument
    // is gone; client and order are captured by reference and outlive the queue run.
    auto send = [&](const std::string& tag) {
        eng::HttpRequest r;
        r.tag = tag;
        r.callback = [&, tag](const eng::HttpResponse& a) {
            order.push_back(tag + "=" + a.body);
            // This send happens while a queued answer is being delivered, so the client must
            // accept new requests in the middle of a delivery.
            if (tag == "second") {
                eng::HttpRequest retry;
                retry.tag = "retry";
                client.send(std::move(retry));
            }
        };
        client.send(std::move(r));
    };
    send("first");
    send("second");
    // Request 1 is answered before request 0. That leaves 0 as the oldest pending one, and the
    // call-backs then follow the order of answering, not of sending.
    EXPECT_TRUE(client.answer(1, "b"));
    EXPECT_EQ(client.oldestPending(), 0);
    EXPECT_TRUE(client.answer(0, "a"));
    queue.runPending();
    EXPECT_EQ(order, (std::vector<std::string>{"second=b", "first=a"}));
    ASSERT_EQ(client.sent().size(), 3u);
    EXPECT_EQ(client.sent()[2].tag, "retry");
    // Requests 0 and 1 are answered, so the retry at index 2 is now the oldest one waiting.
    EXPECT_EQ(client.oldestPending(), 2);
}

// Reports its own destruction through a flag owned by the test. The flag must outlive the object,
// which may be destroyed late, from a queued task.
struct Popup {
    bool* destroyed;
    explicit Popup(bool* flag) : destroyed(flag) {}
    ~Popup() { *destroyed = true; }
};

TEST(FakeHttpClient, PopupRemovedWhileItsRequestRunsStillGetsTheAnswerAndGoesAfterwards) {
    TestTaskQueue queue;
    eng::FakeHttpClient client(queue.poster());
    bool destroyed = false;
    bool answeredLive = false;
    auto popup = std::make_shared<Popup>(&destroyed);
    eng::HttpRequest r;
    r.keepAlive = popup;
    // Reads the flag at the moment of delivery: true means that the popup still existed while its
    // answer was handled.
    r.callback = [&](const eng::HttpResponse&) { answeredLive = !destroyed; };
    client.send(std::move(r));
    popup.reset();  // the parent removes the popup
    EXPECT_FALSE(destroyed);
    client.answer(0, "07");
    EXPECT_FALSE(destroyed) << "still held until the answer is handled";
    queue.runPending();
    EXPECT_TRUE(answeredLive);
    EXPECT_TRUE(destroyed);
}

TEST(FakeHttpClient, PostedTaskDeliversOnceEvenWhenTheQueueCopiesIt) {
    std::vector<std::function<void()>> posted;
    // This poster just stores the tasks, so the test can copy one and run both copies, which
    // TestTaskQueue never does.
    eng::FakeHttpClient client([&](std::function<void()> task) { posted.push_back(std::move(task)); });
    Answer answer;
    client.send(request("x", "copy", &answer));
    client.answer(0, "y");
    ASSERT_EQ(posted.size(), 1u);
    // Copying a std::function copies what it captured. Running both copies still has to give one
    // call, so the mark that the answer was delivered must be shared between them.
    std::function<void()> copy = posted[0];
    copy();
    posted[0]();
    EXPECT_EQ(answer.calls, 1);
}

TEST(FakeHttpClient, ShutdownDropsUnansweredRequestsAndReleasesTheirTargetsOnTheQueue) {
    TestTaskQueue queue;
    bool answeredGone = false, pendingGone = false;
    int calls = 0;
    {
        eng::FakeHttpClient client(queue.poster());
        // The loop makes request 0, which is answered before shutdown, and request 1, which is
        // still waiting then. The flags are declared outside the client's scope because the
        // targets are destroyed after the client.
        for (bool* flag : {&answeredGone, &pendingGone}) {
            eng::HttpRequest r;
            r.keepAlive = std::make_shared<Popup>(flag);
            r.callback = [&](const eng::HttpResponse&) { ++calls; };
            client.send(std::move(r));
        }
        client.answer(0, "00");
        client.shutdown();
        EXPECT_FALSE(client.answer(1, "late"));
        EXPECT_EQ(client.pendingCount(), 0u);
        EXPECT_FALSE(pendingGone) << "released on the game thread, not inside shutdown";
    }
    // The client is already destroyed here, so the queued tasks must carry all they need and not
    // reach back into it.
    queue.runPending();
    EXPECT_EQ(calls, 1) << "only the request answered before shutdown is delivered";
    EXPECT_TRUE(answeredGone);
    EXPECT_TRUE(pendingGone);
}

}  // namespace
