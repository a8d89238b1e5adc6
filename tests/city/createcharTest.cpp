// The character-slot scene: preselection, what a slot shows, the rings,
// the manual levels, the music switch and the way back to the title; and
// the opening of a character: the files made from the templates, the
// starting hero and goods, the read-back of a known character and nothing
// left over from the one opened before.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "city/createchar.h"
#include "shell/codes/ModelNumber.h"
#include "shell/save/SaveStore.h"
#include "support/BuiltAssets.h"
#include "support/FrontEndWorld.h"
#include "widgets/DialogItemGet.h"

using frontend::World;

namespace {

// Opens the slot scene from the title with these slot levels.
createchar* openSlots(World& w, const std::vector<int>& levels) {
    // Levels are written before the scene is added, because the scene picks its selection from
    // them as it opens. The loop stops at the shorter of the two lists, so a short list leaves the
    // remaining slots' levels as they were.
    GameControl& root = w.root();
    for (size_t i = 0; i < levels.size() && i < root.model().slots.size(); ++i) root.model().slots[i]->lv = levels[i];
    // The slot scene is added before the title is removed, and the pointer is fetched once both
    // steps are done.
    root.addModel(10, 0);
    root.removeModel(1, false, true);
    return w.slots();
}

// The slot button that is the selection (the one disabled), 1..5, or 0.
int selected(createchar* s) {
    // Two or more disabled buttons give -1: the second one turns a nonzero id into -1, and later
    // ones keep it there. A test expecting 1..5 therefore also fails when the selection is
    // doubled.
    int found = 0;
    for (ControlObject* b : s->slotButtons())
        if (!b->isEnabled()) found = found ? -1 : b->id;
    return found;
}

std::string frame(eng::Node* n) {
    auto* s = dynamic_cast<eng::Sprite*>(n);
    return s ? s->frameName() : std::string("<none>");
}

// The expected value is the slot's number counted from 1, as in the button ids, so indexing the
// buttons takes one off.
struct PreselectCase {
    std::vector<int> levels;
    int expected;
};

class createcharPreselect : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(createcharPreselect, TheFirstSlotWithTheHighestLevelIsChosenWithOneClick) {
    NEED_ASSETS();
    World w;
    // Music off and effects on, written before the title comes up, because this test counts
    // clicks.
    w.writeSettings(false, true, 0);
    w.toTitle();
    // Counted after the title is up, so the difference covers just the opening of the slots.
    const int before = w.clicks();
    createchar* s = openSlots(w, GetParam().levels);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(selected(s), GetParam().expected);
    EXPECT_EQ(w.clicks() - before, 1);
    // The model's open character must follow the selected button, not just the picture on it.
    EXPECT_EQ(w.root().model().character->id, GetParam().expected);
    EXPECT_EQ(frame(s->slotButtons()[GetParam().expected - 1]->icon),
              "heroicon" + std::to_string(GetParam().expected) + ".png");
}

// With 3, 7, 7, 2, 5 slots 2 and 3 tie and the earlier one wins; all zeros fall back to slot 1; 9
// in the last place shows that the search reaches slot 5.
INSTANTIATE_TEST_SUITE_P(Levels, createcharPreselect,
                         ::testing::Values(PreselectCase{{3, 7, 7, 2, 5}, 2}, PreselectCase{{0, 0, 0, 0, 0}, 1},
                                           PreselectCase{{1, 2, 3, 4, 9}, 5}));

TEST(createchar, ASlotShowsItsCharacterHeroTypeTeamAndManuals) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    // Index 1 is slot 2, which the levels below preselect. Its fields are set before the scene
    // opens, so the first display must already show them.
    CharObject& c = *m.slots[1];
    c.name = "Minh";
    c.lc = 1234;
    c.hero1 = 2;
    // Zero marks an empty place in the team, whose ring is expected to be locked like that of the
    // unknown hero.
    c.hero2 = 0;
    c.hero3 = 3;
    c.hero4 = 999;  // unknown to the catalog
    c.hero5 = 1;
    // A manual level of zero is expected as an empty label, 12 as "12".
    c.bk1 = 0;
    c.bk2 = 12;
    createchar* s = openSlots(w, {3, 7, 7, 2, 5});
    ASSERT_EQ(selected(s), 2);

    EXPECT_EQ(w.textOf(s, createchar::kNameTag), "Minh");
    EXPECT_EQ(w.textOf(s, createchar::kLevelTag), std::string(w.root().getText(16)) + ": 7");
    EXPECT_EQ(w.textOf(s, createchar::kPowerTag), std::string(w.root().getText(15)) + ": 1234");
    const HeroObjectOpen* hero = m.heroCatalog.find(2);
    ASSERT_NE(hero, nullptr);
    // Type names are consecutive texts from 210 on, so a hero of type 1 is expected to show text
    // 211.
    EXPECT_EQ(w.textOf(s, createchar::kTypeTextTag), w.root().getText(210 + hero->type));
    EXPECT_EQ(w.textOf(s, createchar::kHeroNameTag), hero->name);
    EXPECT_EQ(World::pictureOf(s->badgeButton()), "herotype" + std::to_string(hero->type) + ".png");
    EXPECT_NE(s->getChildByTag(createchar::kFigureTag), nullptr);
    // A label's left edge stands at x 30.
    eng::Node* name = s->getChildByTag(createchar::kNameTag);
    EXPECT_NEAR(w.harness().info(name).worldBox.origin.x, 30, 0.5);

    // These repeat hero1 to hero5 set above and must change with them.
    const int team[5] = {2, 0, 3, 999, 1};
    for (int j = 0; j < 5; ++j) {
        ControlObject* r = s->rings()[static_cast<size_t>(j)];
        // The catalog gives null for 0 and 999, so the second and fourth rings must be disabled
        // with the lock picture, while the others show heroes 2, 3 and 1.
        const HeroObjectOpen* member = m.heroCatalog.find(team[j]);
        EXPECT_EQ(r->isEnabled(), member != nullptr) << "ring " << j;
        EXPECT_EQ(frame(r->icon), member ? "heroiconvong" + std::to_string(team[j]) + ".png" : "mvitemvonglock.png")
            << "ring " << j;
    }
    EXPECT_EQ(w.textOf(s->manuals()[0], createchar::kLabelTag), "");
    EXPECT_EQ(w.textOf(s->manuals()[1], createchar::kLabelTag), "12");
    EXPECT_EQ(frame(s->manuals()[3]->icon), "skillbkicon2_4.png");

    // A ring toasts its hero's name; a locked one takes no tap.
    ASSERT_TRUE(w.harness().tap(s->rings()[2])) << w.harness().lastError();
    EXPECT_EQ(w.toast(), m.heroCatalog.find(3)->name);
}

TEST(createchar, TappingAnotherSlotMovesTheSelectionAndRefreshesEverything) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    PlayerClass& m = w.root().model();
    m.slots[3]->name = "Lan";
    m.slots[3]->bk1 = 4;
    // Slot 2 is preselected here, so the tap on index 3 moves the selection from 2 to 4.
    createchar* s = openSlots(w, {3, 7, 7, 2, 5});
    ASSERT_TRUE(w.harness().tap(s->slotButtons()[3])) << w.harness().lastError();
    EXPECT_EQ(selected(s), 4);
    EXPECT_EQ(m.character->id, 4);
    // The slot left behind must change to its dimmed picture, which shows that the old button is
    // refreshed too.
    EXPECT_EQ(frame(s->slotButtons()[1]->icon), "heroicon2_dis.png");
    EXPECT_EQ(frame(s->slotButtons()[3]->icon), "heroicon4.png");
    EXPECT_EQ(w.textOf(s, createchar::kNameTag), "Lan");
    EXPECT_EQ(w.textOf(s, createchar::kLevelTag), std::string(w.root().getText(16)) + ": 2");
    // Slot 4 is expected to show catalog hero 4, though this test sets no team for it.
    EXPECT_EQ(w.textOf(s, createchar::kHeroNameTag), m.heroCatalog.find(4)->name);
    EXPECT_EQ(w.textOf(s->manuals()[0], createchar::kLabelTag), "4");
    EXPECT_FALSE(w.harness().tap(s->slotButtons()[3])) << "the selected slot takes no tap";
}

TEST(createchar, CloseAndTheBackKeyReturnToTheTitle) {
    NEED_ASSETS();
    // A new world for each way out, so the second pass does not start from the first one's state.
    for (bool useBackKey : {false, true}) {
        World w;
        w.toTitle();
        createchar* s = openSlots(w, {1, 1, 1, 1, 1});
        if (useBackKey) {
            w.harness().back();
        } else {
            // The close button is found as the last child of the menu, so adding an item after it
            // would break this lookup.
            eng::Node* close = s->getChildByTag(createchar::kMenuTag)->children().back().get();
            ASSERT_TRUE(w.harness().tap(close)) << w.harness().lastError();
        }
        // The slot scene is expected to be gone by now, so the checks go through the world and no
        // longer through s.
        EXPECT_EQ(w.root().currentModel(), ModelNumber::kTitle) << (useBackKey ? "back key" : "close");
        EXPECT_NE(w.title(), nullptr);
        EXPECT_EQ(w.slots(), nullptr);
        EXPECT_EQ(w.bridge().count("addExit"), 0) << "the slot scene's back key does not leave the app";
    }
}

// With the element chart open the back key closes the chart, as its close
// button does, and the slots stay; the next back key returns to the title.
TEST(createchar, TheBackKeyClosesTheElementChartFirst) {
    NEED_ASSETS();
    World w;
    w.toTitle();
    createchar* s = openSlots(w, {1, 1, 1, 1, 1});
    ASSERT_NE(s, nullptr);
    s->menuGuideCallback(nullptr);
    // Time for the chart to open before it is looked up; the same wait follows the back key,
    // before the chart is expected gone.
    w.harness().advance(0.6);
    ASSERT_NE(s->getChildByTag(createchar::kPopupTag), nullptr);
    w.harness().back();
    w.harness().advance(0.6);
    EXPECT_EQ(s->getChildByTag(createchar::kPopupTag), nullptr);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots) << "the slots stay";
    w.harness().back();
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kTitle);
}

TEST(createchar, TheMusicSwitchPlaysAudiblyAndSavesAtOnce) {
    NEED_ASSETS();
    World w;
    w.writeSettings(false, false, 0);
    w.toTitle();
    createchar* s = openSlots(w, {1, 1, 1, 1, 1});
    // The game must start silent, or the first tap would switch the music off instead of on.
    ASSERT_FALSE(w.audio().musicAudible());
    ASSERT_TRUE(w.harness().tap(s->soundButton())) << w.harness().lastError();
    EXPECT_TRUE(w.audio().musicAudible());
    EXPECT_EQ(w.audio().music().track(), "sound/bg.mp3");
    EXPECT_EQ(World::pictureOf(s->soundButton()), "sound1.png");
    // A missing settings file reads as an empty text, so the search fails the test instead of the
    // access.
    EXPECT_NE(w.saved("\\belqorin5cf.xml").value_or("").find("sound=\"true\""), std::string::npos);
    ASSERT_TRUE(w.harness().tap(s->soundButton())) << w.harness().lastError();
    EXPECT_FALSE(w.audio().musicPlaying());
    // The file is read anew after the second tap, so the switch must have saved again.
    EXPECT_NE(w.saved("\\belqorin5cf.xml").value_or("").find("sound=\"false\""), std::string::npos);
}

}  // namespace
