// The harness's recording services: sound calls and HTTP requests carry the
// frame time at which they happened, HTTP answers reach the game through the
// director's task queue on the next frame, and a node kept alive by its
// request outlives its removal until the answer has been handled.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harness/Harness.h"
#include "net/HttpResponse.h"
#include "scene/Node.h"

using eng::AudioOp;
using eng::Harness;
using eng::HttpRequest;
using eng::HttpResponse;
using eng::Node;
using eng::RefPtr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// What became of a popup, kept outside it so it can be read after it is gone.
struct Outcome {
    bool destroyed = false;
    int answers = 0;
    std::string body;
    bool runningWhenAnswered = true;
};

// A popup that asks the server something and shows the answer, the way the
// game's top-up popups do: the call-back reaches it through a plain pointer
// and the request's keep-alive handle holds it until then.
class AskingPopup : public Node {
public:
    static RefPtr<AskingPopup> create(Outcome* out) { return eng::makeRef<AskingPopup>(out); }
    bool init(Outcome* out) {
        out_ = out;
        return true;
    }
    const char* typeName() const override { return "AskingPopup"; }

    // Sends the question; the answer comes to showAnswer.
    void ask(eng::HttpClient& http) {
        HttpRequest r;
        r.url = "https://gateway.invalid/card";
        r.body = "pin=1&serial=2";
        r.tag = "card check";
        r.keepAlive = std::make_shared<RefPtr<Node>>(RefPtr<Node>(this));
        r.callback = [this](const HttpResponse& a) { showAnswer(a); };
        http.send(std::move(r));
    }

protected:
    ~AskingPopup() override { out_->destroyed = true; }

private:
    void showAnswer(const HttpResponse& a) {
        // Touches the node itself (ASan reports it if the node was freed).
        setTag(tag() + 1000);
        ++out_->answers;
        out_->body = a.body;
        out_->runningWhenAnswered = isRunning();
    }
    Outcome* out_ = nullptr;
};

TEST(HarnessRecords, SoundCallsCarryTheFrameTimeTheyWereMadeAt) {
    Harness h;
    h.audio().playMusic("sound/bg.mp3", true);  // before any frame
    auto n = Node::create();
    h.scene()->addChild(n);
    int frames = 0;
    n->schedule("click", 0, [&](float) {
        if (++frames == 10) {
            h.audio().playEffect("sound/click.ogg");
            ENG_LOGI("clicked");
        }
    });
    h.advance(0.5);
    h.audio().setMusicVolume(0);  // between frames: the time of the last one

    const auto& calls = h.audio().calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, AudioOp::PlayMusic);
    EXPECT_DOUBLE_EQ(calls[0].time, 0.0);
    EXPECT_EQ(calls[1].op, AudioOp::PlayEffect);
    EXPECT_NEAR(calls[1].time, 10 * kFrame, 1e-9);
    EXPECT_EQ(calls[2].op, AudioOp::SetMusicVolume);
    EXPECT_NEAR(calls[2].time, 0.5, 1e-9);
    EXPECT_FALSE(h.audio().musicAudible());

    // A log line of the same frame carries the same time.
    bool found = false;
    for (const auto& r : h.logRecords()) {
        if (r.text.find("clicked") == std::string::npos) continue;
        found = true;
        EXPECT_DOUBLE_EQ(r.time, calls[1].time);
    }
    EXPECT_TRUE(found);
}

TEST(HarnessRecords, HttpAnswersArriveOnTheNextFrameAndEveryStepIsTimed) {
    // Answered by the test between frames, or by game code inside a frame:
    // either way the call-back runs in the tasks of the following frame.
    for (bool answerInsideFrame : {false, true}) {
        SCOPED_TRACE(answerInsideFrame ? "answered inside a frame" : "answered between frames");
        Harness h;
        auto n = Node::create();
        h.scene()->addChild(n);
        int answers = 0;
        double answeredIn = -1;
        n->scheduleOnce("send", 0.1, [&](float) {
            HttpRequest r;
            r.url = "https://gateway.invalid/q";
            r.body = std::string("a\0b", 3);
            r.tag = "probe";
            r.callback = [&](const HttpResponse& a) {
                ++answers;
                answeredIn = h.director().elapsedTime();
                EXPECT_EQ(a.status, 200);
                EXPECT_EQ(a.body, "00|ok");
            };
            h.http().send(std::move(r));
        });
        h.advance(0.25);
        ASSERT_EQ(h.http().records().size(), 1u);
        const eng::HttpRecord& sent = h.http().records()[0];
        EXPECT_EQ(sent.body, std::string("a\0b", 3));
        EXPECT_EQ(sent.tag, "probe");
        EXPECT_GT(sent.sentAt, 0.1 - 1e-9);
        EXPECT_LT(sent.sentAt, 0.1 + kFrame + 1e-9);
        EXPECT_EQ(h.http().pendingCount(), 1u);

        double answerTime = 0.25;
        if (answerInsideFrame) {
            n->scheduleOnce("answer", 0.05, [&](float) { EXPECT_TRUE(h.http().answer(0, "00|ok")); });
            h.advance(0.05);
            answerTime = h.recordTime();
        } else {
            EXPECT_TRUE(h.http().answer(0, "00|ok"));
        }
        EXPECT_EQ(answers, 0) << "never inside the answering call";
        EXPECT_FALSE(h.http().answer(0, "again")) << "one answer per request";
        h.frame(kFrame);
        EXPECT_EQ(answers, 1);
        EXPECT_NEAR(answeredIn, answerTime + kFrame, 1e-9);

        const eng::HttpRecord& done = h.http().records()[0];
        EXPECT_TRUE(done.answered);
        EXPECT_NEAR(done.answeredAt, answerTime, 1e-9);
        EXPECT_TRUE(done.delivered);
        EXPECT_NEAR(done.deliveredAt, answerTime + kFrame, 1e-9);
        EXPECT_EQ(done.status, 200);
        h.advance(0.5);
        EXPECT_EQ(answers, 1);
    }
}

TEST(HarnessRecords, TimeoutIsDeliveredWithItsTransferCode) {
    Harness h;
    int answers = 0;
    HttpRequest r;
    r.tag = "slow";
    r.callback = [&](const HttpResponse& a) {
        ++answers;
        EXPECT_EQ(a.transferCode, HttpResponse::kTimedOut);
        EXPECT_TRUE(a.body.empty());
    };
    h.http().send(std::move(r));
    h.advance(1.0);
    EXPECT_TRUE(h.http().timeOut(0));
    h.frame(kFrame);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(h.http().records()[0].transferCode, HttpResponse::kTimedOut);
    EXPECT_NE(h.http().records()[0].describe().find("delivered transfer 28"), std::string::npos)
        << h.http().records()[0].describe();
}

TEST(HarnessRecords, PopupRemovedWhileItsRequestIsInFlightGetsTheAnswerThenGoes) {
    Harness h;
    const int64_t before = Harness::liveNodes();
    Outcome out;
    {
        auto popup = AskingPopup::create(&out);
        ASSERT_TRUE(popup);
        h.scene()->addChild(popup, 10, 77);
        popup->ask(h.http());
        h.advance(0.2);
        popup->removeFromParent();  // the parent closes it; our handle goes too
    }
    h.advance(0.5);
    EXPECT_FALSE(out.destroyed) << "the request holds the popup";
    EXPECT_EQ(h.find("77"), nullptr);
    EXPECT_EQ(Harness::liveNodes(), before + 1);

    ASSERT_TRUE(h.http().answer(0, "00|the card is valid"));
    EXPECT_FALSE(out.destroyed);
    EXPECT_EQ(out.answers, 0);
    h.frame(kFrame);
    EXPECT_EQ(out.answers, 1);
    EXPECT_EQ(out.body, "00|the card is valid");
    EXPECT_FALSE(out.runningWhenAnswered) << "answered off the tree";
    EXPECT_TRUE(out.destroyed) << "released after the answer, destroyed in that frame's destroy step";
    EXPECT_EQ(Harness::liveNodes(), before);
    EXPECT_TRUE(h.http().records()[0].delivered);
}

TEST(HarnessRecords, RequestsStillOpenWhenTheHarnessEndsLetGoOfTheirNodes) {
    // An answer already posted still reaches its node as the run ends; a
    // request never answered is dropped without its call-back. Either way
    // the node goes, and nothing is touched after it has gone.
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered, not yet delivered" : "never answered");
        Outcome out;
        const int64_t before = Harness::liveNodes();
        {
            Harness h;
            auto popup = AskingPopup::create(&out);
            ASSERT_TRUE(popup);
            h.scene()->addChild(popup);
            popup->ask(h.http());
            popup->removeFromParent();
            popup = nullptr;
            h.advance(0.1);
            if (answered) ASSERT_TRUE(h.http().answer(0, "00"));
            EXPECT_FALSE(out.destroyed);
        }
        EXPECT_EQ(out.answers, answered ? 1 : 0);
        EXPECT_TRUE(out.destroyed);
        EXPECT_EQ(Harness::liveNodes(), before);
    }
}

TEST(HarnessRecords, RequestSentAfterShutdownIsRefusedUnrecordedAndLetsGoOfItsNode) {
    Harness h;
    const int64_t before = Harness::liveNodes();
    Outcome out;
    h.http().shutdown();
    {
        auto popup = AskingPopup::create(&out);
        ASSERT_TRUE(popup);
        popup->ask(h.http());
    }
    EXPECT_TRUE(h.http().records().empty());
    EXPECT_FALSE(h.http().answer(0, "00"));
    h.frame(kFrame);
    EXPECT_EQ(out.answers, 0);
    EXPECT_TRUE(out.destroyed);
    EXPECT_EQ(Harness::liveNodes(), before);
    EXPECT_TRUE(h.logged("shut down; request dropped"));
}

}  // namespace
