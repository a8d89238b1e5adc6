// Making owned heroes and items: instance ids, starting stats and skills,
// levels, stacking, equipment lines, recipes, room checks and the
// item-received toasts of a first start.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "shell/rules/OwnedFactory.h"
#include "shell/model/PlayerClass.h"
#include "shell/RootFixture.h"
#include "widgets/DialogItemGet.h"

using rootfixture::designCentre;
using rootfixture::World;

namespace {

// The tests make owned heroes and items from catalog entries and check the resulting records,
// first on a bare model and then in the running game with its toasts. Most of a record comes from
// random draws, so a test queues numbers in the order the factory consumes them, or tries many
// seeds and checks bounds. New records are added to the model's heroes or store, and the returned
// pointers refer to them there. Skills and types are looked up in the model's catalogs, which must
// be filled before anything is made or counted.
std::shared_ptr<ItemObjectOpen> itemEntry(int id, int type, int lvmin = 1, int lvmax = 1) {
    auto e = std::make_shared<ItemObjectOpen>();
    e->id = id;
    e->type = type;
    e->lvmin = lvmin;
    e->lvmax = lvmax;
    return e;
}

// The id decides which hero type can draw the skill (21 to 30 for type 3) and the star which skill
// books can teach it.
void addSkill(PlayerClass& m, int id, int star) {
    auto s = std::make_shared<SkillObject>();
    s->id = id;
    s->star = star;
    m.skillCatalog.insert(id, s);
}

// A model with a few skills: ids 21, 22 (hero type 3), 31 (type 4), stars 1..2.
struct Model {
    PlayerClass m;
    eng::Random random{7};
    // Declared after m and random because it is built from both, and members are constructed in
    // declaration order. The fixed seed makes draws beyond the queued ones repeat from run to run.
    OwnedFactory owned{m, random};
    Model() {
        addSkill(m, 21, 1);
        addSkill(m, 22, 2);
        addSkill(m, 31, 2);
    }
    // Queued numbers are used one per draw before the generator is asked, so the calls must follow
    // the factory's own order of draws.
    void queue(double r, int times = 1) {
        for (int i = 0; i < times; ++i) random.queueUniform(r);
    }
};

TEST(NewHero, TypeThreeStarOneWithHalfDrawsGetsTheBaseStats) {
    Model t;
    HeroObjectOpen entry;
    entry.id = 9;
    entry.star = 1;
    entry.type = 3;
    // The instance id is drawn first, and 0.25 becomes 250000. Leaving this number out would shift
    // the later ones by one draw.
    t.queue(0.25);     // instance id
    // A step is the integer part of r times the stat's growth times the star. For star 1 and r =
    // 0.5, a growth of 3 gives 1.5, so 1 on top of 30 makes 31, and a growth of 20 gives 10 on top
    // of 250, so 260.
    t.queue(0.5, 5);   // the five stat steps
    // The pool for type 3 is 21, 22. The first 0.0 takes 21 out, so the second finds 22 at the
    // front.
    t.queue(0.0, 2);   // the two skills: first of the pool each time
    HeroObject* h = t.owned.newHero(entry);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->id, 9);
    EXPECT_EQ(h->idrd, 250000);
    // An owned hero starts at star 7, not at the entry's star of 1.
    EXPECT_EQ(h->star, 7);
    EXPECT_EQ(h->lv, 1);
    EXPECT_EQ(h->lc, 135);
    EXPECT_EQ((std::vector<int>{h->upc1, h->upc2, h->upc3, h->upc4, h->upc5, h->upc6, h->upc7, h->upc8}),
              (std::vector<int>{1, 31, 260, 16, 16, 10, 10, 20}));
    EXPECT_EQ((std::vector<int>{h->upc9, h->upc10, h->upc11, h->upc12, h->upc13, h->upc14}),
              (std::vector<int>{0, 50, 25, 25, 0, 0}));
    EXPECT_EQ(h->skstatic1, 21);
    EXPECT_EQ(h->skstatic2, 22) << "the first skill left the pool";
    EXPECT_EQ(h->skup1, 1);
    EXPECT_EQ(h->skup2, 1);
    EXPECT_EQ(h->status, 0);
    ASSERT_EQ(t.m.heroes.size(), 1u);
    // The returned pointer is the record held by the model, so it is valid as long as the model
    // keeps the hero.
    EXPECT_EQ(t.m.heroes[0].get(), h);
}

TEST(NewHero, ASingleSkillOfTheTypeLeavesTheSecondEmptyAndUnknownTypesGetNoStats) {
    Model t;
    HeroObjectOpen four;
    four.id = 4;
    four.star = 3;
    four.type = 4;
    // Nothing is queued here, so the power is checked by its bounds: 100 to 325 for star 3.
    HeroObject* h = t.owned.newHero(four);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->skstatic1, 31);
    // 31 is the single skill in the range of type 4. The first slot empties the pool, and drawing
    // from an empty pool gives 0.
    EXPECT_EQ(h->skstatic2, 0);
    EXPECT_GE(h->lc, 100);
    EXPECT_LE(h->lc, 100 + 75 * 3);

    HeroObjectOpen odd = four;
    odd.type = 9;
    HeroObject* o = t.owned.newHero(odd);
    ASSERT_NE(o, nullptr);
    // Type 9 has no row of base stats, so stats and power stay 0, while the 50 in upc10 is set
    // without regard to type.
    EXPECT_EQ(o->lc, 0);
    EXPECT_EQ(o->upc3, 0);
    EXPECT_EQ(o->upc10, 50);
}

TEST(NewHero, FiveClashingInstanceIdsMakeNoHero) {
    // Four clashes leave the fifth try to succeed with 0.5, giving 500000. With five clashes the
    // tries are used up before that number is reached, and the hero is not added.
    for (int clashes : {4, 5}) {
        Model t;
        auto owned = std::make_shared<HeroObject>();
        owned->idrd = 250000;
        t.m.heroes.push_back(owned);
        t.queue(0.25, clashes);
        t.queue(0.5);  // a free id, reached only within five checks
        HeroObjectOpen entry;
        entry.id = 1;
        entry.type = 1;
        entry.star = 1;
        HeroObject* h = t.owned.newHero(entry);
        if (clashes == 5) {
            EXPECT_EQ(h, nullptr);
            EXPECT_EQ(t.m.heroes.size(), 1u);
        } else {
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->idrd, 500000);
            EXPECT_EQ(t.m.heroes.size(), 2u);
        }
    }
}

TEST(RoomChecks, HeroesAgainstTheCap) {
    struct Case {
        int owned, needed;
        bool full;
    };
    // Full means that owned plus needed exceeds the cap: 23 + 1 makes exactly 24 and fits, while
    // 24 + 1 does not.
    for (Case c : {Case{24, 1, true}, Case{23, 1, false}, Case{15, 10, true}, Case{14, 10, false}, Case{0, 24, false}}) {
        Model t;
        for (int i = 0; i < c.owned; ++i) t.m.heroes.push_back(std::make_shared<HeroObject>());
        EXPECT_EQ(t.owned.checkCountHero(c.needed, 24), c.full) << c.owned << " owned, " << c.needed << " needed";
    }
}

TEST(RoomChecks, ItemGroupsCountRecordsWithUnitsThatAreNotWorn) {
    Model t;
    // An owned record carries just its id, so its group is found through the type of the catalog
    // entry with that id.
    t.m.itemCatalog.insert(1, itemEntry(1, 1));    // equipment
    t.m.itemCatalog.insert(13, itemEntry(13, 13)); // group 11..19
    t.m.itemCatalog.insert(21, itemEntry(21, 21)); // box
    auto add = [&t](int id, int count, int reserved, int status) {
        auto i = std::make_shared<ItemObject>();
        i->id = id;
        i->count = count;
        i->reserved = reserved;
        i->status = status;
        t.m.store.push_back(i);
    };
    // These 22 records and the one with reserved units make 23; the empty record adds nothing. One
    // more then reaches 24, which still fits.
    for (int i = 0; i < 22; ++i) add(13, 1, 0, 0);
    add(13, 0, 2, 0);  // units in a forge slot still count
    add(13, 0, 0, 0);  // an empty record does not
    for (int i = 0; i < 10; ++i) add(21, 5, 0, 0);
    EXPECT_FALSE(t.owned.checkCountItem(12, 1, 24)) << "23 records of the group";
    // The 24th record of the group. Asking with type 12 or 19 counts these type 13 records because
    // the three types share a group.
    add(13, 3, 0, 0);
    EXPECT_TRUE(t.owned.checkCountItem(12, 1, 24)) << "24 records, whatever the boxes";
    EXPECT_TRUE(t.owned.checkCountItem(19, 1, 24));
    // Boxes are counted by record and not by unit: ten records of 5 units count as 10, so 14 more
    // fit and 15 do not.
    EXPECT_FALSE(t.owned.checkCountItem(25, 14, 24)) << "10 boxes";
    EXPECT_TRUE(t.owned.checkCountItem(25, 15, 24));

    for (int i = 0; i < 23; ++i) add(1, 1, 0, 0);
    add(1, 1, 0, 1);  // worn
    EXPECT_FALSE(t.owned.checkCountItem(3, 1, 24)) << "the worn record does not count";
    // 23 unworn records plus 2 exceed 24. Had the worn one counted, the check above with 1 would
    // already have failed.
    EXPECT_TRUE(t.owned.checkCountItem(3, 2, 24));
    // With a count of 0 the answer depends on the request alone: 25 is over the cap, and for type
    // 10 below 24 is not, although 23 unworn equipment records exist.
    EXPECT_TRUE(t.owned.checkCountItem(0, 25, 24)) << "types outside every group count nothing";
    EXPECT_FALSE(t.owned.checkCountItem(10, 24, 24));
}

TEST(NewItem, ConsumablesStackUpToNinetyNineThenStartANewRecord) {
    Model t;
    auto potion = itemEntry(40, 13, 1, 3);
    // Level 2 gives upc1 = 50 * 2 = 100; the level 3 potion further down gets 150.
    ItemObject* first = t.owned.newItem(*potion, 2, 40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->upc1, 100);
    EXPECT_EQ(first->star, 2);
    EXPECT_EQ(t.owned.newItem(*potion, 2, 50), first);
    EXPECT_EQ(first->count, 90);
    // The limit is tested on the count before adding. 90 is still allowed, so the stack may end
    // above 99, here at 110.
    EXPECT_EQ(t.owned.newItem(*potion, 2, 20), first) << "90 is at most 99";
    EXPECT_EQ(first->count, 110);
    // The stack of 110 is past the limit, so these 5 units open a second record with its own
    // instance id.
    ItemObject* fourth = t.owned.newItem(*potion, 2, 5);
    ASSERT_NE(fourth, nullptr);
    EXPECT_NE(fourth, first);
    EXPECT_EQ(fourth->count, 5);
    // The same catalog entry at another level does not join the level 2 stacks, which makes the
    // third record.
    ItemObject* otherLevel = t.owned.newItem(*potion, 3, 1);
    EXPECT_NE(otherLevel, fourth);
    EXPECT_EQ(otherLevel->upc1, 150);
    EXPECT_EQ(t.m.store.size(), 3u);
    EXPECT_NE(first->idrd, fourth->idrd);
}

TEST(NewItem, SkillBooksStackOnlyWhenTheyTeachTheSameSkill) {
    Model t;
    auto book = itemEntry(50, 11);
    // The skill is drawn before the instance id, since it decides whether the book joins an
    // existing stack. The pool of star 2 skills is 22, 31, so 0.0 picks 22.
    t.queue(0.0);  // skill: first of the star-2 pool (22)
    ItemObject* a = t.owned.newItem(*book, 2, 1);
    t.queue(0.0);  // again 22: stacks
    EXPECT_EQ(t.owned.newItem(*book, 2, 1), a);
    // 0.9 times a pool of 2 is 1.8, position 1, which is skill 31.
    t.queue(0.9);  // 31: a record of its own
    ItemObject* b = t.owned.newItem(*book, 2, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->upc1, 22);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(b->upc1, 31);
    EXPECT_NE(a, b);
}

TEST(NewItem, EquipmentRecipesAndCardsNeverStack) {
    // Both calls use the same entry and level, the conditions under which potions would stack, and
    // still two records result.
    for (int type : {1, 5, 9, 18, 19}) {
        Model t;
        auto e = itemEntry(60 + type, type);
        ItemObject* a = t.owned.newItem(*e, 1, 1);
        ItemObject* b = t.owned.newItem(*e, 1, 1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b) << "type " << type;
        EXPECT_EQ(t.m.store.size(), 2u);
    }
}

TEST(NewItem, AnOpenLevelIsDrawnInTheRangeAndADrawOfOneFoldsToTheLowest) {
    struct Case {
        int lvmin, lvmax;
        double r;
        int level;
    };
    // The level is lvmin plus the integer part of r times the number of levels. For 1..5, 0.999
    // gives 4.995, so 1 + 4 = 5, while 1.0 gives 5, past the range, and folds to the lowest level
    // 1. For 2..4, 0.5 gives 1.5, so 2 + 1 = 3.
    for (Case c : {Case{3, 3, 0.7, 3}, Case{1, 5, 0.0, 1}, Case{1, 5, 0.999, 5}, Case{1, 5, 1.0, 1}, Case{2, 4, 0.5, 3}}) {
        Model t;
        auto e = itemEntry(70, 14, c.lvmin, c.lvmax);
        t.queue(c.r);
        // A level of 0 leaves the level open, so it is drawn between the entry's lvmin and lvmax
        // and not taken from the caller.
        ItemObject* item = t.owned.newItem(*e, 0, 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->lv, c.level) << c.lvmin << ".." << c.lvmax << " r " << c.r;
        EXPECT_EQ(item->star, std::min(c.level, 6));
        EXPECT_EQ(item->upc1, 50 * c.level);
    }
}

TEST(NewItem, EquipmentLinesStayWithinTheirBoundsByLevel) {
    std::set<int> powers1;
    std::set<int> extra5, extra6;
    // Chance decides which lines appear, so bounds are checked over many seeds and the values seen
    // are collected. The sets compared at the end also demand that each listed outcome really
    // occurs.
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Model t;
        // Replaces the model's fixed seed before the first draw; otherwise the 400 rounds would be
        // identical.
        t.random.seed(seed);
        auto ring = itemEntry(1, 1);
        ItemObject* one = t.owned.newItem(*ring, 1, 1);
        ASSERT_NE(one, nullptr);
        powers1.insert(one->lc);
        EXPECT_TRUE(one->lc == 30 || one->lc == 40);
        // Checked in both directions: power 40 needs the skill line, and a skill line needs power
        // 40.
        EXPECT_EQ(one->lc == 40, one->upc15 != 0) << "a skill line is what adds 10";
        EXPECT_LE(one->upc1, 15);
        EXPECT_LE(one->upc2, 15);
        EXPECT_LE(std::max({one->upc6, one->upc7, one->upc8}), 5);
        EXPECT_LE(one->upc9, 3);
        EXPECT_EQ(one->upc10 + one->upc11 + one->upc12 + one->upc13 + one->upc14, 0);
        EXPECT_EQ(one->star, 1);

        ItemObject* five = t.owned.newItem(*ring, 5, 1);
        EXPECT_NE(five->upc15, 0) << "level 5 always has a skill line";
        extra5.insert(five->upcvl15);
        EXPECT_LE(five->upc13, 1);
        EXPECT_LE(five->upc12, 25);

        ItemObject* six = t.owned.newItem(*ring, 6, 1);
        EXPECT_NE(six->upc15, 0);
        extra6.insert(six->upcvl15);
        EXPECT_LE(six->upc13, 2);
        EXPECT_LE(six->upc14, 2);
        // The bound grows with the level: 15 at level 1 and 15 * 6 = 90 at level 6.
        EXPECT_LE(six->upc1, 90);
        EXPECT_EQ(six->star, 6);
    }
    EXPECT_EQ(powers1, (std::set<int>{30, 40}));
    EXPECT_EQ(extra5, (std::set<int>{1, 2}));
    EXPECT_EQ(extra6, (std::set<int>{1, 2, 3, 4}));
}

TEST(NewItem, LevelSixEquipmentFromFixedDraws) {
    struct Case {
        double r;
        std::vector<int> lines;  // upc3 upc4 upc5 upc9 upc10 upc11 upc12 upc13 upc14
        int extra;
        int lc;
    };
    // One number serves both as chance and as size. A low r passes the chances but gives small
    // lines: 0.05 of 900 is 45 for upc3. A high r fails them and gives large ones: 0.99 of 900 is
    // 891. The powers add up to 210 and 90.
    const std::vector<Case> cases = {
        // every chance passes: both skill-level lines reach 2, the skill 4 extra levels
        {0.05, {45, 0, 0, 0, 3, 1, 1, 2, 2}, 4, 80 + 40 + 40 + 50},
        // no chance passes: only the skill line with one level
        {0.99, {891, 17, 17, 17, 59, 29, 29, 0, 0}, 1, 80 + 10},
    };
    for (const Case& c : cases) {
        Model t;
        auto armour = itemEntry(5, 5);
        // Queued apart from the rest so that the instance id does not depend on the case.
        t.queue(0.3);           // instance id
        t.queue(c.r, 20);       // every later draw
        ItemObject* item = t.owned.newItem(*armour, 6, 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ((std::vector<int>{item->upc3, item->upc4, item->upc5, item->upc9, item->upc10, item->upc11,
                                    item->upc12, item->upc13, item->upc14}),
                  c.lines)
            << "r " << c.r;
        EXPECT_EQ(item->upcvl15, c.extra);
        EXPECT_EQ(item->lc, c.lc);
        EXPECT_NE(item->upc15, 0);
    }
}

TEST(NewItem, RecipesAreFilledByTheirLevel) {
    struct Case {
        int lv;
        double r;
        std::vector<int> lines;  // upc1 .. upc8
    };
    // From level 1 to 5, upc1 falls from 10 to 6. At level 6 it depends on the draw: 0.5 gives 2,
    // while 0.1 and 1.0 give 5. The second line is 5 for the draws up to 0.5 and 6 from 0.7 on.
    // Level 7 has no recipe, so the lines stay 0, yet an item is still made.
    const std::vector<Case> cases = {
        {1, 0.5, {10, 5, 1, 3, 5, 12, 0, 0}},  {2, 0.9, {9, 6, 2, 8, 10, 12, 3, 6}},
        {3, 0.5, {8, 5, 1, 5, 10, 14, 0, 0}},  {4, 0.7, {7, 6, 1, 4, 7, 8, 13, 0}},
        {5, 0.1, {6, 5, 4, 6, 8, 9, 14, 0}},   {6, 0.5, {2, 5, 1, 2, 4, 6, 11, 12}},
        {6, 0.1, {5, 5, 1, 2, 4, 6, 11, 12}},  {6, 1.0, {5, 6, 1, 2, 4, 6, 11, 12}},
        {7, 0.5, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Model t;
        auto recipe = itemEntry(80, 18);
        t.queue(0.4);  // instance id
        // Two numbers follow the instance id, both with the same r, so a case need not say which
        // line used which.
        t.queue(c.r, 2);
        ItemObject* item = t.owned.newItem(*recipe, c.lv, 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ((std::vector<int>{item->upc1, item->upc2, item->upc3, item->upc4, item->upc5, item->upc6,
                                    item->upc7, item->upc8}),
                  c.lines)
            << "level " << c.lv << " r " << c.r;
        // Level 7 shows the cap: the star stops at 6.
        EXPECT_EQ(item->star, std::min(c.lv, 6));
    }
}

TEST(NewItem, FiveClashingInstanceIdsChangeNothing) {
    Model t;
    auto held = std::make_shared<ItemObject>();
    held->idrd = 250000;
    t.m.store.push_back(held);
    auto e = itemEntry(90, 2);
    // The five tries all hit the held 250000. The call must then return null and leave the store
    // with just the held record.
    t.queue(0.25, 5);
    EXPECT_EQ(t.owned.newItem(*e, 1, 1), nullptr);
    EXPECT_EQ(t.m.store.size(), 1u);
}

// The first start of a character as the slot scene makes it: the first hero
// and the eight starting stacks, with their toasts.
struct StartCase {
    int width, height;
};

class FirstStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FirstStart, OneHeroAndEightStacksWithTheirToasts) {
    World w(GetParam().width, GetParam().height);
    GameControl& root = w.launchAndLoad();
    eng::Harness& h = w.harness();
    PlayerClass& m = root.model();
    // Has to come first: it sets up the character whose hero1 names the catalog entry read next.
    m.beginCharacter(m.slots[0]);

    HeroObjectOpen* entry = m.heroCatalog.find(m.character->hero1);
    ASSERT_NE(entry, nullptr);
    HeroObject* hero = root.newHero(entry);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(m.heroes.size(), 1u);
    EXPECT_GE(hero->idrd, 1);
    EXPECT_EQ(hero->star, 7);
    EXPECT_EQ(hero->lv, 1);
    const int g = entry->star;
    ASSERT_GE(entry->type, 1);
    ASSERT_LE(entry->type, 5);
    // One row per hero type and one column per stat from upc1 to upc5; kGrowth is the most a stat
    // gains per star. For type 3 and star 1, upc3 lies between 250 and 270.
    static const int kBase[5][5] = {{20, 0, 500, 25, 25}, {15, 5, 150, 10, 10}, {0, 30, 250, 15, 15},
                                    {10, 20, 400, 15, 15}, {15, 15, 350, 20, 20}};
    static const int kGrowth[5] = {3, 3, 20, 2, 2};
    const int stats[5] = {hero->upc1, hero->upc2, hero->upc3, hero->upc4, hero->upc5};
    for (int k = 0; k < 5; ++k) {
        EXPECT_GE(stats[k], kBase[entry->type - 1][k]) << "stat " << k + 1;
        EXPECT_LE(stats[k], kBase[entry->type - 1][k] + kGrowth[k] * g) << "stat " << k + 1;
    }
    EXPECT_GE(hero->lc, 100);
    EXPECT_LE(hero->lc, 100 + 75 * g);
    EXPECT_NE(hero->skstatic1, 0);
    EXPECT_NE(hero->skstatic2, 0);
    EXPECT_NE(hero->skstatic1, hero->skstatic2);
    for (int s : {hero->skstatic1, hero->skstatic2}) {
        // Type 3, for example, allows skills 21 to 30. The first test for exclusive bounds matches
        // a range that starts at 10 * (type - 1) + 1.
        EXPECT_GT(s, 10 * (entry->type - 1));
        EXPECT_LE(s, 10 * entry->type);
    }

    const std::vector<std::pair<int, int>> stacks = {{18, 3}, {28, 1}, {24, 5}, {19, 2},
                                                     {20, 5}, {21, 5}, {22, 5}, {23, 5}};
    for (size_t i = 0; i < stacks.size(); ++i) {
        ItemObjectOpen* item = m.itemCatalog.find(stacks[i].first);
        ASSERT_NE(item, nullptr) << stacks[i].first;
        // The last two arguments are the toast's place in the row, counted from 1, and the length
        // of the row; together they set its position and its delay.
        ItemObject* record = root.newItem(item, 1, stacks[i].second, static_cast<int>(i) + 1, 8);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->count, stacks[i].second);
    }
    EXPECT_EQ(m.store.size(), 8u);

    std::vector<DialogItemGet*> toasts;
    // The toasts carry no tag and stand among the root's other children, so they are found by
    // their class, in the order they were added.
    for (const auto& child : root.children())
        if (auto* t = dynamic_cast<DialogItemGet*>(child.get())) toasts.push_back(t);
    ASSERT_EQ(toasts.size(), 8u);
    for (size_t i = 0; i < toasts.size(); ++i) {
        EXPECT_EQ(toasts[i]->zOrder(), GameControl::kItemToastZ);
        EXPECT_EQ(toasts[i]->tag(), eng::Node::kNoTag);
        eng::Vec2 c = designCentre(h, toasts[i]);
        // The row is centred on 400 with 64 between toasts: eight of them reach 3.5 * 64 = 224 to
        // the left, so the first stands at 176.
        EXPECT_NEAR(c.x, 176 + 64 * static_cast<float>(i), 0.01) << "toast " << i + 1;
        EXPECT_NEAR(c.y, 350, 0.01);
        EXPECT_NEAR(h.info(toasts[i]).worldBox.size.width, 60, 0.01) << "60 design units wide at any window size";
    }
    auto* count = dynamic_cast<eng::Label*>(toasts[0]->children().back().get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "+3");
    // The label is shown at half scale, so its drawn width is half the content width, and half of
    // that again leads from its centre to its right edge.
    EXPECT_NEAR(count->position().x + count->contentSize().width * 0.5f / 2, 53, 0.01) << "right edge at 53";

    // Just before its flight ends the first toast is near the upper-left corner.
    h.advance(1.34);
    eng::Vec2 flying = designCentre(h, toasts[0]);
    EXPECT_LT(flying.x, 40);
    EXPECT_GT(flying.y, 440);
    EXPECT_LT(flying.y, 460);
    h.advance(0.03);  // 1.37 s: the first has gone, the others are there
    auto countToasts = [&root] {
        int n = 0;
        for (const auto& child : root.children()) n += dynamic_cast<DialogItemGet*>(child.get()) != nullptr;
        return n;
    };
    EXPECT_EQ(countToasts(), 7);
    // The seventh toast leaves at 1 + 0.15 * 6 + 0.35 = 2.25 s, so at this point only the eighth
    // is left.
    h.advance(1.0);  // 2.37 s: the last leaves at 1 + 0.15·7 + 0.35 = 2.4 s
    EXPECT_EQ(countToasts(), 1);
    h.advance(0.05);
    EXPECT_EQ(countToasts(), 0);
}

// The second window is twice the first in both directions. The expected positions and widths are
// in design units, so they must hold for both.
INSTANTIATE_TEST_SUITE_P(Windows, FirstStart, ::testing::Values(StartCase{800, 480}, StartCase{1600, 960}));

TEST(ItemToast, AStackedItemShowsTheUnitsJustAdded) {
    World w;
    GameControl& root = w.launchAndLoad();
    PlayerClass& m = root.model();
    m.beginCharacter(m.slots[0]);
    // Added to the loaded catalog under its own id; type 13 is one of the types that stack.
    m.itemCatalog.insert(940, itemEntry(940, 13));
    root.newItem(m.itemCatalog.find(940), 2, 40, 1, 1);
    // Lets the toast of the first 40 units finish and leave, so that the search below finds the
    // new toast and not the old one.
    w.harness().advance(2.0);
    ItemObject* stack = root.newItem(m.itemCatalog.find(940), 2, 7, 1, 1);
    ASSERT_NE(stack, nullptr);
    // The record holds the sum, 40 + 7, while the toast must show just the 7 units of this call.
    EXPECT_EQ(stack->count, 47);
    DialogItemGet* toast = nullptr;
    for (const auto& child : root.children())
        if (auto* t = dynamic_cast<DialogItemGet*>(child.get())) toast = t;
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->frameName(), "mvitem2.png");
    auto* count = dynamic_cast<eng::Label*>(toast->children().back().get());
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "+7");
    EXPECT_NEAR(rootfixture::designCentre(w.harness(), toast).x, 400, 0.01) << "a single toast stands at 400";
}

}  // namespace
