// The rules of hero growth on the game's own catalogs: experience, stars
// and skill levels up to their caps, learning from a book, wearing and
// taking off, the refund of a release, the placed hero's share of the
// character's combat power, and every refusal leaving everything as it was.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>

#include "heroes/HeroGrowth.h"
#include "heroes/HeroesWorld.h"
#include "heroes/StarGrowthTable.h"
#include "shell/rules/TypeGrowthTable.h"

namespace {

using citytest::Character;
using citytest::World;

// A world with an open character of a level, its city as the growth's services.
struct Grow {
    // The growth is built last because it needs the model and the open city, hence the optional.
    // Members are destroyed in reverse order, so the growth goes before the world it was built
    // from.
    explicit Grow(int characterLevel = 10, int characterPower = 1000) {
        Character ch;
        ch.lv = characterLevel;
        ch.power = characterPower;
        c = w.open(ch);
        EXPECT_NE(c, nullptr);
        growth.emplace(w.model(), *c);
    }
    PlayerClass& m() { return w.model(); }
    int characterPower() { return m().character->lc; }
    size_t stacks() { return m().store.size(); }
    World w;
    city* c = nullptr;
    std::optional<HeroGrowth> growth;
};

// Everything the growth may touch, to show that a refusal touched nothing.
struct Snapshot {
    // Copies the records themselves, not the pointers to them, so later changes in the model do
    // not reach the snapshot.
    explicit Snapshot(PlayerClass& m) : character(*m.character) {
        for (const auto& h : m.heroes) heroes.push_back(*h);
        for (const auto& i : m.store) store.push_back(*i);
    }
    // Compares member by member, and the vectors by length and order too, so a lost, added or
    // moved stack counts as a change just as an altered field does.
    bool operator==(const Snapshot&) const = default;
    CharObject character;
    std::vector<HeroObject> heroes;
    std::vector<ItemObject> store;
};

// Each level has its own need: 260 from level 1, 380 from level 2, 560 from level 3, 2900 from
// level 9. Two units of 150 give 300, which pays 260 and leaves 40. At the character's level the
// climb ends, but the surplus stays on the hero: 3000 - 2900 leaves 100.
TEST(HeroGrowth, ExperienceLevelsTheHeroUpToTheCharactersLevel) {
    NEED_ASSETS();
    struct Case {
        const char* name;
        int heroLevel, exp, characterLevel, units, value;
        int level, left;
    } cases[] = {
        {"two items of 150 from level 1", 1, 0, 10, 2, 150, 2, 40},
        {"exactly the need", 1, 0, 10, 1, 260, 2, 0},
        {"one level below the cap, far more than needed", 9, 0, 10, 10, 300, 10, 3000 - 2900},
        {"several levels in one go", 1, 0, 10, 1, 260 + 380 + 560, 4, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Grow g(k.characterLevel, 1000);
        HeroObject* hero = herotest::ownHero(g.w, 1, k.heroLevel, 5);  // type 1, placed
        hero->exp = k.exp;
        // One unit more than is fed, so the stack outlives the feed and its count of 1 shows that
        // exactly k.units were taken.
        ItemObject* potions = herotest::stack(g.w, 12, 3, k.units + 1);
        // upc1 of an experience item is what one unit is worth.
        potions->upc1 = k.value;
        const HeroObject before = *hero;
        const HeroGrowth::Result r = g.growth->feedExp(*hero, *potions, k.units);
        ASSERT_TRUE(r.done);
        const int gained = k.level - k.heroLevel;
        EXPECT_EQ(r.steps, gained);
        EXPECT_EQ(hero->lv, k.level);
        EXPECT_EQ(hero->exp, k.left);
        // Each level gained is worth 50 power, so three levels in one go must add 150, not 50.
        EXPECT_EQ(hero->lc, before.lc + 50 * gained);
        EXPECT_EQ(g.characterPower(), 1000 + 50 * gained) << "a placed hero's power is the character's";
        EXPECT_TRUE(r.characterPower);
        // A hero of type 1 gains 25 of upc3 and nothing of upc2 per level. The growth row has to
        // be added once for each level, not once for each feed.
        EXPECT_EQ(hero->upc3, before.upc3 + 25 * gained);
        EXPECT_EQ(hero->upc2, before.upc2);
        EXPECT_EQ(potions->count, 1);
    }
}

// Two heroes cover the refusals: capped has reached the character's level and all seven stars,
// fresh is new, with its skill already as high as its own level of 1.
TEST(HeroGrowth, ARefusedFeedChangesNothingAndUsesUpNothing) {
    NEED_ASSETS();
    Grow g(10);
    HeroObject* capped = herotest::ownHero(g.w, 1, 10, 5);
    capped->upstar = 7;
    HeroObject* fresh = herotest::ownHero(g.w, 2, 1);
    ItemObject* potions = herotest::stack(g.w, 12, 1, 3);
    ItemObject* crystals = herotest::stack(g.w, 14, 1, 3);
    ItemObject* scrolls = herotest::stack(g.w, 13, 1, 3);
    // Taken after all the setup, since every stack and hero made later would count as a
    // difference.
    const Snapshot before(g.m());
    struct Case {
        const char* name;
        // The calls are held back as functions, so none runs before the snapshot is taken and each
        // can be checked on its own.
        std::function<HeroGrowth::Result()> run;
    } cases[] = {
        {"a hero at the character's level", [&] { return g.growth->feedExp(*capped, *potions, 1); }},
        {"more units than the stack has", [&] { return g.growth->feedExp(*fresh, *potions, 4); }},
        {"no units", [&] { return g.growth->feedExp(*fresh, *potions, 0); }},
        {"star crystals as hero experience", [&] { return g.growth->feedExp(*fresh, *crystals, 1); }},
        {"a hero with all its stars", [&] { return g.growth->feedStar(*capped, *crystals, 1); }},
        {"a skill at the hero's level", [&] { return g.growth->feedSkill(*fresh, 1, *scrolls, 1); }},
        {"an empty skill slot", [&] { return g.growth->feedSkill(*capped, 3, *scrolls, 1); }},
        {"no such skill slot", [&] { return g.growth->feedSkill(*capped, 7, *scrolls, 1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_FALSE(k.run().done);
        // All rows share the one snapshot, so a row that did change something makes the rows after
        // it fail as well. Look at the first failure.
        EXPECT_TRUE(Snapshot(g.m()) == before);
    }
}

TEST(HeroGrowth, StarExperienceRaisesEachStarWithItsRowAndKeepsTheRestAtTheTop) {
    NEED_ASSETS();
    Grow g;
    // Counted before the crystals are added, so a return to this number at the end proves that
    // their stack was removed.
    const size_t start = g.stacks();
    HeroObject* hero = herotest::ownHero(g.w, 11, 1);  // type 1, not placed
    const HeroObject before = *hero;
    ItemObject* crystals = herotest::stack(g.w, 14, 1, 2);
    // One unit worth 5600: 2000 pays the first star, 2600 the second, and the last 1000 is kept
    // towards the third, which needs 3800.
    crystals->upc1 = 2000 + 2600 + 1000;  // two stars and a part of the third
    HeroGrowth::Result r = g.growth->feedStar(*hero, *crystals, 1);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.steps, 2);
    EXPECT_EQ(hero->upstar, 2);
    EXPECT_EQ(hero->upstarexp, 1000);
    // For type 1 the first star raises upc3 and the second upc4. A feed that used one star's row
    // twice would fail one of these two lines.
    EXPECT_EQ(hero->upc3, before.upc3 + StarGrowthTable::cell(1, 1).amount);
    EXPECT_EQ(hero->upc4, before.upc4 + StarGrowthTable::cell(1, 2).amount);
    EXPECT_EQ(hero->lc, before.lc + 140);
    EXPECT_FALSE(r.characterPower);
    EXPECT_EQ(g.characterPower(), 1000) << "an unplaced hero's power is not the character's";

    // Far more than the last five stars need: seven stars, the rest kept.
    crystals->upc1 = 100000;
    // This feeds the last unit, so the stack leaves the store. The crystals pointer must not be
    // read after this call.
    r = g.growth->feedStar(*hero, *crystals, 1);
    EXPECT_EQ(r.steps, 5);
    EXPECT_EQ(hero->upstar, 7);
    // The 1000 left from the first feed counts: 101000 less 43000 for the last five stars leaves
    // 58000. Unlike a hero at its level cap, which is refused further feeding, this surplus came
    // in with a feed that still gained stars.
    EXPECT_EQ(hero->upstarexp, 1000 + 100000 - (3800 + 5600 + 8000 + 11000 + 14600));
    // Totals over all seven stars of type 1, not just the last five, because before was copied
    // ahead of the first feed.
    EXPECT_EQ(hero->upc3, before.upc3 + 900);
    EXPECT_EQ(hero->upc4, before.upc4 + 25);
    EXPECT_EQ(hero->upc5, before.upc5 + 25);
    EXPECT_EQ(g.stacks(), start) << "the used-up stack went";
}

// Slots 1 and 2 are the innate skills. The test puts an attack skill in slot 2 and a support skill
// in slot 1, so the result does not depend on which skills the catalog gives this hero.
TEST(HeroGrowth, SkillExperienceStopsAtTheHerosLevel) {
    NEED_ASSETS();
    Grow g;
    HeroObject* hero = herotest::ownHero(g.w, 3, 3, 2);
    const SkillObject* attack = herotest::skillOfType(g.w, 1);
    ASSERT_NE(attack, nullptr);
    hero->skstatic2 = attack->id;
    const SkillObject* support = herotest::skillOfType(g.w, 2);
    ASSERT_NE(support, nullptr);
    hero->skstatic1 = support->id;
    ItemObject* scrolls = herotest::stack(g.w, 13, 1, 5);
    scrolls->upc1 = 100000;
    const int power = hero->lc;
    const HeroGrowth::Result r = g.growth->feedSkill(*hero, 2, *scrolls, 1);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.steps, 2);
    EXPECT_EQ(hero->skup2, 3);
    // Levels 1 to 2 and 2 to 3 cost 260 and 380, the same needs as hero levels. The skill then
    // stands at the hero's level 3 and the remaining 99360 is kept.
    EXPECT_EQ(hero->skupexp2, 100000 - 260 - 380);
    // The skill's two levels add 40 power to the hero, and the same 40 to the character because
    // this hero is placed.
    EXPECT_EQ(hero->lc, power + 40);
    EXPECT_EQ(g.characterPower(), 1000 + 40);
    EXPECT_EQ(scrolls->count, 4);
    EXPECT_FALSE(g.growth->feedSkill(*hero, 1, *scrolls, 1).done) << "a support skill takes no experience";
    EXPECT_EQ(scrolls->count, 4);
}

// Slots 3 to 6 are the learnable ones and map to skdynamic1 to skdynamic4, so slot 4 fills
// skdynamic2. Slots 1 and 2 are innate and slot 7 does not exist.
TEST(HeroGrowth, ABookTeachesAnEmptyLearnableSlotWithTheWornItemsBonusForItsSkill) {
    NEED_ASSETS();
    Grow g;
    const size_t start = g.stacks();
    HeroObject* hero = herotest::ownHero(g.w, 1, 5, 4);
    ItemObject* book = herotest::stack(g.w, 11, 2, 2);
    const SkillObject* skill = g.m().skillCatalog.items().front().get();
    book->upc1 = skill->id;
    // Two worn items carry the book's skill with 2 and 3 bonus levels; the hero's dynamic bonus is 4.
    for (int type : {1, 2}) {
        ItemObject* worn = herotest::stack(g.w, type, 1, 1);
        worn->upc15 = skill->id;
        worn->upcvl15 = type + 1;
        // The items are marked as worn by hand: status, owner and the hero's slot must agree.
        // Going through equip would also have changed the hero's stats and bonus levels.
        worn->status = 1;
        worn->hoid = hero->idrd;
        *HeroGrowth::equipSlot(*hero, type) = worn->idrd;
    }
    hero->upc14 = 4;
    const int power = hero->lc;

    const Snapshot before(g.m());
    for (int slot : {1, 2, 7}) EXPECT_FALSE(g.growth->learnSkill(*hero, slot, *book).done) << slot;
    hero->skdynamic1 = 9999;  // a skill the catalog lacks: the slot counts as empty
    hero->skdynamic3 = skill->id;
    EXPECT_FALSE(g.growth->learnSkill(*hero, 5, *book).done) << "a filled slot";
    // Both slots are emptied again before the comparison, because the test wrote to them after the
    // snapshot was taken.
    hero->skdynamic3 = 0;
    hero->skdynamic1 = 0;
    EXPECT_TRUE(Snapshot(g.m()) == before);
    book->upc1 = 9999;
    // The book itself was just changed by the test, so this refusal needs a snapshot of its own.
    const Snapshot strangeBook(g.m());
    EXPECT_FALSE(g.growth->learnSkill(*hero, 4, *book).done) << "a book of no catalog skill";
    EXPECT_TRUE(Snapshot(g.m()) == strangeBook);
    book->upc1 = skill->id;

    const HeroGrowth::Result r = g.growth->learnSkill(*hero, 4, *book);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(hero->skdynamic2, skill->id);
    EXPECT_EQ(hero->skupd2, 1);
    EXPECT_EQ(hero->skupdexp2, 0);
    // The bonus for the new skill is gathered at the moment of learning: 4 from the hero's dynamic
    // bonus, 2 and 3 from the two worn items, 9 in all.
    EXPECT_EQ(hero->skupd2_equip, 9);
    EXPECT_EQ(book->count, 1);
    EXPECT_EQ(hero->lc, power + skill->lc);
    EXPECT_EQ(g.characterPower(), 1000 + skill->lc);

    hero->skdynamic4 = 9999;
    // The same skill already sits in slot 4, so a skill may fill two slots. This uses the last
    // copy, and book must not be read afterwards.
    EXPECT_TRUE(g.growth->learnSkill(*hero, 6, *book).done) << "over a skill the catalog lacks";
    EXPECT_EQ(hero->skdynamic4, skill->id);
    EXPECT_EQ(g.stacks(), start + 2) << "the last book went; the two worn items stay in the store";
}

// The first innate and the first learnable slot hold the same skill here, so the sword's bonus of
// 3 levels for that skill has to reach both.
TEST(HeroGrowth, WearingAddsTheItemsStatsAndSkillLevelsAndTakingOffTakesThemAway) {
    NEED_ASSETS();
    Grow g;
    HeroObject* hero = herotest::ownHero(g.w, 1, 5, 5);
    hero->skdynamic1 = hero->skstatic1;
    ItemObject* sword = herotest::stack(g.w, 1, 3, 1);
    sword->upc1 = 30;
    // A stat counts with its upgrade part: 30 + 5 gives the hero 35.
    sword->upcup1 = 5;
    sword->upc9 = 4;
    // upc13 gives levels to the innate skills, upc14 to the learnable ones, and both come on top
    // of the bonus for the one skill named in upc15.
    sword->upc13 = 2;
    sword->upc14 = 1;
    sword->upc15 = hero->skstatic1;
    sword->upcvl15 = 3;
    sword->lc = 40;
    // Copied after the skill slot is set up, so the whole record can be compared again once the
    // items are off.
    const HeroObject before = *hero;
    bool power = false;
    EXPECT_EQ(g.growth->equip(*hero, *sword, &power), HeroGrowth::Equip::Worn);
    EXPECT_TRUE(power);
    EXPECT_EQ(hero->it1, sword->idrd);
    EXPECT_EQ(sword->hoid, hero->idrd);
    EXPECT_EQ(sword->status, 1);
    EXPECT_EQ(hero->upc1, before.upc1 + 35);
    EXPECT_EQ(hero->upc9, before.upc9 + 4);
    EXPECT_EQ(hero->upc13, before.upc13 + 2);
    EXPECT_EQ(hero->skup1_equip, before.skup1_equip + 2 + 3) << "static levels and its own skill's levels";
    EXPECT_EQ(hero->skup2_equip, before.skup2_equip + 2);
    EXPECT_EQ(hero->skupd1_equip, before.skupd1_equip + 1 + 3) << "dynamic levels and its own skill's levels";
    EXPECT_EQ(hero->skupd2_equip, 0) << "an empty learnable slot gets nothing";
    EXPECT_EQ(hero->lc, before.lc + 40);
    EXPECT_EQ(g.characterPower(), 1000 + 40);

    // A second sword takes the first one's place; the first goes back to the store unworn.
    ItemObject* blade = herotest::stack(g.w, 7, 1, 1);
    blade->upc1 = 10;
    // A swap must first take back all that the sword gave: upc1 ends at 10 above the start, not at
    // 45. The power flag may be left out.
    EXPECT_EQ(g.growth->equip(*hero, *blade), HeroGrowth::Equip::Worn);
    EXPECT_EQ(hero->it1, blade->idrd);
    EXPECT_EQ(sword->status, 0);
    EXPECT_EQ(sword->hoid, 0);
    EXPECT_EQ(hero->upc1, before.upc1 + 10);
    EXPECT_EQ(hero->skup1_equip, before.skup1_equip);

    // The same call on an item the hero already wears takes it off, so equip works as a switch.
    EXPECT_EQ(g.growth->equip(*hero, *blade), HeroGrowth::Equip::TakenOff);
    HeroObject bare = before;
    // Comparing the whole record also covers the item slot, which must be empty again.
    EXPECT_EQ(*hero, bare) << "taking off gives back exactly what wearing gave";
    EXPECT_EQ(g.characterPower(), 1000);
}

TEST(HeroGrowth, ATakeOffWithAFullGroupAnItemOfAnotherHeroAndItemTypeSevenAreRefused) {
    NEED_ASSETS();
    Grow g;
    HeroObject* hero = herotest::ownHero(g.w, 1, 5, 5);
    HeroObject* other = herotest::ownHero(g.w, 2, 5, 0);
    ItemObject* ring = herotest::stack(g.w, 2, 1, 1);
    ring->upc6 = 8;
    ASSERT_EQ(g.growth->equip(*hero, *ring), HeroGrowth::Equip::Worn);
    // 24 free equipment stacks fill the group.
    for (int i = 0; i < 24; ++i) herotest::stack(g.w, 4, 1, 1);
    // A copy of a real catalog entry with a new id and type 7, put into the catalog so that a
    // stack of it can be made.
    ItemObjectOpen seventh = *g.m().itemCatalog.find(1);
    seventh.id = 777;
    seventh.type = 7;
    g.m().itemCatalog.insert(777, std::make_shared<ItemObjectOpen>(seventh));
    ItemObject* charm = herotest::stack(g.w, 777, 1, 1);
    ItemObject* amulet = herotest::stack(g.w, 3, 1, 1);
    amulet->status = 1;  // a damaged record: worn, yet by nobody
    const Snapshot before(g.m());
    // A worn ring takes no room in the store, but a ring taken off would, and the group is full.
    // The hero must then keep the ring and its stats.
    EXPECT_EQ(g.growth->equip(*hero, *ring), HeroGrowth::Equip::NoRoom);
    EXPECT_EQ(g.growth->equip(*other, *ring), HeroGrowth::Equip::Refused) << "worn by another hero";
    EXPECT_EQ(g.growth->equip(*hero, *charm), HeroGrowth::Equip::Refused) << "item type 7 has no slot";
    EXPECT_EQ(g.growth->equip(*hero, *amulet), HeroGrowth::Equip::Refused);
    EXPECT_TRUE(Snapshot(g.m()) == before);
}

// The counts stand for hero levels, skill levels and stars, in that order. Parts of a unit are
// dropped, 19360 / 300 giving 64, and each count is then held between 1 and 100.
TEST(HeroGrowth, TheRefundCountsTheLevelsTheSkillLevelsAndTheStarsInUnitsOf300) {
    NEED_ASSETS();
    Grow g;
    struct Case {
        int lv, upstar, skillLevels;
        std::array<int, 3> counts;
    } cases[] = {
        {1, 0, 2, {1, 1, 1}},        // a new hero: at least one of each
        {10, 4, 12, {39, 64, 40}},   // 11700, 19360 and 12000 experience
        {10, 6, 2, {39, 1, 100}},    // 6 stars: 27600 / 300 is more than 100
        {200, 7, 200, {100, 100, 100}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lv);
        // A bare record that no one owns is enough, as the refund is worked out from the hero's
        // own fields.
        HeroObject h;
        h.lv = k.lv;
        h.upstar = k.upstar;
        // The skill levels are split between an innate and a learnable slot, 12 becoming 6 and 6,
        // so a refund that left out either kind would come out too low.
        h.skup1 = k.skillLevels - k.skillLevels / 2;
        h.skupd3 = k.skillLevels / 2;
        const HeroGrowth::Refund r = g.growth->refundOf(h);
        EXPECT_EQ((std::array<int, 3>{r.counts[0], r.counts[1], r.counts[2]}), k.counts);
    }
}

TEST(HeroGrowth, AReleaseNeedsMoreThanFiveHeroesNoWornItemAndNoPlace) {
    NEED_ASSETS();
    Grow g;
    HeroObject* hero = herotest::ownHero(g.w, 1, 10);
    // Four more make five with the hero above, the largest number at which a release is still
    // refused.
    for (int i = 0; i < 4; ++i) herotest::ownHero(g.w, 2 + i, 1);
    EXPECT_EQ(g.growth->releaseRefusal(*hero), 182) << "five heroes";
    herotest::ownHero(g.w, 6, 1);
    // Zero means that nothing stands in the way; other values tell the reasons apart.
    EXPECT_EQ(g.growth->releaseRefusal(*hero), 0);
    hero->status = 2;
    // Any number other than zero marks the slot as filled; no item 123 has to exist. The hero is
    // placed as well, so this shows which reason is reported first.
    hero->it5 = 123;
    EXPECT_EQ(g.growth->releaseRefusal(*hero), 183) << "a worn item comes first";
    hero->it5 = 0;
    EXPECT_EQ(g.growth->releaseRefusal(*hero), 184);
    const Snapshot before(g.m());
    // The hero is still placed here. release has to refuse by itself, even when the caller did not
    // ask for the reason beforehand.
    EXPECT_FALSE(g.growth->release(*hero));
    EXPECT_TRUE(Snapshot(g.m()) == before);
}

}  // namespace
