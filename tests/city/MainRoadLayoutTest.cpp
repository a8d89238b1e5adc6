// The main road walked with taps only, from the title through the slots,
// the city, the two feature panels, the world list, a world's stages, the
// battle, its pause popup and its result, and the city's formation,
// settings and rename screens, at 800x480 and 1600x960 in both
// languages. On every screen no text may stand half on a plate: a label
// that touches a plate's drawn part must lie within its text area
// (support/TextPlates.h), a text on a button within the button, and no
// text runs under a button it is not on.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "battle/playgame.h"
#include "harness/Harness.h"
#include "shell/root/GameControl.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/ScreenChecks.h"
#include "support/TempDir.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

struct Setting {
    int width, height, language;
};

std::string nameOf(const Setting& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.language == 1 ? "_vi" : "_en");
}

class MainRoad : public ::testing::TestWithParam<Setting> {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(BELQ_BUILD_ASSETS) + "/belqorin5text.xml"))
            GTEST_SKIP() << "assets not built";
        eng::HarnessOptions o;
        o.width = GetParam().width;
        o.height = GetParam().height;
        o.assetRoot = BELQ_BUILD_ASSETS;
        o.writablePath = saves_.path();
        harness_ = std::make_unique<eng::Harness>(o);
        // Automatic battles, so the battle ends by itself; music and effects off.
        harness_->files().writeAtomic(harness_->files().writablePathFor("\\belqorin5cf.xml"),
                                      "<?xml version=\"1.0\"?>\n<at>\n\t<a auto=\"true\" sound=\"false\" "
                                      "soundeff=\"false\" languge=\"" +
                                          std::to_string(GetParam().language) + "\" />\n</at>\n");
        app_ = std::make_unique<AppDelegate>(
            GameServices{harness_->files(), harness_->random(), harness_->clock(), audio_}, &bridge_);
        ASSERT_TRUE(app_->launch(harness_->director()));
        harness_->advance(5.0);
    }
    void TearDown() override { app_.reset(); }

    GameControl& root() { return *app_->gameControl(); }
    void tap(float x, float y, double settle) {
        harness_->tapAt({x, y});
        harness_->advance(settle);
    }

    // Every label that touches a plate's drawn part lies within its text
    // area, a text on a button within its pictures, and none runs under a
    // button it is not on (support/ScreenChecks.h).
    void checkScreen(const std::string& screen, bool hasText = true) {
        SCOPED_TRACE(screen);
        screencheck::Screen shown(*harness_, BELQ_BUILD_ASSETS);
        eng::Node* top = shown.front();
        EXPECT_EQ(shown.labelsUnder(top).empty(), !hasText) << harness_->info(top).type;
        for (const std::string& fault : shown.texts(top)) ADD_FAILURE() << screen << ": " << fault;
    }

    TempDir saves_;
    std::unique_ptr<eng::Harness> harness_;
    eng::RecordingAudioEngine audio_;
    RecordingPlatformBridge bridge_;
    std::unique_ptr<AppDelegate> app_;
};

TEST_P(MainRoad, NoTextStandsHalfOnAPlateFromTheTitleToTheBattleResult) {
    ASSERT_EQ(root().currentModel(), ModelNumber::kTitle);
    checkScreen("title", false);  // pictures only
    tap(500, 190, 1.0);  // play
    ASSERT_EQ(root().currentModel(), ModelNumber::kCharacterSlots);
    checkScreen("character slots");
    tap(680, 50, 3.0);  // start
    ASSERT_EQ(root().currentModel(), ModelNumber::kCity);
    checkScreen("city");
    tap(60, 60, 2.0);  // the town panel
    checkScreen("town panel");
    tap(754, 454, 1.0);  // its close button
    tap(735, 45, 2.0);  // the adventure panel
    checkScreen("adventure panel");
    tap(200, 230, 2.0);  // the world list
    checkScreen("world list");
    tap(125, 266, 2.0);  // world 1
    checkScreen("stages of world 1");
    tap(248, 110, 4.0);  // stage 1
    ASSERT_EQ(root().currentModel(), playgame::kModel);
    checkScreen("battle");
    harness_->back();
    harness_->advance(1.0);
    auto* battle = dynamic_cast<playgame*>(root().getChildByTag(playgame::kModel));
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getChildByTag(playgame::kPauseTag), nullptr);
    checkScreen("pause");
    tap(467.5f, 150, 1.0);  // continue
    ASSERT_EQ(battle->getChildByTag(playgame::kPauseTag), nullptr);
    for (int s = 0; s < 240 && !battle->ended(); ++s) harness_->advance(1.0);
    ASSERT_TRUE(battle->ended());
    harness_->advance(6.0);  // the quest-done banner of a first win goes
    ASSERT_NE(battle->getChildByTag(playgame::kResultTag), nullptr);
    checkScreen("battle result");
}

// The city's own screens, reached with taps (and one drag) from the title:
// the formation, the settings and the rename popup.
TEST_P(MainRoad, NoTextStandsHalfOnAPlateOnTheFormationTheSettingsAndTheRename) {
    tap(500, 190, 1.0);  // play
    tap(680, 50, 3.0);   // start
    ASSERT_EQ(root().currentModel(), ModelNumber::kCity);
    tap(60, 60, 2.0);    // the town panel
    tap(700, 220, 1.0);  // its team button
    ASSERT_EQ(root().currentModel(), ModelNumber::kFormation);
    checkScreen("formation");
    tap(515, 170, 0.5);  // the starting hero off place 5
    harness_->drag({55, 385}, {350, 100}, 0.5, 5);  // and onto place 9
    harness_->advance(0.5);
    ASSERT_EQ(root().model().heroes.front()->status, 9);
    checkScreen("formation, hero on place 9");
    tap(754, 454, 2.0);  // close
    ASSERT_EQ(root().currentModel(), ModelNumber::kCity);
    tap(754, 454, 1.0);  // the city's settings
    ASSERT_NE(root().getChildByTag(ModelNumber::kCity)->getChildByTag(PopupTag::kSettings), nullptr);
    checkScreen("settings");
    tap(467.5f, 315, 1.0);  // its rename button
    ASSERT_NE(root().getChildByTag(ModelNumber::kCity)->getChildByTag(PopupTag::kRename), nullptr);
    checkScreen("rename");
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, MainRoad,
                         ::testing::Values(Setting{800, 480, 0}, Setting{800, 480, 1}, Setting{1600, 960, 0},
                                           Setting{1600, 960, 1}),
                         [](const ::testing::TestParamInfo<Setting>& i) { return nameOf(i.param); });

}  // namespace
