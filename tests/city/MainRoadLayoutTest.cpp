// The main road walked with taps only, from the title through the slots,
// the city, the two feature panels, the world list, a world's stages, the
// battle, its pause popup and its result, and the city's formation,
// settings and rename screens, at 800x480 and 1600x960 in both
// languages. On every screen no text may stand half on a plate: a label
// that touches a plate's drawn part must lie within its text area
// (support/TextPlates.h). Boxes are measured, not pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "audio/RecordingAudioEngine.h"
#include "battle/playgame.h"
#include "harness/Harness.h"
#include "scene/Label.h"
#include "shell/GameControl.h"
#include "shell/ModelNumber.h"
#include "shell/PopupTag.h"
#include "support/TempDir.h"
#include "support/TextPlates.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

struct Setting {
    int width, height, language;
};

std::string nameOf(const Setting& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + (s.language == 1 ? "_vi" : "_en");
}

struct Shown {
    eng::Node* node;
    eng::Rect box;
};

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

    // The visible labels with text and the visible plates under a node.
    void collect(eng::Node* n, bool shown, std::vector<Shown>* labels, std::vector<Shown>* plates) {
        const eng::NodeInfo info = harness_->info(n);
        shown = shown && info.visible && info.opacity > 0;
        if (!shown) return;
        if (dynamic_cast<eng::Label*>(n) && !info.text.empty() && info.text.find_first_not_of(' ') != std::string::npos)
            labels->push_back({n, info.worldBox});
        else if (textplates::plate(info.frameName))
            plates->push_back({n, info.worldBox});
        for (const auto& c : n->children()) collect(c.get(), shown, labels, plates);
    }

    // The part of the screen in front: the last popup mask shown (or the
    // notice that holds a bare mask), or the whole scene.
    eng::Node* front(eng::Node* n) {
        eng::Node* found = nullptr;
        for (const auto& c : n->children()) {
            const eng::NodeInfo info = harness_->info(c.get());
            if (!info.visible) continue;
            if (info.frameName == "bgmask.png" && info.opacity > 0) found = c->children().empty() ? n : c.get();
            if (eng::Node* deeper = front(c.get())) found = deeper;
        }
        return found;
    }

    // Every label that touches a plate's drawn part lies within its text area.
    void checkScreen(const std::string& screen, bool hasText = true) {
        SCOPED_TRACE(screen);
        eng::Node* top = front(harness_->scene());
        std::vector<Shown> labels, plates;
        collect(top ? top : harness_->scene(), true, &labels, &plates);
        EXPECT_EQ(labels.empty(), !hasText) << (top ? harness_->info(top).type : std::string("the scene"));
        for (const Shown& p : plates) {
            const textplates::Plate& plate = *textplates::plate(harness_->info(p.node).frameName);
            const float sx = p.box.size.width / plate.width, sy = p.box.size.height / plate.height;
            // Frame pixels run downward from the box's top edge.
            auto area = [&](float l, float t, float r, float b) {
                return eng::Rect(p.box.minX() + l * sx, p.box.maxY() - b * sy, (r - l) * sx, (b - t) * sy);
            };
            const eng::Rect ink = area(plate.inkLeft, plate.inkTop, plate.inkRight, plate.inkBottom);
            const eng::Rect room = area(plate.textLeft, plate.textTop, plate.textRight, plate.textBottom);
            for (const Shown& l : labels) {
                // The letters fill the middle of a label's line box.
                const float h = l.box.size.height;
                const eng::Rect letters(l.box.minX(), l.box.minY() + 0.15f * h, l.box.size.width, 0.7f * h);
                const eng::Rect touch = letters.intersect(ink);
                if (touch.size.width < 0.5f || touch.size.height < 0.5f) continue;
                const bool inside = letters.minX() >= room.minX() - 0.5f && letters.maxX() <= room.maxX() + 0.5f &&
                                    letters.minY() >= room.minY() - 0.5f && letters.maxY() <= room.maxY() + 0.5f;
                EXPECT_TRUE(inside) << "\"" << harness_->info(l.node).text << "\" (" << letters.minX() << ".."
                                    << letters.maxX() << ", " << letters.minY() << ".." << letters.maxY()
                                    << ") stands half on " << plate.frame << " (" << room.minX() << ".."
                                    << room.maxX() << ", " << room.minY() << ".." << room.maxY() << ")";
            }
        }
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
