// The start-up loading scene: its twelve steps on the gauge, what it loads,
// the rival-name reader, the music and the hand-over to the title.

#include <gtest/gtest.h>

#include <vector>

#include "app/loading.h"
#include "shell/codes/ModelNumber.h"
#include "shell/RootFixture.h"

using rootfixture::World;

namespace {

// A title scene that notes whether the loading scene was still there when it was made.
struct TitleProbe {
    bool made = false;
    bool loadingStillThere = false;
};

// The check for the loading scene sits inside the factory, so it records what the root holds while
// the title is being built. The lambda keeps a reference to the probe, which must therefore
// outlive the root's use of this factory.
void installTitleProbe(GameControl& root, TitleProbe& probe) {
    root.setSceneFactory(ModelNumber::kTitle, [&probe](GameControl& r, int) -> eng::RefPtr<GameLayer> {
        probe.made = true;
        probe.loadingStillThere = r.getChildByTag(0) != nullptr;
        eng::RefPtr<GameLayer> scene = eng::makeRef<GameLayer>();
        scene->setDelegate(&r);
        scene->setPlayer(&r.model());
        return scene;
    });
}

// The two saved settings vary separately because they steer separate volumes: with sound off and
// soundeff on, the music volume must be 0 and the effects volume 0.7.
struct LaunchCase {
    bool sound;
    bool soundeff;
};

class LoadingLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(LoadingLaunch, RunsTwelveStepsOnTheGaugeThenHandsOverToTheTitle) {
    const LaunchCase c = GetParam();
    World w(1600, 960);
    // The settings are written before the launch, so whichever step reads them finds this case's
    // values.
    w.writeSettings(c.sound, c.soundeff);
    GameControl& root = w.launch();
    TitleProbe probe;
    // The launch has built the loading scene but no frame has run yet, so the probe is in place
    // well before the title is asked for.
    installTitleProbe(root, probe);

    auto* scene = dynamic_cast<loading*>(root.getChildByTag(ModelNumber::kLoading));
    ASSERT_NE(scene, nullptr);
    // At 1600 by 960 both scales are 2, which gives 400·2 − 400 = 400 and 240·2 − 240 = 240.
    EXPECT_EQ(scene->position(), eng::Vec2(400, 240)) << "scenes sit at (400·sx − 400, 240·sy − 240)";
    eng::RefPtr<eng::Sprite> stencil(scene->gauge()->stencil());  // kept to look at after the scene goes
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(scene->step(), 1) << "step 0 runs as the scene is built";

    // Follow the steps frame by frame: when step k has just run, the
    // stencil stands at k/11 and the steps are at least 0.3 s apart.
    std::vector<double> stepTimes{0.0};
    int lastStep = 1;
    // The limit of 10 s ends the loop if the loading scene stays for good, so the test fails in
    // the checks below instead of hanging.
    while (root.getChildByTag(ModelNumber::kLoading) && w.harness().director().elapsedTime() < 10) {
        w.harness().frame(1.0 / 60);
        // The frame may have removed the scene, and the plain pointer must not be used after that,
        // so this test comes before the call to step().
        if (!root.getChildByTag(ModelNumber::kLoading)) break;
        int now = scene->step();
        if (now != lastStep) {
            // The counter names the next step to run. A rise of more than one within a frame would
            // mean that two steps ran together.
            ASSERT_EQ(now, lastStep + 1) << "one step at a time";
            const int k = now - 1;  // step k has just run
            // When the counter turns 2, step 1 has just run and the stencil must stand at 1/11,
            // about 0.091. It lags one step behind because each step starts a move that takes
            // until the next one.
            if (k <= 10) EXPECT_FLOAT_EQ(stencil->scaleX(), static_cast<float>(k) / 11) << "before step " << k;
            stepTimes.push_back(w.harness().director().elapsedTime());
            lastStep = now;
        }
    }
    ASSERT_EQ(stepTimes.size(), 11u) << "steps 1 to 10 each ran once after step 0";
    // The small allowance absorbs the rounding of many added frames of 1/60 s.
    for (size_t i = 1; i < stepTimes.size(); ++i) EXPECT_GE(stepTimes[i] - stepTimes[i - 1], 0.3 - 1e-6);
    // Step 11 waits for the last 0.3 s move, then the 0.5 s fade runs.
    EXPECT_FLOAT_EQ(stencil->scaleX(), 1.0f) << "full after step 10";
    EXPECT_GE(w.harness().director().elapsedTime() - stepTimes.back(), 0.8 - 1e-6);
    // Ten gaps of 0.3 s between steps 0 and 10 make 3.0 s; the last move and the fade add 0.8 s.
    EXPECT_GE(w.harness().director().elapsedTime(), 3.8 - 1e-6);

    EXPECT_EQ(root.getChildByTag(ModelNumber::kLoading), nullptr) << "the loading scene removed itself";
    EXPECT_EQ(root.currentModel(), ModelNumber::kTitle);
    EXPECT_TRUE(probe.made);
    EXPECT_TRUE(probe.loadingStillThere) << "the title is added before the loading scene leaves";
    EXPECT_NE(root.getChildByTag(ModelNumber::kTitle), nullptr);

    // What the steps loaded.
    PlayerClass& m = root.model();
    EXPECT_EQ(m.rivalNames, (std::vector<std::string>{"Lan", "Minh"}));
    ASSERT_EQ(m.monsterSkeletons.size(), 15u);
    ASSERT_EQ(m.bossSkeletons.size(), 5u);
    EXPECT_EQ(m.monsterSkeletons[0], "spine/monter/3173000");
    EXPECT_EQ(m.monsterSkeletons[14], "spine/monter/3172800");
    EXPECT_EQ(m.bossSkeletons[4], "spine/boss/23052");
    EXPECT_EQ(m.monsterSkeletonData.size(), 15u) << "the fixture has no skeleton files: places kept, data null";
    EXPECT_EQ(m.bossSkeletonData.size(), 5u);
    EXPECT_EQ(m.slots.size(), 5u) << "settings, slots and tables were read";
    EXPECT_FALSE(m.texts.empty());
    EXPECT_FALSE(m.itemCatalog.empty());
    EXPECT_EQ(m.sound, c.sound);
    auto& cache = w.harness().director().frameCache();
    EXPECT_FALSE(cache.hasSheet("logo/logo.plist")) << "the logo's frames go with the scene";
    EXPECT_TRUE(cache.hasSheet("component/main.plist"));
    EXPECT_EQ(w.audio().preloadedEffects().size(), 7u);
    EXPECT_EQ(w.audio().preloadedMusic().count("sound/bg.mp3"), 1u);

    // Sound and advertisement.
    EXPECT_EQ(w.audio().musicPlaying(), c.sound);
    EXPECT_FLOAT_EQ(w.audio().musicVolume(), c.sound ? 0.7f : 0.0f);
    EXPECT_FLOAT_EQ(w.audio().effectsVolume(), c.soundeff ? 0.7f : 0.0f);
    if (c.sound) EXPECT_EQ(w.audio().music().track(), "sound/bg.mp3");
    EXPECT_EQ(w.bridge().count("addInterstitialAd"), 1);
    // The total shows that the advertisement was the sole call over the bridge, which the count by
    // name above cannot tell.
    EXPECT_EQ(w.bridge().calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sound, LoadingLaunch,
                         ::testing::Values(LaunchCase{true, true}, LaunchCase{false, true}, LaunchCase{true, false}));

TEST(LoadingScene, TheTitleWithoutASceneLeavesOnlyTheModelNumber) {
    World w;
    GameControl& root = w.launch();
    root.setSceneFactory(ModelNumber::kTitle, nullptr);  // the wiring's title taken away
    // Five seconds cover the 3.8 s that the steps and the fade take at least.
    w.harness().advance(5.0);
    EXPECT_EQ(root.currentModel(), ModelNumber::kTitle);
    EXPECT_EQ(root.getChildByTag(ModelNumber::kLoading), nullptr);
    EXPECT_EQ(root.getChildByTag(ModelNumber::kTitle), nullptr) << "no title scene exists yet";
    EXPECT_EQ(w.bridge().count("addInterstitialAd"), 1);
}

TEST(LoadingScene, AMissingRivalFileLeavesTheListEmpty) {
    World w;
    // The file has to go before the launch, since launchAndLoad runs the step that reads it.
    w.harness().files().remove(w.harness().files().assetPath("component/data.txt"));
    GameControl& root = w.launchAndLoad();
    EXPECT_TRUE(root.model().rivalNames.empty());
    // An empty file would give the same empty list, so the log line is what shows that the absence
    // was noticed.
    EXPECT_TRUE(w.harness().logged("rival-name file"));
}

struct RivalCase {
    const char* what;
    std::string text;
    std::vector<std::string> names;
};

TEST(RivalNames, OnlyATrailingCarriageReturnIsDroppedAndEmptyLinesAreSkipped) {
    // The UTF-8 literals are split before the "c" because a hex escape takes in every hex digit
    // that follows, and "c" is one.
    const std::vector<RivalCase> cases = {
        {"two names and a closing line", "Lan\r\nMinh\r\n\r\n", {"Lan", "Minh"}},
        {"a line without CR keeps its last letter", "Lan\nMinh\r\n", {"Lan", "Minh"}},
        {"empty lines inside", "Lan\r\n\r\n\nMinh\r\n", {"Lan", "Minh"}},
        {"no final line feed", "Lan\r\nMinh", {"Lan", "Minh"}},
        {"a CR inside a name stays", "L\ran\r\n", {"L\ran"}},
        {"UTF-8 names", "H\xe1\xba\xaf" "c Phong\r\n", {"H\xe1\xba\xaf" "c Phong"}},
        {"empty file", "", {}},
        {"only line ends", "\r\n\n\r\n", {}},
    };
    for (const RivalCase& c : cases) EXPECT_EQ(loading::parseRivalNames(c.text), c.names) << c.what;
}

}  // namespace
