// The item actions of the item popup: opening a box, selling units and
// merging four into one, on the store in place.

#include <gtest/gtest.h>

#include "items/ItemProcess.h"
#include "items/ItemsWorld.h"
#include "widgets/ItemLists.h"

using itemstest::World;

namespace {

// For the odd box the id and the type differ: id 40 is listed with type 31, a type for which
// opening has no contents.
constexpr int kStone = 15, kStoneBox = 26, kGearBox = 21, kPotionBox = 23, kOddBox = 40, kSword = 1, kArmour = 4;
constexpr int kPotion = 12, kPiece = 16;

// The member order matters: process takes the world's random stream in its initializer, so w must
// be declared, and thus built, first. Draws queued on the world are the ones the process uses.
struct Fixture {
    World w;
    ItemProcess process{w.random()};
    Fixture() {
        // The columns are id, type, lowest level, highest level, sale price and whether merging is
        // allowed. The level range matters for boxes without a level of their own, the price for
        // sales.
        w.catalog({{kSword, 1, 1, 10, 30},
                   {kArmour, 4, 2, 8, 30},
                   {kPotion, 12, 1, 6, 3},
                   {kStone, 15, 1, 10, 3, true},
                   {kPiece, 16, 1, 14, 3, true},
                   {kGearBox, 21, 1, 6, 3},
                   {kPotionBox, 23, 1, 1, 3},
                   {kStoneBox, 26, 1, 6, 3},
                   {kOddBox, 31, 1, 1, 3}});
        // The starting gold makes sale results easy to read: one stone sold gives 103, two give
        // 106.
        w.model().character->gold = 100;
        process.setDelegate(&w.host());
        process.setPlayer(&w.model());
    }
    // Fills the materials group (11..19) up to 24 stacks, counting what is there.
    void fillMaterials() {
        // Stacks already in the group count towards the 24, so a test that placed one stone stack
        // gets 23 pieces added. Boxes have types above 19 and are left out.
        int have = 0;
        for (const auto& it : w.model().store)
            if (const auto* e = w.model().itemCatalog.find(it->id); e && e->type >= 11 && e->type <= 19) ++have;
        // Pieces are used as filler because they share the group with stones but cannot serve as a
        // stack for a stone to join.
        for (int i = have; i < 24; ++i) w.stack(kPiece, 1, 1 + i % 14);
    }
    // T197 is the message for a full bag; each match adds one, so a message shown twice would be
    // noticed.
    int messages197() const {
        int n = 0;
        for (const auto& r : w.host().of("message")) n += r.text == "T197";
        return n;
    }
};

// Gives the first match in store order, or null. The store owns the item, so the pointer is good
// until that stack is erased.
ItemObject* findStack(World& w, int id, int lv) {
    for (const auto& it : w.model().store)
        if (it->id == id && it->lv == lv) return it.get();
    return nullptr;
}

}  // namespace

TEST(ItemProcess, AStoneBoxGivesOneToFourStonesOfItsLevelThatJoinTheirStack) {
    // u of the count draw → stones given: 1 + int(4u).
    for (auto [u, given] : {std::pair{0.0, 1}, {0.3, 2}, {0.6, 3}, {0.99, 4}}) {
        Fixture f;
        ItemObject* stones = f.w.stack(kStone, 3, 2);
        stones->upc1 = 100;  // a level-2 stone is worth 50 × 2
        ItemObject* box = f.w.stack(kStoneBox, 2, 2);
        // The uniform draw sets the count and the integer picks among the candidates. With u =
        // 0.6, 4 × 0.6 = 2.4 truncates to 2, giving 3 stones and a stack of 6.
        f.w.random().queueUniform(u);
        f.w.random().queueInt(0);
        ASSERT_TRUE(f.process.receiveItemIdentity(box)) << u;
        EXPECT_EQ(stones->count, 3 + given) << u;
        EXPECT_EQ(box->count, 1) << u;
        // Still two records, the stones and the box: what was given joined the level-2 stack.
        EXPECT_EQ(f.w.model().store.size(), 2u) << "no new record for " << u;
    }
}

TEST(ItemProcess, OpeningTheLastBoxErasesItAfterGivingTheItem) {
    Fixture f;
    ItemObject* box = f.w.stack(kPotionBox, 1, 1);
    f.w.random().queueUniform(0.0);  // one potion
    f.w.random().queueInt(7);        // the only candidate
    f.w.random().queueUniform(0.5);  // level 1 + int(0.5 × 6) = 4
    ASSERT_TRUE(f.process.receiveItemIdentity(box));
    // The pointer is compared but not followed, since the erased box may already be freed.
    EXPECT_FALSE(ItemLists::contains(f.w.model().store, box));
    ItemObject* potion = findStack(f.w, kPotion, 4);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->count, 1);
    // An item's upc1 is 50 per level here, so level 4 gives 200.
    EXPECT_EQ(potion->upc1, 200);
}

TEST(ItemProcess, AnEquipmentBoxUsesItsLevelOrTheEntrysRangeWhenItHasNone) {
    struct Case {
        // Level 0 means the box has no level of its own, and the level is then rolled within the
        // chosen entry's range. A box of level 3 passes its level on, whatever levelU says.
        int boxLevel;
        int pick;        // next31 value: candidates are the sword then the armour
        double levelU;
        int id, level;
    } cases[] = {
        {3, 0, 0.9, kSword, 3},
        {3, 1, 0.1, kArmour, 3},
        {0, 1, 0.0, kArmour, 2},   // 2 + int(0 × 7)
        {0, 1, 0.99, kArmour, 8},  // 2 + int(0.99 × 7)
        {0, 1, 1.0, kArmour, 2},   // a roll equal to the range folds to the bottom
        {0, 2, 0.5, kSword, 6},    // 1 + int(0.5 × 10)
    };
    for (const Case& c : cases) {
        Fixture f;
        // Two boxes are stacked so that the record survives the opening and its count can still be
        // read.
        ItemObject* box = f.w.stack(kGearBox, 2, c.boxLevel);
        // The pick wraps around the candidates: with a sword and an armour, a draw of 2 comes back
        // to the sword.
        f.w.random().queueInt(c.pick);
        f.w.random().queueUniform(c.levelU);
        ASSERT_TRUE(f.process.receiveItemIdentity(box)) << c.boxLevel << "/" << c.pick;
        // A new item is appended, so the last record is the one the box made.
        const ItemObject& made = *f.w.model().store.back();
        EXPECT_EQ(made.id, c.id) << c.boxLevel << "/" << c.pick;
        EXPECT_EQ(made.lv, c.level) << c.boxLevel << "/" << c.pick << "/" << c.levelU;
        EXPECT_EQ(box->count, 1);
    }
}

TEST(ItemProcess, ABoxIsKeptWhenItCannotGiveAnything) {
    struct Case {
        const char* why;
        int boxId;
        bool fullGroup;
        int boxCount, boxReserved;
        int toasts197;
    } cases[] = {
        {"the stones' group is full", kStoneBox, true, 2, 0, 1},
        {"a box type without contents", kOddBox, false, 2, 0, 0},
        {"no free unit, only parked ones", kStoneBox, false, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        // Stones of the box's own level are present, yet the full group still refuses: the room
        // check does not make an exception for items that could join a stack.
        ItemObject* stones = f.w.stack(kStone, 3, 2);
        stones->upc1 = 100;
        ItemObject* box = f.w.stack(c.boxId, c.boxCount, 2);
        // Parked units cannot be opened; with count 0 and one reserved there is no box to use up.
        box->reserved = c.boxReserved;
        if (c.fullGroup) f.fillMaterials();
        const size_t before = f.w.model().store.size();
        // Usable draws are queued, worth 1 + int(4 × 0.5) = 3 stones, so a box opened by mistake
        // would show in the counts below.
        f.w.random().queueUniform(0.5);
        f.w.random().queueInt(0);
        EXPECT_FALSE(f.process.receiveItemIdentity(box)) << c.why;
        EXPECT_EQ(box->count, c.boxCount) << c.why;
        EXPECT_EQ(stones->count, 3) << c.why;
        EXPECT_EQ(f.w.model().store.size(), before) << c.why;
        EXPECT_EQ(f.messages197(), c.toasts197) << c.why;
    }
}

TEST(ItemProcess, ABoxOfATypeWithoutContentsDrawsNothing) {
    Fixture f;
    // A catalog entry of type 0 must not be handed out by a box that names no contents.
    f.w.catalog({{99, 0, 1, 1}});
    ItemObject* box = f.w.stack(kOddBox, 1, 1);
    // The value serves as a marker: if it is still queued afterwards, the box was turned down
    // before any draw.
    f.w.random().queueInt(12345);
    EXPECT_FALSE(f.process.receiveItemIdentity(box));
    EXPECT_EQ(f.w.random().queued(), 1u) << "no random number was used";
    EXPECT_EQ(f.w.model().store.size(), 1u);
}

TEST(ItemProcess, ASaleLowersTheCountPaysAndNeverGoesBelowZero) {
    struct Case {
        const char* name;
        // Count holds the free units and reserved the parked ones, kept apart. A sale takes from
        // count alone, but the record stays while units are parked, even at count 0.
        int count, reserved, sold;
        bool done;
        int countAfter, goldAfter;
        bool stays;
    } cases[] = {
        {"one of three", 3, 0, 1, true, 2, 103, true},
        {"the last unit", 1, 0, 1, true, 0, 103, false},
        {"the last free unit with two parked", 1, 2, 1, true, 0, 103, true},
        {"only parked units", 0, 2, 1, false, 0, 100, true},
        {"two of three at once", 3, 0, 2, true, 1, 106, true},
        {"more than there are", 1, 0, 2, false, 1, 100, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        ItemObject* stones = f.w.stack(kStone, c.count, 1);
        stones->reserved = c.reserved;
        // A sale is all or nothing: asking for two when one is left sells none and pays nothing.
        EXPECT_EQ(f.process.receiveItemSell(stones, c.sold), c.done) << c.name;
        EXPECT_EQ(f.w.model().character->gold, c.goldAfter) << c.name;
        EXPECT_EQ(ItemLists::contains(f.w.model().store, stones), c.stays) << c.name;
        // The stack is read only when it is expected to stay; a sold-out one has been erased and
        // its pointer must not be followed.
        if (c.stays) {
            EXPECT_EQ(stones->count, c.countAfter) << c.name;
        }
        // The city's header is told only about a sale that happened.
        EXPECT_EQ(f.w.host().actionCodes(), c.done ? std::vector<int>{1} : std::vector<int>{}) << c.name;
    }
}

TEST(ItemProcess, ASaleOfAnItemOutsideTheStoreChangesNothing) {
    Fixture f;
    // The stack lies in the war bag, so the sale must look for the item in the store itself and
    // not rely on a valid pointer and count.
    ItemObject* bagged = f.w.stack(kStone, 2, 1, 0, &f.w.model().warBag);
    EXPECT_FALSE(f.process.receiveItemSell(bagged, 1));
    EXPECT_EQ(bagged->count, 2);
    EXPECT_EQ(f.w.model().character->gold, 100);
}

TEST(ItemProcess, MergingFourUnitsGivesOneOfTheNextLevel) {
    struct Case {
        const char* name;
        int count, lv, lvmax;
        bool isghep;
        bool done;
        int left;  // -1: the stack is gone
    } cases[] = {
        {"five stones", 5, 1, 10, true, true, 1},
        {"exactly four", 4, 1, 10, true, true, -1},
        {"only three", 3, 1, 10, true, false, 3},
        {"at the top level", 8, 10, 10, true, false, 8},
        {"merging not allowed", 8, 1, 10, false, false, 8},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The stone's entry is set anew for each case, since the top level and the merge
        // permission come from the catalog and not from the stack.
        f.w.catalog({{kStone, 15, 1, c.lvmax, 3, c.isghep}});
        ItemObject* stones = f.w.stack(kStone, c.count, c.lv);
        stones->upc1 = 50 * c.lv;
        // Four units are used up per merge: five of level 1 leave one and make one of level 2, and
        // exactly four erase the old stack.
        EXPECT_EQ(f.process.receiveItemGhep(stones), c.done) << c.name;
        if (c.left < 0) {
            EXPECT_FALSE(ItemLists::contains(f.w.model().store, stones)) << c.name;
        } else {
            EXPECT_EQ(stones->count, c.left) << c.name;
        }
        ItemObject* next = findStack(f.w, kStone, c.lv + 1);
        if (c.done) {
            ASSERT_NE(next, nullptr) << c.name;
            EXPECT_EQ(next->count, 1) << c.name;
            // The merged unit gets the value of its new level, for example 100 at level 2, not the
            // 50 of the units it came from.
            EXPECT_EQ(next->upc1, 50 * (c.lv + 1)) << c.name;
        } else {
            EXPECT_EQ(next, nullptr) << c.name;
        }
        // Too few units, the top level and a forbidden merge are refused without a message.
        EXPECT_TRUE(f.w.host().of("message").empty()) << c.name;
    }
}

TEST(ItemProcess, AMergeWithoutRoomShowsTheBagIsFullAndKeepsTheUnits) {
    Fixture f;
    // Exactly four units would erase this stack and free its place, but the merge is still
    // refused: room is judged with the old stack counted.
    ItemObject* stones = f.w.stack(kStone, 4, 1);
    stones->upc1 = 50;
    f.fillMaterials();
    const size_t before = f.w.model().store.size();
    EXPECT_FALSE(f.process.receiveItemGhep(stones));
    EXPECT_EQ(stones->count, 4);
    EXPECT_EQ(f.w.model().store.size(), before);
    EXPECT_EQ(f.messages197(), 1);
}
