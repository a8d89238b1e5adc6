// The game model's character switch and text lookup.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/codes/BattleMode.h"
#include "shell/model/PlayerClass.h"

namespace {

// Drives PlayerClass and CharObject directly with small hand-built objects. The first test fills
// the model as if character 1 had been played, calls beginCharacter for character 2, and checks
// what is emptied, kept or worked out again. The others probe the edges of two lookups: text ids
// beyond the table, and cup counts beyond the medal tiers.
TEST(PlayerClass, StartingAnotherCharacterReplacesItsLists) {
    PlayerClass player;
    for (int id = 1; id <= 2; ++id) {
        auto c = std::make_shared<CharObject>();
        c->id = id;
        // The two characters differ in countnap so that the switch must flip adsOn: 0 turns it on
        // for character 1, 5 turns it off for character 2.
        c->countnap = id == 1 ? 0 : 5;
        player.slots.push_back(c);
    }
    player.beginCharacter(player.slots[0]);
    EXPECT_TRUE(player.adsOn) << "no top-up points yet: advertisements shown";
    player.heroes.push_back(std::make_shared<HeroObject>());
    player.store.push_back(std::make_shared<ItemObject>());
    player.warBag.push_back(std::make_shared<ItemObject>());
    player.warBagLoaded = true;
    player.quests.insert(1, std::make_shared<ArchiObjectOpen>());
    player.houses.insert(1, std::make_shared<HouseObjectOpen>());
    player.entrants.insert(1, std::make_shared<BoardObjectOpen>());
    player.worlds.push_back(std::make_shared<WorldObject>());
    player.ranking.push_back(std::make_shared<RankObject>());
    player.battleMode = BattleMode::kDuel;
    player.battleTarget = 9999;
    player.slotOpen = false;  // the city was left

    player.beginCharacter(player.slots[1]);
    EXPECT_EQ(player.character->id, 2);
    EXPECT_FALSE(player.adsOn);
    EXPECT_TRUE(player.heroes.empty());
    EXPECT_TRUE(player.store.empty());
    EXPECT_TRUE(player.warBag.empty());
    EXPECT_FALSE(player.warBagLoaded);
    EXPECT_TRUE(player.quests.empty());
    EXPECT_TRUE(player.houses.empty());
    EXPECT_TRUE(player.entrants.empty());
    EXPECT_TRUE(player.worlds.empty());
    EXPECT_TRUE(player.ranking.empty());
    EXPECT_EQ(player.battleMode, BattleMode::kDuel) << "battle values keep their last values";
    EXPECT_EQ(player.battleTarget, 9999);
    // The slots are what the switch chooses from, so they outlive it, unlike the lists of the
    // character that was left.
    EXPECT_EQ(player.slots.size(), 2u);

    player.adsOn = false;  // e.g. the no-ads package
    player.beginCharacter(player.slots[0]);
    EXPECT_TRUE(player.adsOn) << "set again from the top-up points at the next start";
}

TEST(PlayerClass, TextIdsOutsideTheTableGiveAnEmptyText) {
    PlayerClass player;
    player.texts = {{nullptr, "zero", "nul"}, {nullptr, "one", "mot"}};
    EXPECT_STREQ(player.getText(1), "one");
    EXPECT_STREQ(player.getOtherText(1), "mot");
    eng::LogCapture log;
    // Two rows make 0 and 1 the valid ids, so 2 is the first id past the end and -1 the first
    // below it.
    for (int id : {-1, 2, 1000000}) {
        EXPECT_STREQ(player.getText(id), "") << id;
        EXPECT_STREQ(player.getOtherText(id), "") << id;
    }
    EXPECT_TRUE(log.contains("outside the text table"));
}

TEST(CharObject, MedalTierIsClampedToOneToSixteen) {
    struct Case {
        int cups, tier;
    };
    // A tier spans 250 cups: 3749 / 250 is 14, plus 1 gives 15, and 3750 is the first count in 16.
    for (Case c : {Case{-500, 1}, Case{0, 1}, Case{249, 1}, Case{250, 2}, Case{3749, 15}, Case{3750, 16},
                   Case{100000, 16}}) {
        CharObject ch;
        ch.thecup = c.cups;
        EXPECT_EQ(ch.medalTier(), c.tier) << c.cups;
    }
}

}  // namespace
