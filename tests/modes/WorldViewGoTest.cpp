// The stage chooser of a campaign world: stage states and the halo, the
// placed heroes and the world's rewards, and a stage tap that starts the
// campaign battle from the city.

#include <gtest/gtest.h>

#include "battle/OpenOver.h"
#include "battle/playgame.h"
#include "battle/playload.h"
#include "modes/WorldView.h"
#include "modes/WorldViewGo.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "shell/codes/BattleMode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/BuiltAssets.h"
#include "support/CityWorld.h"

namespace {

using WorldViewGoOnANewCity = citytest::CityTest;

using citytest::Character;
using citytest::World;
using S = WorldViewGo::State;

// An image that is missing or is no sprite gives an empty name, so a frame comparison fails with
// both names shown instead of crashing on a null.
std::string normalFrame(ControlObject* b) {
    auto* s = dynamic_cast<eng::Sprite*>(b->normalImage());
    return s ? s->frameName() : "";
}

// Null stands for "no chooser open": no child has the tag, or the child is of another type. The
// tests rely on it both ways, as a failed opening and as proof that the chooser is gone.
WorldViewGo* chooser(city* c) { return dynamic_cast<WorldViewGo*>(c->getChildByTag(WorldViewGo::kReportCode)); }

// The city with the stage chooser of a world open, as the world list leaves it.
WorldViewGo* openWorld(city* c, int world) {
    // The list is opened and its report of the chosen world is then handed straight to the city.
    // This skips the tap on a cell and the wait for the list to open. The result is null when the
    // city opens no chooser for that world.
    c->openPopup(PopupTag::kWorldList);
    c->actionDelegate(PopupTag::kWorldList, world);
    return chooser(c);
}

TEST(WorldViewGo, StagesAreWonCurrentOrLockedByTheCampaignProgress) {
    NEED_ASSETS();
    // Each world has five stages, world w running from 5(w-1)+1 to 5w. With progress 8, world 2
    // has 6 and 7 won, 8 current, 9 and 10 locked. Progress 6 is past all of world 1, progress 3
    // has not reached world 2, and progress 0 lies below the first stage, so nothing is current.
    struct Case {
        int vuotaiid, world;
        std::vector<S> stages;
    } cases[] = {
        {1, 1, {S::Current, S::Locked, S::Locked, S::Locked, S::Locked}},
        {8, 2, {S::Won, S::Won, S::Current, S::Locked, S::Locked}},
        {6, 1, {S::Won, S::Won, S::Won, S::Won, S::Won}},
        {0, 1, {S::Locked, S::Locked, S::Locked, S::Locked, S::Locked}},
        {3, 2, {S::Locked, S::Locked, S::Locked, S::Locked, S::Locked}},
    };
    for (const Case& k : cases) {
        // A new world for each case, because the progress is given with the character before the
        // city opens.
        World w;
        Character ch;
        ch.vuotaiid = k.vuotaiid;
        city* c = w.open(ch);
        ASSERT_NE(c, nullptr);
        WorldViewGo* go = openWorld(c, k.world);
        ASSERT_NE(go, nullptr);
        ASSERT_EQ(go->stageButtons().size(), 5u);
        for (int j = 0; j < 5; ++j) {
            ControlObject* b = go->stageButtons()[j].get();
            // Buttons count from 0 and stages from 1 across worlds: button 0 of world 2 is 5 * 1 +
            // 0 + 1 = 6.
            int stage = 5 * (k.world - 1) + j + 1;
            EXPECT_EQ(b->id, stage);
            // The rule is checked on its own beside the button, so a failure shows whether the
            // state or its display is off.
            EXPECT_EQ(WorldViewGo::stateOf(stage, k.vuotaiid), k.stages[j]);
            // Won stages stay enabled like the current one, and only locked ones are off. The
            // overlay is the halo, so it is what tells the current stage from a won one.
            EXPECT_EQ(b->isEnabled(), k.stages[j] != S::Locked) << "stage " << stage;
            EXPECT_EQ(b->overlay != nullptr, k.stages[j] == S::Current) << "the halo, stage " << stage;
            // The frame is compared for enabled stages only; a locked button's picture is left
            // open here.
            if (k.stages[j] != S::Locked)
                EXPECT_EQ(normalFrame(b), k.stages[j] == S::Current ? "mvattacklv1.png" : "mvattacklv2.png");
            auto* label = dynamic_cast<eng::Label*>(b->getChildByTag(WorldViewGo::kStageLabelTag));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), std::to_string(stage));
        }
    }
}

TEST(WorldViewGo, PlacedHeroesAndTheWorldsRewardsAreShown) {
    NEED_ASSETS();
    World w;
    Character ch;
    // Each pair is a hero id and its place, where 0 means owned but not placed. Hero 3 is
    // therefore skipped. Six heroes remain for five slots, so hero 8, the last in owned order, is
    // left out.
    ch.heroes = {{2, 1}, {3, 0}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    WorldObject* world = m.worlds.at(0).get();
    // The first reward keeps the item from the world file because its icon needs a catalogue
    // entry, which the next line makes sure of. The other two become 0 and 999999, the two kinds
    // of id that must end as locked slots. All of it has to be set before the chooser opens and
    // builds its buttons.
    int known = world->it1;
    ASSERT_NE(m.itemCatalog.find(known), nullptr);
    world->itlv1 = 8;
    world->it2 = 0;
    world->it3 = 999999;
    WorldViewGo* go = openWorld(c, world->id);
    ASSERT_NE(go, nullptr);

    std::vector<int> heroIds;
    for (const auto& b : go->heroButtons()) heroIds.push_back(b->id);
    EXPECT_EQ(heroIds, (std::vector<int>{2, 4, 5, 6, 7})) << "the first five placed, in owned order";
    for (const auto& b : go->heroButtons()) {
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->icon->frameName(), "heroicon" + std::to_string(b->id) + ".png");
        auto* level = dynamic_cast<eng::Label*>(b->getChildByTag(1));
        ASSERT_NE(level, nullptr);
        // The test city gives a hero the level id + 10, so hero 2 shows 12 and hero 7 shows 17.
        EXPECT_EQ(level->getString(), std::to_string(b->id + 10));
    }

    ControlObject* reward = go->rewardButtons().at(0).get();
    EXPECT_TRUE(reward->isEnabled());
    // The frame and the icon treat level 8 differently: the frame name is capped at 6 while the
    // icon name keeps the 8.
    EXPECT_EQ(normalFrame(reward), "mvitem6.png") << "the frame stops at level 6";
    EXPECT_EQ(reward->icon->frameName(), "itemicon" + std::to_string(known) + "_8.png");
    for (int n : {1, 2}) {
        ControlObject* locked = go->rewardButtons().at(n).get();
        EXPECT_FALSE(locked->isEnabled()) << n;
        EXPECT_EQ(locked->icon->frameName(), "mvitemlock.png") << n;
    }

    w.harness().advance(1.0);
    // Button 1 belongs to hero 4, not 3, since the unplaced hero takes no slot. The second before
    // the tap lets the panel finish opening.
    ASSERT_TRUE(w.harness().tap(go->heroButtons()[1].get())) << w.harness().lastError();
    eng::Node* toast = w.root().getChildByTag(GameControl::kToastTag);
    ASSERT_NE(toast, nullptr);
    // Only the hero's name is searched for in the dump of the toast, so the rest of its text may
    // change freely.
    EXPECT_NE(w.harness().dump(toast).find(m.heroCatalog.find(4)->name), std::string::npos);
}

TEST(WorldViewGo, FewerPlacedHeroesLeaveLockedSlots) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.heroes = {{3, 1}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    WorldViewGo* go = openWorld(c, 1);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->heroButtons()[0]->isEnabled());
    // The single placed hero takes slot 0, which leaves slots 1 to 4 disabled with the lock as
    // their icon.
    for (int k = 1; k < 5; ++k) {
        EXPECT_FALSE(go->heroButtons()[k]->isEnabled());
        EXPECT_EQ(go->heroButtons()[k]->icon->frameName(), "mvitemlock.png");
    }
}

TEST(WorldViewGo, TheCampaignRoadFromTheCityEndsInABattleOnTheTappedStage) {
    NEED_ASSETS();
    World w;
    Character ch;
    // Progress 8 makes button 2 of world 2 the current stage (5 + 2 + 1 = 8) and button 3 the
    // locked stage 9.
    ch.vuotaiid = 8;
    ch.heroes = {{2, 1}};
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    WorldViewGo* go = openWorld(c, 2);
    ASSERT_NE(go, nullptr);
    w.harness().advance(1.0);
    // A locked stage cannot be tapped.
    w.harness().tap(go->stageButtons()[3].get());
    // The result of the tap on the locked stage is not looked at; what counts is that the city is
    // still the current model.
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
    ASSERT_TRUE(w.harness().tap(go->stageButtons()[2].get())) << w.harness().lastError();
    EXPECT_EQ(w.model().battleMode, BattleMode::kCampaign);
    // The target is the stage number across all worlds, not the button's place within its world.
    EXPECT_EQ(w.model().battleTarget, 8);
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kBattleTransition);
    // The tap has already removed the city, so c and go must not be used from here on.
    EXPECT_EQ(w.scene(), nullptr);
}

TEST(WorldViewGo, AWonCurrentStageComesBackAsTheNextStageInANewCity) {
    NEED_ASSETS();
    World w;
    Character ch;
    ch.vuotaiid = 8;
    city* c = w.open(ch);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // The battle has to play itself, since nothing taps during the seconds advanced below.
    m.autoBattle = true;
    // The pairs are catalogue id and place. The heroes are made through the root layer after the
    // city has opened, then given a place other than 0 so that they count as placed.
    for (auto [id, place] : {std::pair{1, 1}, std::pair{2, 5}}) {
        HeroObject* hero = w.root().newHero(m.heroCatalog.find(id));
        ASSERT_NE(hero, nullptr);
        hero->status = place;
        hero->upc1 = hero->upc2 = 400;
        hero->upc3 = 6000;
    }
    WorldViewGo* go = openWorld(c, 2);
    ASSERT_NE(go, nullptr);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(go->stageButtons()[2].get())) << w.harness().lastError();
    ASSERT_EQ(w.root().currentModel(), playload::kModel);
    // Eleven loading steps and a small margin bring the battle scene up.
    w.harness().advance(11 * playload::kStepSeconds + 0.05);
    // The battle is looked up anew at each use, because a pointer kept across the advances could
    // outlive the scene.
    auto battle = [&w] { return dynamic_cast<playgame*>(w.root().getChildByTag(playgame::kModel)); };
    ASSERT_NE(battle(), nullptr);
    // The loop stops when the battle ends or disappears, and after 260 simulated seconds at the
    // latest, so a fight that never ends fails the checks below instead of hanging the test.
    for (int s = 0; s < 260 && battle() && !battle()->ended(); ++s) w.harness().advance(1.0);
    ASSERT_NE(battle(), nullptr);
    ASSERT_TRUE(battle()->ended());
    ASSERT_TRUE(m.win) << "strong heroes win stage 8";
    // Winning the current stage moves the progress on by one, from 8 to 9.
    EXPECT_EQ(m.character->vuotaiid, 9);
    auto* over = dynamic_cast<OpenOver*>(battle()->getChildByTag(playgame::kResultTag));
    ASSERT_NE(over, nullptr);
    // The result panel is closed through its callback, which starts the way back through the
    // loading steps to the city.
    over->menuCloseCallback();
    w.harness().advance(12 * playload::kStepSeconds + 0.1);
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kCity);
    city* back = w.scene();
    ASSERT_NE(back, nullptr);
    // The chooser is opened in the new city; the first city and its chooser were left behind when
    // the battle began.
    WorldViewGo* again = openWorld(back, 2);
    ASSERT_NE(again, nullptr);
    // Button 3 is stage 9 and now has the halo. Button 2 is stage 8, which stays enabled as a won
    // stage but has lost its halo.
    EXPECT_NE(again->stageButtons()[3]->overlay, nullptr) << "stage 9 is current now";
    EXPECT_TRUE(again->stageButtons()[2]->isEnabled());
    EXPECT_EQ(again->stageButtons()[2]->overlay, nullptr);
}

TEST_F(WorldViewGoOnANewCity, AWorldTheFileDoesNotHoldOpensNothingAndTheCityComesBack) {
    // No world has the id 4242. The list must still close and the city be turned on again, or the
    // player would be left with a disabled city and nothing to tap.
    EXPECT_EQ(openWorld(c, 4242), nullptr);
    EXPECT_EQ(c->getChildByTag(PopupTag::kWorldList), nullptr);
    EXPECT_TRUE(c->isEnable());
}

TEST_F(WorldViewGoOnANewCity, ClosingReportsAfterTheAnimationWithoutReopeningTheWorldList) {
    WorldViewGo* go = openWorld(c, 1);
    ASSERT_NE(go, nullptr);
    w.harness().advance(1.0);
    eng::Node* closeMenu = go->panel()->getChildByTag(WorldViewGo::kCloseMenuTag);
    // The close button is the first child of the close menu.
    ASSERT_TRUE(w.harness().tap(closeMenu->children().at(0).get())) << w.harness().lastError();
    // The chooser is removed only when its closing animation is over, and 0.6 seconds covers it.
    w.harness().advance(0.6);
    EXPECT_EQ(chooser(c), nullptr);
    EXPECT_EQ(c->getChildByTag(PopupTag::kWorldList), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(w.root().currentModel(), ModelNumber::kCity);
}

}  // namespace
