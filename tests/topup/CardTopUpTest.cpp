// The card top-up on the real city: the card entry popup's checks, the form
// sent to the gateway (real HTTPS against a local gateway with a test CA,
// or the fake client), what each answer shows and credits, and a popup that
// never stays locked.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/TestPki.h"
#include "engine/net/TlsTestServer.h"
#include "net/CurlHttpClient.h"
#include "net/FakeHttpClient.h"
#include "shell/codes/PopupTag.h"
#include "topup/CardGatewayAnswer.h"
#include "topup/CardGatewayRequest.h"
#include "topup/TopupSettings.h"
#include "topup/OpenGold.h"
#include "topup/OpenGoldNapthe.h"
#include "topup/TopupWorld.h"

using namespace topuptest;

namespace {

constexpr const char* kGatewayPath = "/mobile_card.api.post.v2.php";

// Posts onto the world's game-thread queue once the world exists.
struct LatePoster {
    // Null until the world is built. The client needs a poster when it is constructed and the
    // world needs the client, so the queue is filled in afterwards. A task posted before that is
    // dropped.
    eng::TaskQueue* queue = nullptr;
    eng::TaskPoster poster() {
        // The lambda holds this object's address and reads the queue at each call, which is why
        // setting it later works. The LatePoster must therefore stay in place and outlive the
        // client.
        return [this](std::function<void()> task) {
            if (queue) queue->post(std::move(task));
        };
    }
};

// A city whose card requests go to the given client and gateway address.
struct CardWorld {
    // The client is kept by reference and its address is handed to the world, so it must outlive
    // this object.
    explicit CardWorld(eng::HttpClient& http, const std::string& gateway = "https://gateway.test/pay")
        : w(&http, gateway), http_(http) {}
    // The client is shut down first; then one frame runs what it had already posted, while the
    // world and its popups still exist. The members are destroyed after this body, so the order
    // holds.
    ~CardWorld() {
        http_.shutdown();
        w.harness().frame(1.0 / 60);
    }
    // Opens the character, the card top-up and the card entry popup of a card value.
    OpenGoldNapthe* enter(const TopUp& t, int index) {
        // Each stage can fail: no city, no card top-up popup or a refused tap gives null, which
        // the tests assert. The index counts the card values from 0, and at() throws for one out
        // of range.
        c = openWith(w, t);
        if (!c) return nullptr;
        c->openPopup(PopupTag::kCardTopUp);
        w.harness().advance(0.5);
        gold = dynamic_cast<OpenGold*>(c->getChildByTag(OpenGold::kTag));
        if (!gold || !w.harness().tap(gold->cells().at(static_cast<size_t>(index))->button())) return nullptr;
        w.harness().advance(0.5);
        return entry();
    }
    // Looks the popup up anew on each call, so it turns null once the entry popup has closed. The
    // gold pointer is not cleared when the card top-up itself is removed, so do not call this
    // after that.
    OpenGoldNapthe* entry() const {
        return gold ? dynamic_cast<OpenGoldNapthe*>(gold->getChildByTag(OpenGold::kEntryTag)) : nullptr;
    }
    // Needs an open entry popup, as the result of entry() is used unchecked.
    eng::EditBox* box(int tag) const { return dynamic_cast<eng::EditBox*>(entry()->panel()->getChildByTag(tag)); }
    // Types the card and taps pay; false when a tap was refused.
    bool pay(const std::string& pin, const std::string& serial) {
        // Stops at the first step that is refused. True means that the tap was taken, not that a
        // form was sent: the popup may still turn the card down.
        return w.harness().setText(box(OpenGoldNapthe::kPinTag), pin) &&
               w.harness().setText(box(OpenGoldNapthe::kSerialTag), serial) && w.harness().tap(entry()->payButton());
    }
    CharObject& character() { return *w.model().character; }

    World w;
    city* c = nullptr;
    OpenGold* gold = nullptr;

private:
    eng::HttpClient& http_;
};

// ---- over real HTTPS ----

class CardOverHttps : public ::testing::Test {
protected:
    void SetUp() override {
        // Missing assets skip the test, while missing test certificates fail it.
        if (!citytest::assetsBuilt()) GTEST_SKIP() << "the built assets are missing";
        ASSERT_TRUE(belq_test::TestPki::get().ok()) << belq_test::TestPki::get().failure();
    }
    // Frames until the popup's request has its answer (bounded: the client's own timeouts end it).
    static bool answered(CardWorld& g) {
        // 2000 rounds of 5 ms are at least 10 seconds, well over the client's 3 second limit, so
        // even a timeout is seen here. A popup that has closed counts as answered, since a
        // credited card closes it.
        for (int i = 0; i < 2000; ++i) {
            if (!g.entry() || !g.entry()->sending()) return true;
            // The transfer runs in real time and needs the sleep; its answer reaches the popup
            // through the game-thread queue, which needs the frame.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            g.w.harness().frame(1.0 / 60);
        }
        return false;
    }
    static eng::CurlHttpClient::Settings trusting(const std::string& ca) {
        eng::CurlHttpClient::Settings s;
        s.caFile = ca;
        s.connectTimeoutMs = 3000;
        s.totalTimeoutMs = 3000;
        return s;
    }
};

TEST_F(CardOverHttps, AnAcceptedCardIsSentAsOneEncodedFormAndCreditedOnce) {
    belq_test::TlsTestServer server(belq_test::TestPki::get().serverCert(), belq_test::TestPki::get().serverKey(),
                                    belq_test::TlsTestServer::Behaviour::Fixed);
    ASSERT_TRUE(server.ok());
    // The amount is the eleventh field here too, and the "tail" after it must be ignored.
    server.setAnswer(200, "00|ok|a|b|c|d|e|f|g|h|50000|tail");
    // The order of these three matters: they are destroyed in reverse, so the world goes first and
    // shuts the client down while client and poster are still alive.
    LatePoster late;
    eng::CurlHttpClient http(late.poster(), trusting(belq_test::TestPki::get().caCert()));
    CardWorld g(http, server.url(kGatewayPath));
    // Has to happen before the first request, or its answer would be dropped and the popup would
    // stay locked.
    late.queue = &g.w.harness().director().taskQueue();
    OpenGoldNapthe* entry = g.enter(TopUp{.money = 3, .countnap = 0}, 2);
    ASSERT_NE(entry, nullptr);
    // Checked beforehand so that adsOn being off at the end can be put down to the credited card.
    ASSERT_TRUE(g.w.model().adsOn);
    EXPECT_EQ(entry->carrier(), 1);
    // Toggles count from 0 and carriers from 1, so toggle 1 is carrier 2, sent as VMS.
    ASSERT_TRUE(g.w.harness().tap(entry->toggles()[1])) << g.w.harness().lastError();
    EXPECT_EQ(entry->carrier(), 2);
    EXPECT_FALSE(entry->toggles()[1]->isEnabled()) << "the chosen carrier's toggle is the lit, untappable one";

    // Fixes the reference code: 0.25 adds 250 to the clock's time, as the expected body shows.
    g.w.harness().random().queueUniform(0.25);
    const int64_t now = g.w.harness().clock().now();
    eng::LogCapture log;
    // The PIN carries a field of its own, to prove on the wire what the form tests prove on the
    // text.
    ASSERT_TRUE(g.pay("1234&type_card=GATE", "SERIAL 01"));
    EXPECT_NE(entry->panel()->getChildByTag(OpenGoldNapthe::kSpinnerTag), nullptr);
    EXPECT_FALSE(g.w.harness().tap(entry->payButton())) << "locked while the card is out";
    ASSERT_TRUE(answered(g));

    // One request, although pay was tapped a second time while the first was out.
    ASSERT_EQ(server.received().size(), 1u);
    const belq_test::TlsTestServer::Received got = server.received()[0];
    EXPECT_EQ(got.head.rfind(std::string("POST ") + kGatewayPath + " ", 0), 0u) << got.head;
    EXPECT_EQ(got.body, "func=CardCharge&version=2.0&merchant_id=30127&merchant_account=store%40belqorin.vn"
                        "&merchant_password=081f6c386dfef569dc02d5a555c068f4&pin_card=1234%26type_card%3DGATE"
                        "&card_serial=SERIAL%2001&type_card=VMS&ref_code=" +
                            std::to_string(now + 250) +
                            "&client_fullname=NGUYEN%20AN&client_email=player%40belqorin.vn&client_mobile=0901234567");

    CharObject& ch = g.character();
    EXPECT_EQ(ch.money, 3 + 1000) << "500 diamonds, doubled the first time";
    EXPECT_EQ(ch.countnap, 1000);
    // This flag belongs to the third card value, 50000. It is true while the first doubling is
    // still to be had, and the credit uses it up.
    EXPECT_FALSE(ch.isnap3);
    EXPECT_FALSE(g.w.model().adsOn);
    EXPECT_EQ(g.entry(), nullptr) << "the entry popup is gone";
    // The badge goes with the doubling: the credited card loses it and its neighbour keeps it.
    EXPECT_EQ(g.gold->cells()[2]->getChildByTag(OpenGold::kBadgeTag), nullptr);
    EXPECT_NE(g.gold->cells()[1]->getChildByTag(OpenGold::kBadgeTag), nullptr);
    EXPECT_TRUE(g.gold->vip().claimButton()->isEnabled());
    // The toast names the 500 diamonds before doubling; text 290 marks the doubled credit, where
    // 291 is used for a plain one.
    EXPECT_EQ(g.w.toast(), text(g.w, 287) + "50000" + text(g.w, 288) + text(g.w, 289) + "500" + text(g.w, 290));
    EXPECT_EQ(labelText(g.c, city::kMoneyTag), "1003");
    EXPECT_EQ(g.w.reread()->character->money, 1003) << "saved";
    for (int i = 0; i < 5; ++i) g.w.harness().frame(1.0 / 60);
    EXPECT_EQ(ch.money, 1003) << "one answer, one credit";
    EXPECT_TRUE(log.contains("sent to the gateway")) << "the request's own trace was captured";
    // No log line may hold a piece of the PIN, the serial, the password digest, the merchant
    // account or the server's address. The check above makes sure that the capture was not simply
    // empty.
    for (const std::string& line : log.lines())
        for (const char* secret : {"1234", "SERIAL", "k4m9x2p7q1z", "08d88b4b", "127.0.0.1", "store@belqorin"})
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in: " << line;
}

TEST_F(CardOverHttps, AGatewayTheClientCannotTrustOrReachLeavesTheCardInTheBoxes) {
    belq_test::TlsTestServer server(belq_test::TestPki::get().serverCert(), belq_test::TestPki::get().serverKey(),
                                    belq_test::TlsTestServer::Behaviour::Fixed);
    ASSERT_TRUE(server.ok());
    // The answer would credit the card. If the client accepted the wrong certificate, the money
    // check below would show it.
    server.setAnswer(200, "00|ok|a|b|c|d|e|f|g|h|50000");
    struct Case {
        const char* name;
        std::string url;
        std::string ca;
    };
    // The first case talks to the running server but trusts a different authority, so the
    // handshake fails. The second has no listener at all. Both must look the same to the player.
    const Case cases[] = {
        {"certificate of another authority", server.url(kGatewayPath), belq_test::TestPki::get().otherCaCert()},
        {"nothing listening", "https://127.0.0.1:" + std::to_string(belq_test::closedLoopbackPort()) + kGatewayPath,
         belq_test::TestPki::get().caCert()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LatePoster late;
        eng::CurlHttpClient http(late.poster(), trusting(k.ca));
        CardWorld g(http, k.url);
        late.queue = &g.w.harness().director().taskQueue();
        OpenGoldNapthe* entry = g.enter(TopUp{.money = 3}, 0);
        ASSERT_NE(entry, nullptr);
        eng::LogCapture log;
        ASSERT_TRUE(g.pay("123456", "987654"));
        ASSERT_TRUE(answered(g));
        EXPECT_TRUE(log.contains("no answer")) << "the failure's trace was captured";
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << "the gateway's address is not logged: " << line;
            EXPECT_EQ(line.find("123456"), std::string::npos) << "nor the card: " << line;
            EXPECT_EQ(line.find("987654"), std::string::npos) << line;
        }
        EXPECT_EQ(g.character().money, 3);
        EXPECT_EQ(g.w.toast(), text(g.w, CardGatewayAnswer::kConnectionText));
        // Without an answer the typed card stays, unlike after a refusal, which empties both
        // boxes.
        EXPECT_EQ(g.box(OpenGoldNapthe::kPinTag)->getText(), "123456");
        EXPECT_EQ(g.box(OpenGoldNapthe::kSerialTag)->getText(), "987654");
        EXPECT_EQ(entry->panel()->getChildByTag(OpenGoldNapthe::kSpinnerTag), nullptr);
        EXPECT_TRUE(g.w.harness().tap(entry->payButton())) << "usable again: " << g.w.harness().lastError();
        // The second tap sent another request. It is waited for so that the case ends with nothing
        // under way.
        ASSERT_TRUE(answered(g));
    }
}

// ---- on the fake client ----

struct FakeCard {
    // The order of the members is needed: the client takes its poster from late, and the world
    // takes the client. Destruction runs the other way round.
    LatePoster late;
    eng::FakeHttpClient http{late.poster()};
    CardWorld g{http};
    // The queue belongs to the world, so it can be set only now that all members are built.
    FakeCard() { late.queue = &g.w.harness().director().taskQueue(); }
    // Delivers the answer of request i.
    void deliver() { g.w.harness().frame(1.0 / 60); }
};

TEST(CardTopUp, EachRefusalShowsItsMessageEmptiesTheBoxesAndLeavesThePopupUsable) {
    NEED_ASSETS();
    struct Case {
        long status;
        std::string body;
        int message;
    };
    // Code 07 must work with and without text after it, and unknown codes share the general
    // failure message. A server error outweighs a body that would otherwise credit 50000, and an
    // accepted answer without a readable, known amount credits nothing.
    const Case cases[] = {
        {200, "07|used", CardGatewayAnswer::kInvalidCardText},
        {200, "07", CardGatewayAnswer::kInvalidCardText},
        {200, "11|x", CardGatewayAnswer::kBadFormatText},
        {200, "12|x", CardGatewayAnswer::kBadSerialText},
        {200, "13|x", CardGatewayAnswer::kNotActiveText},
        {200, "99|x", CardGatewayAnswer::kFailedText},
        {200, "000|x", CardGatewayAnswer::kFailedText},
        {500, "00|a|b|c|d|e|f|g|h|i|50000", CardGatewayAnswer::kFailedText},
        {200, "<html>busy</html>", CardGatewayAnswer::kFailedText},
        {200, "00|a|b", CardGatewayAnswer::kUnreadableText},
        {200, std::string("\0" "00|a|b|c|d|e|f|g|h|i|50000", 28), CardGatewayAnswer::kFailedText},
        {200, "00|a|b|c|d|e|f|g|h|i|77777", CardGatewayAnswer::kUnreadableText},
    };
    // One popup serves all the cases, so each payment also proves that the refusal before it
    // unlocked the popup.
    FakeCard f;
    OpenGoldNapthe* entry = f.g.enter(TopUp{.money = 3}, 1);
    ASSERT_NE(entry, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.body);
        ASSERT_TRUE(f.g.pay("11112222", "33334444")) << f.g.w.harness().lastError();
        // Requests keep their position in the list, so case i is answered as request i.
        ASSERT_EQ(f.http.sent().size(), i + 1);
        ASSERT_TRUE(f.http.answer(i, k.body, k.status));
        f.deliver();
        EXPECT_EQ(f.g.w.toast(), text(f.g.w, k.message));
        EXPECT_EQ(f.g.box(OpenGoldNapthe::kPinTag)->getText(), "");
        EXPECT_EQ(f.g.box(OpenGoldNapthe::kSerialTag)->getText(), "");
        EXPECT_EQ(entry->panel()->getChildByTag(OpenGoldNapthe::kSpinnerTag), nullptr);
        EXPECT_FALSE(entry->sending());
        // Still the same popup object, not one that was closed and opened again.
        EXPECT_EQ(f.g.entry(), entry);
        EXPECT_EQ(f.g.character().money, 3);
    }
    EXPECT_EQ(entry->carrier(), 1) << "the carrier stays chosen";
}

TEST(CardTopUp, ATimeoutOrFailedTransferKeepsTheCardAndUnlocks) {
    NEED_ASSETS();
    FakeCard f;
    OpenGoldNapthe* entry = f.g.enter(TopUp{}, 0);
    ASSERT_NE(entry, nullptr);
    // Four bytes is the shortest length accepted for either box.
    ASSERT_TRUE(f.g.pay("1111", "2222"));
    ASSERT_TRUE(f.http.timeOut(0));
    f.deliver();
    EXPECT_EQ(f.g.w.toast(), text(f.g.w, CardGatewayAnswer::kConnectionText));
    EXPECT_EQ(f.g.box(OpenGoldNapthe::kPinTag)->getText(), "1111");
    ASSERT_TRUE(f.g.pay("1111", "2222"));
    // The retry is the second request, hence index 1. It fails in another way but must leave the
    // popup in the same state.
    ASSERT_TRUE(f.http.fail(1, eng::HttpResponse::kCouldNotConnect));
    f.deliver();
    EXPECT_EQ(f.g.box(OpenGoldNapthe::kSerialTag)->getText(), "2222");
    EXPECT_FALSE(entry->sending());
    EXPECT_EQ(entry->panel()->getChildByTag(OpenGoldNapthe::kSpinnerTag), nullptr);
    // The toggles answer again too: the last one, index 5, chooses carrier 6.
    ASSERT_TRUE(f.g.w.harness().tap(entry->toggles()[5]));
    EXPECT_EQ(entry->carrier(), 6);
}

TEST(CardTopUp, LengthsAreCheckedInBytesPinFirstBeforeAnythingIsSent) {
    NEED_ASSETS();
    struct Case {
        std::string pin, serial;
        int message;  // 0: sent
        bool pinEmptied, serialEmptied;
    };
    const std::string s50(50, '5'), s51(51, '5');
    // Both boxes take 4 to 50 bytes. When both are wrong, as with "123" and "12", just the PIN is
    // reported and emptied and the serial stays. The last case is two accented letters of two
    // bytes each in UTF-8: two characters, but four bytes, so it is sent.
    const Case cases[] = {
        {"123", "1234", 78, true, false},
        {s51, "1234", 78, true, false},
        {"123", "12", 78, true, false},
        {"1234", s51, 79, false, true},
        {"1234", "", 79, false, true},
        {"1234", s50, 0, false, false},
        {s50, "1234", 0, false, false},
        {"\xC3\xA9\xC3\xA9", "1234", 0, false, false},
    };
    FakeCard f;
    OpenGoldNapthe* entry = f.g.enter(TopUp{}, 0);
    ASSERT_NE(entry, nullptr);
    // Counts the requests over all cases. A refused length must leave it unchanged, and the newest
    // request has the index sent - 1.
    size_t sent = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pin + " / " + k.serial);
        ASSERT_TRUE(f.g.pay(k.pin, k.serial));
        if (!k.message) ++sent;
        EXPECT_EQ(f.http.sent().size(), sent);
        EXPECT_EQ(entry->sending(), k.message == 0);
        if (k.message) EXPECT_EQ(f.g.w.toast(), text(f.g.w, k.message));
        EXPECT_EQ(f.g.box(OpenGoldNapthe::kPinTag)->getText(), k.pinEmptied ? "" : k.pin);
        EXPECT_EQ(f.g.box(OpenGoldNapthe::kSerialTag)->getText(), k.serialEmptied ? "" : k.serial);
        if (entry->sending()) {
            // A refusal unlocks the popup for the next case.
            ASSERT_TRUE(f.http.answer(sent - 1, "07"));
            f.deliver();
        }
    }
}

TEST(CardTopUp, ASettingTheGatewayCannotTakeSendsNothingAndSaysSo) {
    NEED_ASSETS();
    FakeCard f;
    // An operator's settings file with a merchant account of 1 MB.
    eng::FileSystem& files = f.g.w.harness().files();
    // Written before the popup opens. The account is 1 << 20 = 1048576 bytes long, the number that
    // the log line must give.
    files.writeAtomic(files.writablePathFor(TopupSettings::kFileName),
                      "<at><a merchant_account=\"" + std::string(1 << 20, 'm') + "\" /></at>");
    OpenGoldNapthe* entry = f.g.enter(TopUp{.money = 3}, 0);
    ASSERT_NE(entry, nullptr);
    eng::LogCapture log;
    ASSERT_TRUE(f.g.pay("12345678", "87654321"));
    EXPECT_EQ(f.http.sent().size(), 0u) << "nothing of it left the game";
    EXPECT_TRUE(log.contains("the card is not sent: merchant_account is 1048576 bytes long")) << "a clear log line";
    // The log may give the field and its length, but not a stretch of the value itself.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("mmmm"), std::string::npos) << "no value logged";
    EXPECT_EQ(f.g.w.toast(), text(f.g.w, CardGatewayAnswer::kFailedText));
    EXPECT_EQ(f.g.box(OpenGoldNapthe::kPinTag)->getText(), "12345678") << "the typed card stays";
    EXPECT_EQ(f.g.box(OpenGoldNapthe::kSerialTag)->getText(), "87654321");
    EXPECT_FALSE(entry->sending());
    EXPECT_EQ(entry->panel()->getChildByTag(OpenGoldNapthe::kSpinnerTag), nullptr);
    EXPECT_EQ(f.g.character().money, 3);

    // Mended, the same card goes out at once.
    files.remove(files.writablePathFor(TopupSettings::kFileName));
    // Nothing is typed again: the refused attempt left both boxes filled and the button usable.
    ASSERT_TRUE(f.g.w.harness().tap(entry->payButton())) << f.g.w.harness().lastError();
    ASSERT_EQ(f.http.sent().size(), 1u);
    EXPECT_LE(f.http.sent()[0].body.size(), CardGatewayRequest::kMaxBodyBytes);
}

TEST(CardTopUp, CreditsFollowTheReportedValueDoubledOncePerCardValue) {
    NEED_ASSETS();
    FakeCard f;
    OpenGoldNapthe* entry = f.g.enter(TopUp{.money = 0, .countnap = 0}, 0);
    ASSERT_NE(entry, nullptr);
    CharObject& ch = f.g.character();
    // The gateway decides the value: a 10000 card reported as 500000, then again.
    struct Step {
        std::string value;
        int money;
        int toastGot;
        bool doubled;
    };
    // Diamonds are the value divided by 100. The first 500000 gives 5000, doubled to 10000; the
    // second adds a plain 5000, making 15000; then 10000 gives 100, doubled to 200, making 15200.
    // The toast shows the amount before doubling, hence 5000, 5000 and 100.
    const Step steps[] = {{"500000", 10000, 5000, true}, {"500000\r\n", 15000, 5000, false}, {"10000", 15200, 100, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].value);
        // A credited card closes the entry popup, so the later steps open it again from the same
        // 10000 card.
        if (i > 0) {
            ASSERT_TRUE(f.g.w.harness().tap(f.g.gold->cells()[0]->button())) << f.g.w.harness().lastError();
            f.g.w.harness().advance(0.5);
        }
        ASSERT_NE(f.g.entry(), nullptr);
        ASSERT_TRUE(f.g.pay("11112222", "33334444"));
        ASSERT_TRUE(f.http.answer(i, "00|a|b|c|d|e|f|g|h|i|" + steps[i].value));
        f.deliver();
        EXPECT_EQ(ch.money, steps[i].money);
        // Money and countnap both start at 0 and grow by the same credit, doubling included, so
        // one expected number serves both.
        EXPECT_EQ(ch.countnap, steps[i].money);
        EXPECT_EQ(labelText(f.g.gold->panel(), VipPanel::kPointsTag),
                  text(f.g.w, 132) + ": " + std::to_string(steps[i].money))
            << "the open VIP block shows the credited points";
        EXPECT_NE(f.g.w.toast().find(std::to_string(steps[i].toastGot) +
                                    text(f.g.w, steps[i].doubled ? 290 : 291)),
                  std::string::npos)
            << f.g.w.toast();
    }
    // The doubling used up is that of the reported value, not of the tapped card: the first step
    // took it for 500000 and left the one for 10000 to the third step. No 20000 was reported, so
    // isnap2 is still set.
    EXPECT_FALSE(ch.isnap6);
    EXPECT_FALSE(ch.isnap1);
    EXPECT_TRUE(ch.isnap2);
}

TEST(CardTopUp, AnAnswerAfterThePopupsWentStillCreditsExactlyOnce) {
    NEED_ASSETS();
    FakeCard f;
    OpenGoldNapthe* entry = f.g.enter(TopUp{.money = 0}, 2);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(f.g.pay("11112222", "33334444"));
    // The last item of this menu is the one that closes the popup, and its tap must be refused
    // while a request is out.
    EXPECT_FALSE(f.g.w.harness().tap(entry->panel()->getChildByTag(OpenGoldNapthe::kMenuTag)->children().back().get()))
        << "no close while the card is out";
    // Removed from code, as no tap can do it now. The entry popup is a child of this one and goes
    // too, so neither pointer may be used from here on.
    f.g.c->removePopup(OpenGold::kTag);
    f.g.w.harness().frame(1.0 / 60);
    ASSERT_EQ(f.g.c->getChildByTag(OpenGold::kTag), nullptr);
    ASSERT_TRUE(f.http.answer(0, "00|a|b|c|d|e|f|g|h|i|50000"));
    EXPECT_FALSE(f.http.answer(0, "00|a|b|c|d|e|f|g|h|i|50000")) << "one answer per request";
    // The first frame runs the answer; the second would show a further credit if one were still
    // queued.
    f.deliver();
    f.deliver();
    // 50000 gives 500 diamonds, doubled to 1000. The credit reaches the character and the save
    // with no popup left to receive the answer.
    EXPECT_EQ(f.g.character().money, 1000);
    EXPECT_EQ(f.g.w.reread()->character->money, 1000);
}

}  // namespace

// The card values read as the player reads money: thousands grouped with a
// dot in Vietnamese and a comma in English, a space before the currency; on
// the cards, in the card entry popup and in its tip.
TEST(CardTopUp, CardValuesAreWrittenAsMoneyInEachLanguage) {
    NEED_ASSETS();
    struct Case {
        int language;
        std::vector<std::string> cards;
    };
    const Case cases[] = {
        {1, {"10.000 VND", "20.000 VND", "50.000 VND", "100.000 VND", "200.000 VND", "500.000 VND"}},
        {0, {"10,000 VND", "20,000 VND", "50,000 VND", "100,000 VND", "200,000 VND", "500,000 VND"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        FakeCard f;
        CardWorld& g = f.g;
        // Set before the popups open, so that their labels are written in this language from the
        // start.
        g.w.model().languge = k.language;
        // Index 5 is the 500000 card, the one whose text is looked for in the popup and the tip.
        OpenGoldNapthe* entry = g.enter(TopUp{}, 5);
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(g.gold->cells().size(), k.cards.size());
        for (size_t i = 0; i < k.cards.size(); ++i)
            EXPECT_EQ(citytest::labelText(g.gold->cells()[i].get(), 11), k.cards[i]);
        EXPECT_EQ(citytest::labelText(entry->panel(), OpenGoldNapthe::kAmountTag), k.cards[5]);
        auto* tip = dynamic_cast<eng::Label*>(entry->panel()->getChildByTag(OpenGoldNapthe::kTipTag));
        ASSERT_NE(tip, nullptr);
        // The first seven characters are the grouped number without the currency, "500.000" or
        // "500,000", which may stand anywhere in the tip's sentence.
        EXPECT_NE(tip->getString().find(k.cards[5].substr(0, 7)), std::string::npos) << tip->getString();
    }
}
