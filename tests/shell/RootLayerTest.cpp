// The root layer: scaling to the window, the scene switch, the toast, the
// small services and the saves at the end of the run.

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "net/FakeHttpClient.h"
#include "runner/GameContext.h"
#include "scene/CallFunc.h"
#include "scene/DelayTime.h"
#include "scene/Sequence.h"
#include "shell/codes/ModelNumber.h"
#include "shell/RootFixture.h"
#include "shell/root/PlatformDoor.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "topup/InterfaceJNI.h"

using rootfixture::designCentre;
using rootfixture::World;

namespace {

// A scene that records when it was built, and what was on the root layer then.
eng::RefPtr<GameLayer> plainScene(GameControl& root, std::vector<std::string>* log, const std::string& name) {
    // The entry is made while the scene is being built, so the suffix tells whether the title was
    // still a child of the root at that moment. A null log turns recording off for tests that just
    // need a scene.
    if (log) log->push_back("make " + name + (root.getChildByTag(ModelNumber::kTitle) ? " (1 present)" : ""));
    eng::RefPtr<GameLayer> scene = eng::makeRef<GameLayer>();
    scene->setDelegate(&root);
    scene->setPlayer(&root.model());
    return scene;
}

// One window size with the scale and scene position expected for it; the scaling and the toast
// tests run over the same two sizes.
struct WindowCase {
    int width, height;
    float scale;
    // The scene's position inside the root, half of what the window exceeds the design space by:
    // (1600 - 800) / 2 = 400 and (960 - 480) / 2 = 240. At 800 by 480 it is zero.
    eng::Vec2 origin;
};

class RootScaling : public ::testing::TestWithParam<WindowCase> {};

TEST_P(RootScaling, ScenesShowTheDesignSpaceOverTheWholeWindow) {
    const WindowCase c = GetParam();
    World w(c.width, c.height);
    GameControl& root = w.launchAndLoad();
    // The title that loading leaves behind is taken away so that the scene added below is the
    // test's own.
    root.removeModel(1, false, false);  // the wiring's own title
    root.setSceneFactory(ModelNumber::kCharacterSlots, [](GameControl& r, int) { return plainScene(r, nullptr, "slots"); });

    EXPECT_FLOAT_EQ(root.scaleX(), c.scale);
    EXPECT_FLOAT_EQ(root.scaleY(), c.scale);
    root.addModel(10, 0);
    eng::Node* scene = root.getChildByTag(ModelNumber::kCharacterSlots);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->position(), c.origin);
    // Two opposite corners and the centre pin down both offset and scale: at 1600 by 960 the
    // design point (400, 240) must land on (800, 480).
    EXPECT_EQ(scene->convertToWorldSpace({0, 0}), eng::Vec2(0, 0));
    EXPECT_EQ(scene->convertToWorldSpace({800, 480}), eng::Vec2(c.width, c.height));
    EXPECT_EQ(scene->convertToWorldSpace({400, 240}), eng::Vec2(c.width / 2.0f, c.height / 2.0f));
    // The opposite direction, from window to design units: (1600, 960) comes back as (800, 480).
    EXPECT_EQ(root.getPointScale({static_cast<float>(c.width), static_cast<float>(c.height)}), eng::Vec2(800, 480));
    EXPECT_EQ(root.getPointScale({0, 0}), eng::Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Windows, RootScaling,
                         ::testing::Values(WindowCase{800, 480, 1, {0, 0}}, WindowCase{1600, 960, 2, {400, 240}}));

// The uncapped amounts follow 200 + 30 * level * (level + 1): level 10 gives 200 + 30 * 110 =
// 3500. Level 8000 gives 1920240200, still below the cap, while level 9999 would give 2999900200
// by way of a product beyond int, so it must come out as 2000000000. For INT_MAX even level + 1
// would overflow.
TEST(RootLayer, ExperienceCurve) {
    World w;
    GameControl& root = w.launch();
    // A huge stored level asks for the most experience there is, never a wrapped amount.
    const std::vector<std::pair<int, int>> cases = {{0, 200},      {1, 260},          {2, 380},
                                                    {10, 3500},    {50, 76700},       {8000, 1920240200},
                                                    {9999, 2'000'000'000}, {INT_MAX, 2'000'000'000}};
    for (auto [level, exp] : cases) EXPECT_EQ(root.getExp(level), exp) << "level " << level;
}

TEST(RootLayer, TextsOutsideTheTableAreEmpty) {
    World w;
    GameControl& root = w.launchAndLoad();
    // With an empty table index 0 would itself be outside, and the checks of a real text would
    // mean nothing.
    ASSERT_FALSE(root.model().texts.empty());
    EXPECT_STREQ(root.getText(0), root.model().getText(0));
    EXPECT_STRNE(root.getText(0), "");
    EXPECT_STREQ(root.getText(-1), "");
    // The size is the first index past the end, the nearest one that must give the empty text.
    EXPECT_STREQ(root.getText(static_cast<int>(root.model().texts.size())), "");
}

TEST(RootLayer, ASwitchAddsTheNewSceneBeforeTheOldGoesAndUnknownNumbersShowNothing) {
    World w;
    GameControl& root = w.launchAndLoad();
    root.removeModel(1, false, false);  // the wiring's own title
    std::vector<std::string> log;
    root.setSceneFactory(ModelNumber::kTitle, [&log](GameControl& r, int) { return plainScene(r, &log, "title"); });
    root.setSceneFactory(ModelNumber::kCharacterSlots, [&log](GameControl& r, int) { return plainScene(r, &log, "slots"); });

    root.addModel(1, 0);
    ASSERT_NE(root.getChildByTag(ModelNumber::kTitle), nullptr);
    // Adding a scene leaves the old one in place; the switch is complete once the caller removes
    // the old number. The order matters to a new scene that looks at the root while it is being
    // built.
    root.addModel(10, 0);
    EXPECT_NE(root.getChildByTag(ModelNumber::kTitle), nullptr) << "both are children for a moment";
    root.removeModel(1, false, false);
    EXPECT_EQ(root.getChildByTag(ModelNumber::kTitle), nullptr);
    EXPECT_NE(root.getChildByTag(ModelNumber::kCharacterSlots), nullptr);
    // The title was made after the loaded one had been removed, hence no suffix; the slots were
    // made while the title was still there.
    EXPECT_EQ(log, (std::vector<std::string>{"make title", "make slots (1 present)"}));
    EXPECT_EQ(root.currentModel(), ModelNumber::kCharacterSlots);

    // The child count is taken before the next two calls to show that a number without a scene
    // still becomes the current model but adds no child. Code that reads currentModel therefore
    // cannot assume a matching child exists.
    const size_t children = root.children().size();
    root.addModel(3, 0);
    EXPECT_EQ(root.currentModel(), 3);
    EXPECT_EQ(root.children().size(), children) << "model 3 has no scene";
    root.addModel(2, 0);  // the city does not exist yet
    EXPECT_EQ(root.currentModel(), ModelNumber::kCity);
    EXPECT_EQ(root.children().size(), children);
}

TEST(RootLayer, ASceneMaySwitchAwayFromItsOwnCallback) {
    World w;
    GameControl& root = w.launchAndLoad();
    root.removeModel(1, false, false);  // the wiring's own title
    root.setSceneFactory(ModelNumber::kCharacterSlots, [](GameControl& r, int) { return plainScene(r, nullptr, "slots"); });
    root.setSceneFactory(ModelNumber::kTitle, [](GameControl& r, int) {
        eng::RefPtr<GameLayer> scene = plainScene(r, nullptr, "title");
        GameControl* rp = &r;
        // Both calls run inside an action of the title scene itself, so removeModel takes away the
        // node whose callback is still on the stack. The switch has to survive that, with the new
        // scene added first as in the usual order.
        scene->runAction(eng::Sequence::create({eng::DelayTime::create(0.1), eng::CallFunc::create([rp](eng::Node*) {
                                                     rp->addModel(10, 0);
                                                     rp->removeModel(1, false, false);
                                                 })}));
        return scene;
    });
    root.addModel(1, 0);
    // Half a second is well past the 0.1 s delay, so the callback has run and later frames have
    // passed without the removed scene.
    w.harness().advance(0.5);
    EXPECT_EQ(root.getChildByTag(ModelNumber::kTitle), nullptr);
    EXPECT_NE(root.getChildByTag(ModelNumber::kCharacterSlots), nullptr);
}

class RootToast : public ::testing::TestWithParam<WindowCase> {};

// The first toast opens at 0 s and the second at 3 s. If the first one's timer lived on, it could
// take the second away at 4 s; the second must still stand at 6.9 s and be gone at 7.1 s.
TEST_P(RootToast, ASecondToastReplacesTheFirstAndStaysItsFullTime) {
    const WindowCase c = GetParam();
    World w(c.width, c.height);
    GameControl& root = w.launchAndLoad();
    eng::Harness& h = w.harness();

    root.openMessage("First");
    h.advance(3.0);
    root.openMessage("Second");
    int toasts = 0;
    // The comparison counts as 0 or 1, so the sum is the number of direct children carrying the
    // toast tag.
    for (const auto& child : root.children()) toasts += child->tag() == GameControl::kToastTag;
    EXPECT_EQ(toasts, 1) << "the first toast went at once";
    eng::Node* panel = root.getChildByTag(GameControl::kToastTag);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->zOrder(), 1000);
    EXPECT_EQ(panel->frameName(), "bgmessage.png");
    // The centre is in design units, so the same (400, 420) is expected at both window sizes.
    eng::Vec2 centre = designCentre(h, panel);
    EXPECT_NEAR(centre.x, 400, 0.01);
    EXPECT_NEAR(centre.y, 420, 0.01);
    // The label has the same tag as its panel but sits one level below it. The cast gives null
    // both for a missing child and for one of another type, and the next line stops on either.
    auto* label = dynamic_cast<eng::Label*>(panel->getChildByTag(GameControl::kToastTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Second");

    h.advance(3.9);
    // Comparing with the earlier pointer shows that the same panel is still up, not merely some
    // toast.
    EXPECT_EQ(root.getChildByTag(GameControl::kToastTag), panel) << "4 s from the second call";
    h.advance(0.2);
    EXPECT_EQ(root.getChildByTag(GameControl::kToastTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Windows, RootToast,
                         ::testing::Values(WindowCase{800, 480, 1, {0, 0}}, WindowCase{1600, 960, 2, {400, 240}}));

TEST(RootLayer, ALongToastBreaksIntoLinesAt570DesignUnits) {
    World w;
    GameControl& root = w.launchAndLoad();
    // 90 letters of 10 units: 900 units, 630 design units at scale 0.7.
    std::string text;
    // Nine groups of ten characters make the 90 letters; 630 design units exceed the 570 allowed,
    // so two lines are expected.
    for (int i = 0; i < 9; ++i) text += "Abcdefghi ";
    root.openMessage(text.c_str());
    auto* label = dynamic_cast<eng::Label*>(root.getChildByTag(GameControl::kToastTag)->getChildByTag(GameControl::kToastTag));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->layout().lines().size(), 2u);
    // The content size is before scaling, so it is multiplied by the label's scale to compare with
    // the design width; the extra 0.01 absorbs float rounding.
    EXPECT_LE(label->contentSize().width * label->scaleX(), 570.01f);
    root.openMessage("Short");
    // The label is looked up again because the second message replaced the panel, and the old
    // pointer belongs to the toast that went.
    label = dynamic_cast<eng::Label*>(root.getChildByTag(GameControl::kToastTag)->getChildByTag(GameControl::kToastTag));
    EXPECT_EQ(label->layout().lines().size(), 1u);
}

TEST(RootLayer, EffectsPlayOnlyWithTheEffectsSettingOn) {
    World w;
    GameControl& root = w.launchAndLoad();
    // The setting is flipped on the running model without a new launch, so openSound has to
    // consult it at each call. With it off, no effect of any name may be recorded.
    root.model().soundeff = false;
    root.openSound("sound/click.ogg");
    EXPECT_EQ(w.audio().count(eng::AudioOp::PlayEffect), 0);
    root.model().soundeff = true;
    root.openSound("sound/click.ogg");
    EXPECT_EQ(w.audio().count(eng::AudioOp::PlayEffect, "sound/click.ogg"), 1);
}

TEST(RootLayer, TheEndOfTheRunSavesTheOpenCharacterOnly) {
    for (bool open : {true, false}) {
        World w;
        GameControl& root = w.launchAndLoad();
        PlayerClass& m = root.model();
        m.beginCharacter(m.slots[0]);
        // This flag is the one difference between the two runs; character, money, loaded kinds and
        // bag are set up alike, so any difference in the files comes from it.
        m.slotOpen = open;
        m.character->money = 4321;
        ASSERT_TRUE(root.saveStore().readKinds(ReadAt::CharacterStart, m));
        m.warBagLoaded = true;
        // The id is copied first because m refers to the root's model, and shutdown takes the root
        // layer away.
        const int id = m.character->id;
        w.shutdown();
        auto hero = w.saved(SavedFiles::characterName("hero", id));
        auto item = w.saved(SavedFiles::characterName("item", id));
        auto bag = w.saved(SavedFiles::characterName("iteminbag", id));
        auto data = w.saved(SavedFiles::sharedName("data"));
        // The shared data file is written in both runs, unlike the three character files; with the
        // slot closed it must exist without the money in it.
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(hero.has_value(), open) << "open " << open;
        EXPECT_EQ(item.has_value(), open);
        EXPECT_EQ(bag.has_value(), open);
        EXPECT_EQ(data->find("4321") != std::string::npos, open) << "the data file holds the money only when saved";
    }
}

}  // namespace

namespace {

TEST(Application, TheMusicPausesInTheBackgroundAndTheRunLeavesNoNodesBehind) {
    // The count is taken before the World exists and compared after the inner block has destroyed
    // it, so any node still held by then shows as a difference.
    const int64_t before = eng::Harness::liveNodes();
    {
        World w;
        // The settings must be on disk before launch, since the loading scene reads them; sound
        // has to be on for music to be playing at all.
        w.writeSettings(true, true);
        GameControl& root = w.launchAndLoad();
        // A toast is left open, so the shutdown also has to clear a panel whose time has not run
        // out.
        root.openMessage("Bye");
        ASSERT_TRUE(w.audio().musicPlaying());
        w.app().applicationDidEnterBackground();
        EXPECT_TRUE(w.audio().musicPaused());
        EXPECT_TRUE(w.harness().director().loopStopped());
        w.app().applicationWillEnterForeground();
        EXPECT_TRUE(w.audio().musicPlaying());
        EXPECT_FALSE(w.harness().director().loopStopped());

        const int64_t running = eng::Harness::liveNodes();
        w.shutdown();
        EXPECT_TRUE(w.audio().isShutDown());
        // Fewer is all that can be asked here, because the harness still holds its own scene; the
        // exact comparison waits until the World is gone.
        EXPECT_LT(eng::Harness::liveNodes(), running);
        // The root layer is the child with tag 0 of the harness's scene, the same tag the factory
        // test looks it up by.
        EXPECT_EQ(w.harness().scene()->getChildByTag(0), nullptr) << "the root layer went";
        EXPECT_TRUE(w.harness().director().frameCache().names().empty());
    }
    EXPECT_EQ(eng::Harness::liveNodes(), before);
}

}  // namespace


namespace {

TEST(Application, TheRunnersFactoryBuildsTheRootLayerIntoItsScene) {
    // The runner's factory refuses an asset root without the drawn sheets,
    // so this one runs on the built tree.
    NEED_ASSETS();
    eng::HarnessOptions o;
    o.width = 1600;
    o.height = 960;
    o.assetRoot = BELQ_BUILD_ASSETS;
    eng::Harness h(o);
    eng::RecordingAudioEngine audio;
    // Work the fake client hands over is posted to the director's task queue, so it runs on the
    // director's side and not inside the client.
    eng::FakeHttpClient http([&h](std::function<void()> task) { h.director().taskQueue().post(std::move(task)); });
    eng::LaunchOptions options;
    options.headless = true;  // the recording stand-in of the platform part
    eng::GameContext context{h.director(), *h.scene(), h.files(), h.random(), h.clock(), audio, http,
                             h.director().windowSize(), options};
    {
        // The factory lives in its own block because its end is part of the test: the platform
        // callbacks are accepted while it exists and refused once it is gone.
        eng::GameFactory factory = AppDelegate::gameFactory();
        ASSERT_TRUE(factory(context));
        auto* root = dynamic_cast<GameControl*>(h.scene()->getChildByTag(0));
        ASSERT_NE(root, nullptr);
        // The window is twice the design size in both directions, 1600 / 800 and 960 / 480.
        EXPECT_FLOAT_EQ(root->scaleX(), 2.0f);
        EXPECT_NE(root->getChildByTag(ModelNumber::kLoading), nullptr) << "the loading scene runs";
        h.advance(5.0);
        EXPECT_EQ(root->currentModel(), ModelNumber::kTitle);
        InterfaceJNI::door().openDialogShare(0, 0, 1, 0);
        EXPECT_TRUE(InterfaceJNI::addFacebookCppFunction(1)) << "the callbacks reach this game";
        // One frame is run between the callback and the search of the log, so a result handled on
        // the next frame has had its turn.
        h.frame(1.0 / 60);
        EXPECT_TRUE(h.logged("vl facebook = 1"));
    }
    EXPECT_FALSE(InterfaceJNI::addBuyCppFunction(3)) << "disconnected with the factory";
    // The root layer is removed by hand while the audio engine and the HTTP client still exist.
    // Locals are destroyed in reverse order, so if left to the harness, which was made first, the
    // layer would outlive both.
    h.scene()->removeAllChildren(true);
    http.shutdown();
}

}  // namespace
