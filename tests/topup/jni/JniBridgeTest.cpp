// The platform bridge through a real Java VM running the desktop Java part:
// each operation reaches its Java method with its arguments, threads are
// attached only for the call, failures on the Java side are cleared, and a
// purchase answered by the Java part from its own thread credits once, on
// the game thread.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "shell/codes/ModelNumber.h"
#include "shell/root/PlatformListener.h"
#include "shell/RootFixture.h"
#include "topup/DesktopJavaVm.h"
#include "topup/InterfaceJNI.h"
#include "topup/JniPlatformBridge.h"

namespace {

// Every helper and test goes through this call and relies on getting the same VM back, the one the
// test thread is attached to. It gives null when the VM cannot start, so SetUp asserts on it
// before a helper uses the pointer.
JavaVM* javaVm() { return DesktopJavaVm::start(BELQ_JVM_LIBRARY, BELQ_JAVA_CLASSES); }

// The calling thread's environment (the test thread created the VM, so it is attached).
JNIEnv* env() {
    JNIEnv* e = nullptr;
    // GetEnv only looks up an environment and does not attach the thread. On a detached thread e
    // would stay null, so the helpers built on env() belong on the test thread.
    javaVm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    return e;
}

// Runs a static method of the desktop Java part's controls.
void control(const char* method, const char* signature, jboolean flag = JNI_FALSE) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(JniPlatformBridge::kMainClass);
    ASSERT_NE(cls, nullptr);
    jmethodID id = e->GetStaticMethodID(cls, method, signature);
    ASSERT_NE(id, nullptr) << method;
    // The signature decides the call: flag is passed on only for "(Z)V" and is ignored otherwise,
    // so the default value costs the argumentless controls nothing. A failed ASSERT here leaves
    // this helper only, not the test that called it.
    if (std::string(signature) == "(Z)V")
        e->CallStaticVoidMethod(cls, id, flag);
    else
        e->CallStaticVoidMethod(cls, id);
    ASSERT_FALSE(e->ExceptionCheck()) << method;
    // The test thread never returns into Java code, which is what would normally free local
    // references, so the helpers delete theirs by hand.
    e->DeleteLocalRef(cls);
}

// What the Java part noted since the last look, one call per line.
std::string takeCalls() {
    JNIEnv* e = env();
    jclass cls = e->FindClass(JniPlatformBridge::kMainClass);
    jmethodID id = e->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, id));
    const char* chars = e->GetStringUTFChars(text, nullptr);
    // The text is copied before the release, because chars may not be read after
    // ReleaseStringUTFChars.
    std::string out(chars);
    e->ReleaseStringUTFChars(text, chars);
    e->DeleteLocalRef(text);
    e->DeleteLocalRef(cls);
    return out;
}

// The Java part answers on its own thread. Tests wait here before they run a frame, since
// otherwise the frame could come before the answer and the checks would depend on timing.
void awaitAnswers() { control("awaitAnswers", "()V"); }

// The Java part's switches and its list of noted calls live in the VM, which outlasts a single
// test, so SetUp puts them back to a known state. A test may therefore turn declining or throwing
// on without turning it off again.
class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(javaVm(), nullptr) << "the desktop Java part must start";
        control("setDeclining", "(Z)V", JNI_FALSE);
        control("setThrowing", "(Z)V", JNI_FALSE);
        // Throws away calls noted by an earlier test, which would otherwise show up in this test's
        // first comparison.
        takeCalls();
    }
    // The bridges are locals of the tests, so the installed pointer must not be kept from one test
    // to the next.
    void TearDown() override { InterfaceJNI::install(nullptr); }
};

TEST_F(JniBridge, EachOperationRunsItsJavaMethodWithItsArguments) {
    JniPlatformBridge bridge(javaVm());
    InterfaceJNI::install(&bridge);
    struct Case {
        std::function<void()> call;
        std::string noted;
    };
    // The expected text is the Java method's name and its arguments, and the name need not match
    // the C++ one: exitGame runs addExit, and postMessageToTT shares postMessageToFB with the
    // operation before it.
    const std::vector<Case> cases = {
        {[] { InterfaceJNI::door().addBuy(4); }, "addBuy 4"},
        {[] { InterfaceJNI::door().openDialogShare(1, 2, 30, 1); }, "openDialogShare 1 2 30 1"},
        {[] { InterfaceJNI::door().openDialogShare(0, 0, 12, 0); }, "openDialogShare 0 0 12 0"},
        {[] { InterfaceJNI::door().openDialogInvite(); }, "openDialogInvite"},
        {[] { InterfaceJNI::door().addInterstitialAd(); }, "addInterstitialAd"},
        {[] { InterfaceJNI::door().showVideoAd(); }, "showVideoAd"},
        {[] { InterfaceJNI::door().showInterstitialAd(); }, "showInterstitialAd"},
        {[] { InterfaceJNI::door().starGame(); }, "starGame"},
        {[] { InterfaceJNI::door().postMessageToFB(); }, "postMessageToFB"},
        {[] { InterfaceJNI::door().postMessageToTT(); }, "postMessageToFB"},
        {[] { InterfaceJNI::door().exitGame(); }, "addExit"},
        {[] { InterfaceJNI::door().addAds(); }, "addAds"},
        {[] { InterfaceJNI::door().addAds2(); }, "addAds2"},
        {[] { InterfaceJNI::door().removeAds(); }, "removeAds"},
    };
    control("setDeclining", "(Z)V", JNI_TRUE);  // no answers to get in the way
    for (const Case& c : cases) {
        c.call();
        // Reading also empties the list, so equality here means that the operation made this one
        // call and no other.
        EXPECT_EQ(takeCalls(), c.noted);
    }
}

TEST_F(JniBridge, AThreadWithoutAnEnvironmentIsAttachedOnlyForTheCall) {
    JniPlatformBridge bridge(javaVm());
    jint before = -1, after = -1;
    std::thread t([&] {
        JNIEnv* e = nullptr;
        // Neither GetEnv call attaches the thread, so both values show the thread's own state
        // around removeAds. If the bridge left it attached, after would be JNI_OK.
        before = javaVm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        bridge.removeAds();
        after = javaVm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    });
    // The join comes before before and after are read, so the two threads never touch them at the
    // same time.
    t.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED) << "detached again after the call";
    EXPECT_EQ(takeCalls(), "removeAds");

    // A thread that was attached already stays attached.
    bridge.addAds();
    // A bridge that detached without regard to who had attached the thread would take away the
    // environment that env() and the other helpers need on the test thread.
    JNIEnv* e = nullptr;
    EXPECT_EQ(javaVm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(takeCalls(), "addAds");
}

TEST_F(JniBridge, JavaSideFailuresAreClearedAndLogged) {
    struct Case {
        const char* mainClass;
        bool throwing;
        const char* logged;
    };
    // The three cases fail one step later each time: the class lookup, the method lookup in a
    // class that exists but has no addAds, and the call itself. Each of these leaves a Java
    // exception pending, and most JNI calls are not allowed until it is cleared.
    const Case cases[] = {
        {"com/quenfold/belqorin/NoSuchClass", false, "addAds ()V: main class not found"},
        {"java/lang/Object", false, "addAds ()V: method not found"},
        {JniPlatformBridge::kMainClass, true, "addAds ()V: the Java method threw"},
    };
    for (const Case& c : cases) {
        control("setThrowing", "(Z)V", c.throwing ? JNI_TRUE : JNI_FALSE);
        // A new capture for each case keeps a message of the previous case from satisfying the
        // check.
        eng::LogCapture log;
        JniPlatformBridge bridge(javaVm(), c.mainClass);
        bridge.addAds();
        EXPECT_FALSE(env()->ExceptionCheck()) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
    }
    control("setThrowing", "(Z)V", JNI_FALSE);
    JniPlatformBridge bridge(javaVm());
    bridge.addAds();
    // Only the third case and this last call get as far as the Java method, hence two lines for
    // four calls of addAds.
    EXPECT_EQ(takeCalls(), "addAds\naddAds") << "the thrown call was made, and the next one still works";
}

// A city stand-in that notes what the root layer hands on to it.
class CityProbe : public GameLayer, public PlatformListener {
public:
    void updateRechage(int value) override { recharges.push_back(value); }
    void updateFacebook(int kind) override { socials.push_back(kind); }
    std::vector<int> recharges;
    std::vector<int> socials;
};

// The game on the JNI bridge, a character open in a probe city.
struct JavaWorld {
    // The bridge is declared before the world that is given its address, so it is built first and
    // destroyed last.
    JniPlatformBridge bridge{javaVm()};
    rootfixture::World w{800, 480, &bridge};
    GameControl* root = nullptr;
    CityProbe* city = nullptr;
    JavaWorld() {
        root = &w.launchAndLoad();
        // The factory must be in place before the city is opened below, because it is what fills
        // the city pointer. That pointer is a plain observer; the returned reference carries the
        // ownership.
        root->setSceneFactory(ModelNumber::kCity, [this](GameControl& r, int) -> eng::RefPtr<GameLayer> {
            eng::RefPtr<CityProbe> c = eng::makeRef<CityProbe>();
            c->setDelegate(&r);
            c->setPlayer(&r.model());
            city = c.get();
            return c;
        });
        PlayerClass& m = root->model();
        m.beginCharacter(m.slots[0]);
        m.slotOpen = true;
        root->addModel(2, 0);
        // Drops whatever the launch and the opening of the city made the Java part note, so a test
        // sees only its own calls.
        takeCalls();
    }
    CharObject& character() { return *root->model().character; }
    void frame() { w.harness().frame(1.0 / 60); }
};

TEST_F(JniBridge, APurchaseAnsweredFromTheJavaThreadCreditsOnceOnTheGameThread) {
    JavaWorld g;
    CharObject& c = g.character();
    // The flag makes the first purchase of package 3 count double, 1000 instead of 500, and is
    // used up by it. That is why the same package brings only 500 further down.
    c.isnappc3 = true;
    const int money = c.money, points = c.countnap;

    InterfaceJNI::door().addBuy(3);
    awaitAnswers();
    EXPECT_EQ(takeCalls(), "addBuy 3");
    EXPECT_EQ(c.money, money) << "the answer waits for the game thread";
    g.frame();
    EXPECT_EQ(c.money, money + 1000);
    EXPECT_EQ(c.countnap, points + 1000);
    g.frame();
    EXPECT_EQ(c.money, money + 1000) << "one answer, one credit";
    EXPECT_EQ(g.city->recharges, (std::vector<int>{5}));

    // Both answers are waiting when the single frame runs, and that frame delivers both: 200 for
    // package 1 and 500 for package 3, on top of the earlier 1000.
    InterfaceJNI::door().addBuy(1);
    InterfaceJNI::door().addBuy(3);
    awaitAnswers();
    g.frame();
    EXPECT_EQ(c.money, money + 1000 + 200 + 500);
    EXPECT_EQ(g.city->recharges, (std::vector<int>{5, 1, 5})) << "in the order the Java part answered";
}

TEST_F(JniBridge, DeclinedActionsAndUnaskedReportsCreditNothing) {
    JavaWorld g;
    CharObject& c = g.character();
    // A full copy, so that the comparison after the declined actions covers every field CharObject
    // compares and not just the money.
    const CharObject before = c;
    control("setDeclining", "(Z)V", JNI_TRUE);
    InterfaceJNI::door().addBuy(4);
    InterfaceJNI::door().openDialogShare(0, 0, c.lv, 0);
    awaitAnswers();
    g.frame();
    EXPECT_EQ(takeCalls(), "addBuy 4\nopenDialogShare 0 0 " + std::to_string(c.lv) + " 0");
    EXPECT_EQ(c, before);
    EXPECT_TRUE(g.city->recharges.empty());

    // The Java side calling the game's callback with no purchase under way:
    // through the bound native, as a forged report would come.
    JNIEnv* e = env();
    jclass cls = e->FindClass(JniPlatformBridge::kMainClass);
    jmethodID report = e->GetStaticMethodID(cls, "addBuyCppFunction", "(I)V");
    ASSERT_NE(report, nullptr);
    e->CallStaticVoidMethod(cls, report, 6);
    ASSERT_FALSE(e->ExceptionCheck());
    e->DeleteLocalRef(cls);
    // The frame gives a waiting report its chance to be credited; without it, unchanged money
    // would prove nothing.
    g.frame();
    EXPECT_EQ(c.money, before.money);
    EXPECT_TRUE(g.w.harness().logged("purchase of package 6 was never asked for"));
}

TEST_F(JniBridge, ShareAndInviteAnswersReachTheCity) {
    JavaWorld g;
    InterfaceJNI::door().openDialogShare(0, 0, 3, 1);
    InterfaceJNI::door().openDialogInvite();
    awaitAnswers();
    // The answers have already arrived by now, so an empty list shows that they wait for the frame
    // instead of reaching the city from the Java thread.
    EXPECT_TRUE(g.city->socials.empty());
    g.frame();
    EXPECT_EQ(g.city->socials, (std::vector<int>{1, 2}));
}

}  // namespace
