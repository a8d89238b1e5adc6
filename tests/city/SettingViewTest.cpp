// The settings popup opened from the city's settings button: the music and
// effects switches act at once, are saved to the settings file and leave
// the popup open; rename and leave hand over at once; cancel and close
// report after the closing.

#include <gtest/gtest.h>

#include <filesystem>

#include "city/OpenName.h"
#include "city/SettingView.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "support/CityWorld.h"
#include "shell/save/SettingsFile.h"

namespace {

using citytest::Character;
using citytest::World;

// Opens the settings with the city's own button and lets the opening end.
SettingView* openSettings(World& w, city* c) {
    // Settings is the last child of the display menu. A button added after it would be tapped here
    // instead.
    eng::Node* button = c->getChildByTag(city::kDisplayMenuTag)->children().back().get();
    // A failed tap comes back as null, which the callers turn into a failure with their own
    // assertions.
    if (!w.harness().tap(button)) return nullptr;
    w.harness().advance(1.0);
    return dynamic_cast<SettingView*>(c->getChildByTag(PopupTag::kSettings));
}

// The settings as a new start would read them from the file.
PlayerClass savedSettings(World& w) {
    // An empty PlayerClass is filled instead of looking at the world's model, so a switch that
    // changed memory but not the file cannot pass as saved.
    PlayerClass p;
    SaveStore(w.harness().files()).read(SettingsFile::kFile, p);
    return p;
}

TEST(SettingView, EachSwitchActsAtOnceIsSavedAndLeavesThePopupOpen) {
    NEED_ASSETS();
    for (bool startOn : {true, false}) {
        SCOPED_TRACE(startOn ? "starting on" : "starting off");
        World w;
        // The flags go in before the city opens, so the popup is built from them and its first
        // frames can be checked before any tap.
        w.model().sound = startOn;
        w.model().soundeff = startOn;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        SettingView* s = openSettings(w, c);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(w.harness().info(s->musicBox()).frameName, startOn ? SettingView::kOn : SettingView::kOff);
        EXPECT_EQ(w.harness().info(s->effectsBox()).frameName, startOn ? SettingView::kOn : SettingView::kOff);

        // The first pass flips away from the starting state and the second flips back: starting on
        // gives off, then on. With both starting states, each switch is tried in both directions
        // from each start.
        for (bool on : {!startOn, startOn}) {
            SCOPED_TRACE(on ? "music on" : "music off");
            // The count is taken before the tap because opening the city may already have started
            // the same track; the difference below covers this tap alone.
            const int starts = w.audio().count(eng::AudioOp::PlayMusic, SettingView::kMusic);
            ASSERT_TRUE(w.harness().tap(s->musicBox())) << w.harness().lastError();
            EXPECT_EQ(w.model().sound, on);
            EXPECT_EQ(w.harness().info(s->musicBox()).frameName, on ? SettingView::kOn : SettingView::kOff);
            // On means a volume of 0.7, not full volume, and the effects switch below uses the
            // same level.
            EXPECT_FLOAT_EQ(w.audio().musicVolume(), on ? 0.7f : 0.0f);
            EXPECT_EQ(w.audio().musicPlaying(), on);
            // Switched on, the music starts anew from its beginning.
            EXPECT_EQ(w.audio().count(eng::AudioOp::PlayMusic, SettingView::kMusic) - starts, on ? 1 : 0);
            // The file is read while the popup is still open, which shows that the tap itself
            // saves and not the closing.
            EXPECT_EQ(savedSettings(w).sound, on);

            // The effects follow the music to the same value within a pass, so both switches agree
            // again before the next pass begins.
            ASSERT_TRUE(w.harness().tap(s->effectsBox())) << w.harness().lastError();
            EXPECT_EQ(w.model().soundeff, on);
            EXPECT_EQ(w.harness().info(s->effectsBox()).frameName, on ? SettingView::kOn : SettingView::kOff);
            EXPECT_FLOAT_EQ(w.audio().effectsVolume(), on ? 0.7f : 0.0f);
            EXPECT_EQ(savedSettings(w).soundeff, on);
        }
        // The comparison is with the very popup opened at the start, so one that closed and was
        // opened anew would not count as staying.
        EXPECT_EQ(c->getChildByTag(PopupTag::kSettings), s) << "the popup stays";
        EXPECT_TRUE(s->panel()->getChildByTag(SettingView::kMenuTag)->isEnabled());
        // While the popup is up the city behind it must not take taps.
        EXPECT_FALSE(c->isEnable());
    }
}

TEST(SettingView, RenameAndLeaveHandOverAtOnceCancelAndCloseAfterTheClosing) {
    NEED_ASSETS();
    enum class Button { Rename, Leave, Cancel, Close };
    // Every button ends the popup in some way, so each one needs a world and a popup of its own.
    for (Button b : {Button::Rename, Button::Leave, Button::Cancel, Button::Close}) {
        SCOPED_TRACE(static_cast<int>(b));
        World w;
        Character ch;
        // Hero 3 is placed at 5; the leave case looks for that 5 again in the saved status.
        ch.heroes = {{3, 5}};
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        SettingView* s = openSettings(w, c);
        ASSERT_NE(s, nullptr);
        // The money changes in memory after the city has opened, so a 77 in the file can only come
        // from a save made later than this.
        w.model().character->money = 77;
        // Leaving must write these again.
        for (const char* kind : {"house", "quest", "board"})
            std::filesystem::remove(w.harness().files().writablePathFor(SavedFiles::characterName(kind, 1)));
        // The close button is reached by position, as the last child of the popup's menu, while
        // the other three have accessors.
        eng::MenuItem* button = b == Button::Rename   ? s->renameButton()
                                : b == Button::Leave  ? s->leaveButton()
                                : b == Button::Cancel ? s->cancelButton()
                                                      : dynamic_cast<eng::MenuItem*>(s->panel()->getChildByTag(SettingView::kMenuTag)->children().back().get());
        ASSERT_TRUE(w.harness().tap(button)) << w.harness().lastError();
        // No time passes between the tap and these checks. That is what separates a hand-over at
        // once from one that waits for the closing animation.
        switch (b) {
            case Button::Rename:
                EXPECT_EQ(c->getChildByTag(PopupTag::kSettings), nullptr);
                EXPECT_NE(dynamic_cast<OpenName*>(c->getChildByTag(PopupTag::kRename)), nullptr);
                EXPECT_EQ(c->getChildByTag(PopupTag::kRename)->zOrder(), 1000);
                // One popup has replaced the other, so the city must remain off throughout.
                EXPECT_FALSE(c->isEnable());
                break;
            case Button::Leave: {
                EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
                EXPECT_EQ(w.scene(), nullptr);
                // The files are read into a separate model, so these checks see what was written
                // and not what is still in memory.
                auto saved = w.reread();
                EXPECT_EQ(saved->slots.at(0)->money, 77);
                // The size is asserted first because the next line indexes the list.
                ASSERT_EQ(saved->heroes.size(), 1u);
                EXPECT_EQ(saved->heroes[0]->status, 5);
                for (const char* kind : {"house", "quest", "board"})
                    EXPECT_TRUE(w.saved(SavedFiles::characterName(kind, 1))) << kind;
                break;
            }
            case Button::Cancel:
            case Button::Close:
                EXPECT_EQ(c->getChildByTag(PopupTag::kSettings), s) << "the closing plays first";
                // The menu goes off with the first tap, so a second tap during the closing finds
                // nothing to press and cannot report again.
                EXPECT_FALSE(s->panel()->getChildByTag(SettingView::kMenuTag)->isEnabled());
                // Half a second is enough for the closing to end and the report to reach the city.
                w.harness().advance(0.5);
                EXPECT_EQ(c->getChildByTag(PopupTag::kSettings), nullptr);
                EXPECT_TRUE(c->isEnable());
                break;
        }
    }
}

TEST(SettingView, TheNameStartsAtItsLeftEdgeAndALongOneShrinksClearOfTheRenameButton) {
    NEED_ASSETS();
    // The names run from a short one, through one with a space, to one too long for the gap, which
    // also holds letters of more than one byte.
    for (const char* name : {"Minh", "Hoa Mai", "Nguyễn Thị Minh Khai Hoàng Lan"}) {
        SCOPED_TRACE(name);
        World w;
        Character ch;
        ch.name = name;
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        SettingView* s = openSettings(w, c);
        ASSERT_NE(s, nullptr);
        // Boxes in world coordinates include scale and anchor, so they give the edges as drawn.
        // They are taken after openSettings has waited out the opening.
        const eng::Rect label = w.harness().info(s->panel()->getChildByTag(SettingView::kNameTag)).worldBox;
        const eng::Rect panel = w.harness().info(s->panel()).worldBox;
        // The left edge is measured from the panel's own edge, with half a unit allowed for
        // rounding. It must hold for the shrunk name too, so shrinking may not pull the text
        // towards its centre.
        EXPECT_NEAR(label.minX() - panel.minX(), SettingView::kNameLeft, 0.5f);
        EXPECT_LT(label.maxX(), w.harness().info(s->renameButton()).worldBox.minX());
    }
}

TEST(SettingView, ItAsksForTheBannerOnlyWithAdvertsOnAndAlwaysRemovesIt) {
    NEED_ASSETS();
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        // Setting the flag after the city has opened and counting from here leaves out whatever
        // the city asked for as it opened.
        w.model().adsOn = ads;
        const int shown = w.bridge().count("addAds"), removed = w.bridge().count("removeAds");
        ASSERT_NE(openSettings(w, c), nullptr);
        EXPECT_EQ(w.bridge().count("addAds") - shown, ads ? 1 : 0);
        // The report is sent straight to the city in place of a tap on the close button, so no
        // closing animation has to be waited for.
        c->actionDelegate(PopupTag::kSettings, 0);
        w.harness().advance(0.1);
        // The removal is expected once in both cases, even when no banner was asked for.
        EXPECT_EQ(w.bridge().count("removeAds") - removed, 1);
    }
}

}  // namespace
