// The forge: parked units, the five tabs' checks and operations, and the
// odds drawn from the game's random stream.

#include <gtest/gtest.h>

#include "items/ItemsWorld.h"
#include "items/LorenView.h"
#include "widgets/ItemLists.h"
#include "widgets/OpenBag.h"

using itemstest::World;

namespace {

constexpr int kSword = 1, kArmour = 4, kBoots = 10, kStone = 15, kPiece = 16, kRecipe = 26, kGem = 29;

// Test fixture: it owns the city world and remembers the view opened last, so the helpers below
// act on that view and need open() first. Loops build a new one per case, so stacks, queued random
// draws and recorded reports do not leak from one case into the next.
struct Forge {
    World w;
    LorenView* forge = nullptr;
    Forge() {
        w.catalog({{kSword, 1, 1, 10, 30},
                   {kArmour, 4, 1, 10, 30},
                   {kBoots, 6, 1, 10, 30},
                   {kStone, 15, 1, 10, 3},
                   {kPiece, 16, 1, 14, 3},
                   {kRecipe, 18, 1, 6, 3},
                   {kGem, 19, 1, 6, 3}});
    }
    // Opens the forge on a tab from 1 to 5 and runs half a second so that the opening is over
    // before a check or a tap. With an item the view parks one unit of it; null opens the forge
    // with nothing parked.
    LorenView* open(ItemObject* item, int tab) {
        forge = w.openForge(item, tab);
        w.harness().advance(0.5);
        return forge;
    }
    // A stone's upc1 is its worth in upgrade points, 50 per level. Three level 1 stones bring 150
    // points, one level 10 stone brings 500.
    ItemObject* stones(int count, int lv) {
        ItemObject* s = w.stack(kStone, count, lv);
        s->upc1 = 50 * lv;
        return s;
    }
    // The bonus fields upcup1 to upcup5 are not filled to match the upgrade level; a test that
    // needs them sets them itself. The base lc of 100 is what the upgrade and split tests compare
    // with.
    ItemObject* sword(int up = 0) {
        ItemObject* s = w.stack(kSword, 1, 3);
        s->up = up;
        s->lc = 100;
        return s;
    }
    // Code 9 puts one unit in, the same code the item popup's second button carries; code 10 takes
    // one out. Each call moves at most one unit, so several stones need several calls.
    void put(ItemObject* item, int times = 1) {
        for (int i = 0; i < times; ++i) forge->updateItemStatus(item, 9);
    }
    std::string status() const { return forge->statusLine()->string(); }
    bool red() const { return forge->statusLine()->color() == eng::Color3B{255, 0, 0}; }
    // The store's stacks of a catalog id and level.
    std::vector<ItemObject*> stacks(int id, int lv) {
        // The pointers are borrowed from the store, in store order. They must not be read after an
        // operation that removes the stack.
        std::vector<ItemObject*> out;
        for (const auto& it : w.model().store)
            if (it->id == id && it->lv == lv) out.push_back(it.get());
        return out;
    }
};

}  // namespace

TEST(LorenView, OpeningWithAnItemParksItInTheMainSlot) {
    Forge f;
    ItemObject* sword = f.sword();
    f.open(sword, 1);
    EXPECT_EQ(f.forge->tab(), 1);
    // The main slot keeps the instance id (idrd), not the catalogue id, so it names this very
    // stack among equal ones.
    EXPECT_EQ(f.forge->mainSlot()->id, sword->idrd);
    // Parking moves a unit from count to reserved and leaves the stack in the store. The sum of
    // the two is what the player owns: here 0 + 1.
    EXPECT_EQ(sword->count, 0);
    EXPECT_EQ(sword->reserved, 1);
    EXPECT_EQ(f.status(), "T154: 0%");
    EXPECT_TRUE(f.red());
    EXPECT_FALSE(f.forge->okButton()->isEnabled());
    // The target is 10000 plus the open tab; switching to tab 2 gives 10002.
    EXPECT_EQ(f.w.model().battleTarget, 10001);
    // The picker no longer offers it.
    f.forge->picker()->menuType2Callback();
    EXPECT_EQ(f.forge->picker()->slots()[0]->value, 0);
    // The open tab is the disabled one.
    EXPECT_FALSE(f.forge->tabButtons()[0]->isEnabled());
    EXPECT_TRUE(f.forge->tabButtons()[1]->isEnabled());
}

// The same parked state is left in three ways, and each must turn every reserved unit back into a
// free one. A way out that skipped this would leave units the player owns but cannot use.
TEST(LorenView, UnitsParkedInSlotsComeBackOnATabSwitchAndOnRemoval) {
    for (int way = 0; way < 3; ++way) {  // 0 tab switch, 1 close, 2 removed by the city
        Forge f;
        ItemObject* sword = f.sword();
        ItemObject* stones = f.stones(5, 1);
        f.open(sword, 1);
        f.put(stones, 3);
        EXPECT_EQ(stones->count, 2);
        EXPECT_EQ(stones->reserved, 3);
        // One slot holds one unit, so three stones of one stack fill three slots, all with the
        // same instance id.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(f.forge->slots()[i]->id, stones->idrd);

        // The item file written meanwhile keeps every unit.
        f.w.saves().save(ItemFile::kFile, f.w.model());
        // The file is read into a fresh player while the forge still holds the units. The
        // character has to be begun before its kinds are read. The stones come back as 2 free + 3
        // reserved = 5, so a game that ends with the forge open loses nothing.
        PlayerClass again;
        auto slot = std::make_shared<CharObject>();
        slot->id = 1;
        again.slots.push_back(slot);
        again.beginCharacter(slot);
        f.w.saves().readKinds(ReadAt::PlayedStart, again);
        // This stops the test on a wrong size, since the next lines index both entries.
        ASSERT_EQ(again.store.size(), 2u);
        EXPECT_EQ(again.store[1]->count, 5);
        EXPECT_EQ(again.store[0]->count, 1);

        if (way == 0) {
            // A switch gives back the main item too, not only the stones, and clears every slot
            // for the new tab.
            f.forge->menuTab2Callback();
            EXPECT_EQ(f.w.model().battleTarget, 10002);
            for (const auto& s : f.forge->slots()) EXPECT_EQ(s->id, 0);
        } else if (way == 1) {
            f.forge->menuCloseCallback();
            // The closed view is gone only after some time has run, hence the wait before the host
            // is asked for it.
            f.w.harness().advance(0.5);
            EXPECT_EQ(f.w.host().forge(), nullptr);
            EXPECT_EQ(f.w.host().actionCodes(), std::vector<int>{LorenView::kTag});
        } else {
            // No callback of the view runs here and no time passes, so the units have to come back
            // as part of the removal itself.
            f.w.host().removeChildByTag(LorenView::kTag);
        }
        EXPECT_EQ(stones->count, 5) << way;
        EXPECT_EQ(stones->reserved, 0) << way;
        EXPECT_EQ(sword->count, 1) << way;
        EXPECT_EQ(sword->reserved, 0) << way;
    }
}

TEST(LorenView, PuttingInAndTakingOut) {
    Forge f;
    ItemObject* sword = f.sword();
    ItemObject* armour = f.w.stack(kArmour, 1, 2);
    ItemObject* stones = f.stones(9, 1);
    f.open(sword, 1);
    f.put(stones, 7);
    // There are six slots for stones: of nine, six are parked, three stay free, and the seventh
    // call changes nothing.
    EXPECT_EQ(stones->reserved, 6) << "a seventh stone finds no slot";
    EXPECT_EQ(stones->count, 3);
    // A new main item sends the old one back; the stones stay.
    f.put(armour);
    EXPECT_EQ(f.forge->mainSlot()->id, armour->idrd);
    EXPECT_EQ(sword->count, 1);
    EXPECT_EQ(sword->reserved, 0);
    EXPECT_EQ(stones->reserved, 6);

    // Take-out works on the slot tapped last, and only for its own item.
    ASSERT_TRUE(f.w.harness().tap(f.forge->slots()[2].get())) << f.w.harness().lastError();
    // A tap on a forge slot reports 10011, a tap in the picker 10001. The popup uses the
    // difference to offer take-out or put-in.
    EXPECT_EQ(f.w.host().of("item").back().a, 10011);
    EXPECT_EQ(f.w.host().of("item").back().b, 1) << "with the take-out button";
    // The last tapped slot holds a stone, so a take-out that names the sword is ignored. Without
    // the comparison the wrong unit would leave the slot.
    f.forge->updateItemStatus(sword, 10);
    EXPECT_EQ(stones->reserved, 6);
    f.forge->updateItemStatus(stones, 10);
    EXPECT_EQ(stones->reserved, 5);
    EXPECT_EQ(stones->count, 4);
    // The emptied slot stays as a gap and is switched off; the stones in the later slots do not
    // move up.
    EXPECT_EQ(f.forge->slots()[2]->id, 0);
    EXPECT_FALSE(f.forge->slots()[2]->isEnabled());
    // A unit with nothing free left is not put in.
    f.put(sword);
    // The first call swapped the sword in for the armour and used its only unit. This one finds
    // count 0, and must not push the count below zero or reserve a second unit.
    f.put(sword);
    EXPECT_EQ(sword->count, 0);
    EXPECT_EQ(sword->reserved, 1);
}

// The chance is points × 100 / needed, rounded down and capped at 100: 500 of 800 is 62.5 and
// gives 62, while 50 of 12800 is under one percent and gives 0.
TEST(LorenView, UpgradeChancesAndRolls) {
    EXPECT_EQ(LorenView::upgradeChance(150, 200), 75);
    EXPECT_EQ(LorenView::upgradeChance(250, 200), 100);
    EXPECT_EQ(LorenView::upgradeChance(500, 800), 62);
    EXPECT_EQ(LorenView::upgradeChance(50, 12800), 0);
    EXPECT_EQ(LorenView::upgradeChance(0, 200), 0);
    // The chance shown is the chance played: c of the 100 rolls win.
    EXPECT_TRUE(LorenView::upgradeSucceeds(75, 0.74f));
    EXPECT_FALSE(LorenView::upgradeSucceeds(75, 0.75f));
    // A draw can be exactly 1, and a chance of 100 must win even then.
    EXPECT_TRUE(LorenView::upgradeSucceeds(100, 1.0f));
    EXPECT_FALSE(LorenView::upgradeSucceeds(1, 0.01f));
    EXPECT_TRUE(LorenView::upgradeSucceeds(1, 0.0f));
    int wins = 0;
    // The small offset puts each draw inside its hundredth, not on its edge, where float rounding
    // could move it to the neighbour. Draws 0 to 29 win, the other 70 lose.
    for (int roll = 0; roll < 100; ++roll) wins += LorenView::upgradeSucceeds(30, roll / 100.0f + 0.001f);
    EXPECT_EQ(wins, 30);
}

// A step from level n needs 30 × n × (n + 1) + 200 points: 200 from +0 and 560 from +3. Three
// level 1 stones therefore give 150 of 200, or 75%. Each chance is played with a draw on either
// side of its limit, except the full one, which is played with the highest draw.
TEST(LorenView, AnUpgradeSpendsTheStonesAndOnSuccessRaisesTheItem) {
    struct Case {
        int up, stoneLevel, stones;
        double u;
        int chance;
        bool success;
    } cases[] = {
        {0, 1, 3, 0.74, 75, true},
        {0, 1, 3, 0.75, 75, false},
        {3, 10, 1, 0.5, 89, true},   // 500 × 100 / 560
        {3, 10, 1, 0.95, 89, false},
        {0, 1, 4, 1.0, 100, true},
    };
    for (const Case& c : cases) {
        Forge f;
        ItemObject* sword = f.sword(c.up);
        // Only upcup1 is set to match the level. From +3 the other bonuses start at 0, yet upcup3
        // must end at 40, so a success has to compute them from the new level and not add to the
        // old values.
        sword->upcup1 = 2 * c.up;
        ItemObject* stones = f.stones(c.stones, c.stoneLevel);
        f.open(sword, 1);
        const std::string shownBefore = c.up > 0 ? "+" + std::to_string(c.up) : "";
        EXPECT_EQ(f.forge->mainSlot()->label->string(), shownBefore) << "the main slot shows the upgrade level";
        f.put(stones, c.stones);
        EXPECT_EQ(f.status(), "T154: " + std::to_string(c.chance) + "%") << c.up << "/" << c.u;
        EXPECT_FALSE(f.red());
        ASSERT_TRUE(f.forge->okButton()->isEnabled());
        // The draw has to be queued before the tap, because the operation takes it from the stream
        // at once.
        f.w.random().queueUniform(c.u);
        ASSERT_TRUE(f.w.harness().tap(f.forge->okButton())) << f.w.harness().lastError();
        EXPECT_FALSE(ItemLists::contains(f.w.model().store, stones)) << "stones are spent either way";
        const int up = c.success ? c.up + 1 : c.up;
        EXPECT_EQ(sword->up, up) << c.up << "/" << c.u;
        // A success adds 20 to lc whatever the level was; a failure leaves it alone.
        EXPECT_EQ(sword->lc, c.success ? 120 : 100);
        if (c.success) {
            EXPECT_EQ(sword->upcup1, 2 * up);
            EXPECT_EQ(sword->upcup2, 2 * up);
            EXPECT_EQ(sword->upcup3, 10 * up);
            EXPECT_EQ(sword->upcup4, up);
            EXPECT_EQ(sword->upcup5, up);
        } else {
            EXPECT_EQ(sword->upcup1, 2 * c.up);
        }
        // The stones are gone from the slots as well, so the sum is back at zero and a second tap
        // cannot play again for free.
        EXPECT_EQ(f.status(), "T154: 0%");
        EXPECT_FALSE(f.forge->okButton()->isEnabled());
        EXPECT_EQ(f.forge->mainSlot()->id, sword->idrd) << "the item stays in the forge";
        // A success is seen on the item itself; a failure leaves its level as it was.
        EXPECT_EQ(f.forge->mainSlot()->label->string(), up > 0 ? "+" + std::to_string(up) : "") << c.up << "/" << c.u;
        EXPECT_EQ(f.w.host().actionCodes(), std::vector<int>{22}) << "the item file is written";
    }
}

TEST(LorenView, CraftingUsesTheRecipeAndEveryPiece) {
    struct Case {
        std::vector<int> pieces;
        const char* status;
        bool ready;
    } cases[] = {
        {{1, 1, 3, 5, 12}, "T156: 4/4", true},
        {{1, 3, 5}, "T156: 3/4", false},
        {{2, 4}, "T156: 0/4", false},
    };
    for (const Case& c : cases) {
        Forge f;
        ItemObject* recipe = f.w.stack(kRecipe, 1, 1);
        // In a recipe upc1 is the catalogue id of the result, upc2 its level, and upc3 to upc6 the
        // levels of the pieces needed. The first case covers 1, 3, 5 and 12 and brings a second
        // level 1 piece, which counts once for the status but is used up too.
        recipe->upc1 = kBoots;
        recipe->upc2 = 5;
        recipe->upc3 = 1, recipe->upc4 = 3, recipe->upc5 = 5, recipe->upc6 = 12;
        std::vector<ItemObject*> pieces;
        for (int lv : c.pieces) pieces.push_back(f.w.stack(kPiece, 1, lv));
        f.open(recipe, 2);
        EXPECT_EQ(f.forge->mainSlot()->id, recipe->idrd);
        for (ItemObject* p : pieces) f.put(p);
        EXPECT_EQ(f.status(), c.status);
        EXPECT_EQ(f.red(), !c.ready);
        EXPECT_EQ(f.forge->okButton()->isEnabled(), c.ready);
        if (!c.ready) {
            // The operation repeats the check itself, so calling it past the disabled button
            // spends nothing.
            EXPECT_FALSE(f.forge->receiveItemKham());
            EXPECT_TRUE(ItemLists::contains(f.w.model().store, recipe));
            continue;
        }
        ASSERT_TRUE(f.w.harness().tap(f.forge->okButton()));
        EXPECT_FALSE(ItemLists::contains(f.w.model().store, recipe));
        for (ItemObject* p : pieces) EXPECT_FALSE(ItemLists::contains(f.w.model().store, p)) << "the spare piece too";
        ASSERT_EQ(f.stacks(kBoots, 5).size(), 1u);
        // The boots are all that is left: recipe and pieces are gone, and no emptied stack stays
        // behind.
        EXPECT_EQ(f.w.model().store.size(), 1u);
        // Without a recipe nothing is needed, so the status counts 0 of 0.
        EXPECT_EQ(f.status(), "T156: 0/0");
        EXPECT_EQ(f.forge->mainSlot()->id, 0);
    }
}

TEST(LorenView, CraftingWithoutRoomSpendsNothing) {
    Forge f;
    ItemObject* recipe = f.w.stack(kRecipe, 1, 1);
    recipe->upc1 = kBoots;
    recipe->upc2 = 5;
    // The fields upc4 to upc6 stay 0 and ask for no piece, so a single level 1 piece makes the
    // recipe ready. Room is then the one thing that can stop it.
    recipe->upc3 = 1;
    ItemObject* piece = f.w.stack(kPiece, 1, 1);
    for (int i = 0; i < 24; ++i) f.w.stack(kSword, 1, 1 + i % 10);
    f.open(recipe, 2);
    f.put(piece);
    ASSERT_TRUE(f.forge->okButton()->isEnabled());
    const size_t before = f.w.model().store.size();
    EXPECT_FALSE(f.forge->receiveItemKham());
    ASSERT_EQ(f.w.host().of("message").size(), 1u);
    EXPECT_EQ(f.w.host().of("message")[0].text, "T197");
    EXPECT_EQ(f.w.model().store.size(), before);
    // The units stay parked after the refusal, so the player can free a place and press OK again
    // without filling the slots anew.
    EXPECT_EQ(piece->reserved, 1);
    EXPECT_EQ(recipe->reserved, 1);
    EXPECT_EQ(f.forge->slots()[0]->id, piece->idrd);
}

// The refund is a sixth of the points spent, paid in the largest stones first; a rest below 50 is
// lost. From +10 the sum is 11900, a sixth is 1983: three level 10 stones take 1500, one level 9
// takes 450, and 33 are dropped.
TEST(LorenView, SplitRefunds) {
    struct Case {
        int up;
        std::vector<LorenView::StoneStack> stacks;
    } cases[] = {
        {1, {}},
        {2, {{1, 1}}},
        {3, {{2, 1}}},
        {6, {{10, 1}, {1, 1}}},
        {10, {{10, 3}, {9, 1}}},
    };
    for (const Case& c : cases) {
        long long total = 0;
        // This adds up the points needed by every step from +0 to the case's level. For +2 that is
        // 200 + 260 = 460, a sixth is 76, and one level 1 stone comes back.
        for (int n = 0; n < c.up; ++n) total += 30LL * n * (n + 1) + 200;
        EXPECT_EQ(LorenView::splitRefund(total / 6), c.stacks) << c.up;
    }
}

TEST(LorenView, SplittingUndoesTheUpgradeAndGivesTheStones) {
    Forge f;
    ItemObject* sword = f.sword(10);
    // At +10 the sword has gained ten times 20 on its base of 100. Splitting has to take exactly
    // that off again.
    sword->lc = 300;
    sword->upcup1 = 20, sword->upcup3 = 100, sword->upcup5 = 10;
    f.open(nullptr, 1);
    f.forge->menuTab3Callback();
    EXPECT_EQ(f.forge->hintLine()->string(), "T158");
    f.put(sword);
    // In this tab a slot does not hold an instance id: id is the level of the refunded stone and
    // value the number of stones.
    EXPECT_EQ(f.forge->slots()[0]->id, 10);
    EXPECT_EQ(f.forge->slots()[0]->value, 3);
    EXPECT_EQ(f.forge->slots()[0]->label->string(), "3");
    EXPECT_EQ(f.forge->slots()[1]->id, 9);
    EXPECT_EQ(f.forge->slots()[1]->value, 1);
    EXPECT_TRUE(f.forge->okButton()->isEnabled());

    // A refund stack shows as a stone of its level with its count, without buttons.
    ASSERT_TRUE(f.w.harness().tap(f.forge->slots()[0].get()));
    const itemstest::Report shown = f.w.host().of("item").back();
    EXPECT_EQ(shown.a, 10011);
    EXPECT_EQ(shown.b, 0);
    // The preview is an item made for display and not part of the store, so the popup must offer
    // no button for it. It is read here while that popup is still open.
    const auto* preview = static_cast<const ItemObject*>(shown.ptr);
    EXPECT_EQ(preview->id, kStone);
    EXPECT_EQ(preview->lv, 10);
    EXPECT_EQ(preview->count, 3);
    EXPECT_FALSE(ItemLists::contains(f.w.model().store, preview));
    // The item popup is removed before the split goes on.
    f.w.host().removeChildByTag(itemstest::ItemsHost::kItemTag);

    EXPECT_EQ(f.forge->mainSlot()->label->string(), "+10");
    ASSERT_TRUE(f.forge->receiveItemTachHT());
    EXPECT_EQ(sword->up, 0);
    EXPECT_EQ(f.forge->mainSlot()->label->string(), "") << "the main slot no longer shows an upgrade";
    EXPECT_EQ(sword->lc, 100);
    EXPECT_EQ(sword->upcup1 + sword->upcup3 + sword->upcup5, 0);
    ASSERT_EQ(f.stacks(kStone, 10).size(), 1u);
    EXPECT_EQ(f.stacks(kStone, 10)[0]->count, 3);
    EXPECT_EQ(f.stacks(kStone, 9)[0]->count, 1);
    auto toasts = f.w.host().of("toast");
    ASSERT_EQ(toasts.size(), 2u);
    // One toast appears for each refund stack: a is its place in the row, b the number of stacks.
    EXPECT_EQ(toasts[0].a, 1);
    EXPECT_EQ(toasts[0].b, 2);
    EXPECT_EQ(toasts[1].a, 2);
    EXPECT_EQ(toasts[1].b, 2);
    // The sword is at +0 now, so there is nothing left to refund. Otherwise repeated calls would
    // make stones out of nothing.
    EXPECT_FALSE(f.forge->receiveItemTachHT()) << "a second OK gives nothing";
    EXPECT_EQ(f.w.host().of("toast").size(), 2u);
}

TEST(LorenView, SplittingWithRoomForOneStackOnlyIsRefused) {
    Forge f;
    ItemObject* sword = f.sword(10);
    // The refund for +10 needs two stacks, level 10 and level 9 stones, and these fillers leave a
    // place for one. The split must be refused as a whole and not hand out the first stack alone.
    for (int i = 0; i < 23; ++i) f.w.stack(kPiece, 1, 1 + i % 14);
    f.open(nullptr, 1);
    f.forge->menuTab3Callback();
    f.put(sword);
    const size_t before = f.w.model().store.size();
    EXPECT_FALSE(f.forge->receiveItemTachHT());
    EXPECT_EQ(f.w.host().of("message").back().text, "T197");
    EXPECT_EQ(sword->up, 10);
    EXPECT_EQ(f.w.model().store.size(), before);
    EXPECT_EQ(f.forge->slots()[0]->id, 10) << "the refund still shows";
}

TEST(LorenView, SplittingNothingIsRefusedByTheCheck) {
    Forge f;
    // One upgrade cost 200 points and a sixth of that is 33, less than the 50 of the smallest
    // stone. The split would take the upgrade and return nothing, so OK stays off.
    ItemObject* sword = f.sword(1);
    f.open(nullptr, 1);
    f.forge->menuTab3Callback();
    f.put(sword);
    EXPECT_EQ(f.status(), "T159");
    EXPECT_TRUE(f.red());
    EXPECT_FALSE(f.forge->okButton()->isEnabled());
}

TEST(LorenView, GemsComeOutAndGoBackIn) {
    Forge f;
    ItemObject* sword = f.sword();
    sword->upc1 = 30, sword->upc2 = 12, sword->upc6 = 4;
    f.open(nullptr, 1);
    f.forge->menuTab4Callback();
    f.put(sword);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.forge->slots()[i]->isEnabled()) << i;
    // The stats that are not zero fill the slots without gaps: 1, 2 and 6 land in slots 0, 1 and
    // 2. Here id is the number of the stat and value its amount.
    EXPECT_EQ(f.forge->slots()[2]->id, 6);
    EXPECT_EQ(f.forge->slots()[2]->value, 4);
    ASSERT_TRUE(f.forge->receiveItemTachD());
    EXPECT_EQ(sword->upc1 + sword->upc2 + sword->upc6, 0);
    EXPECT_EQ(sword->lc, 100);
    std::vector<ItemObject*> gems = f.stacks(kGem, 1);
    ASSERT_EQ(gems.size(), 3u) << "gems never stack";
    // A gem stores the number of its stat in upc1 and the amount in upc2; star repeats the stat's
    // number. Its lv is 1 although the sword is level 3, so it does not copy the item's level.
    EXPECT_EQ(gems[0]->upc1, 1);
    EXPECT_EQ(gems[0]->upc2, 30);
    EXPECT_EQ(gems[2]->upc1, 6);
    EXPECT_EQ(gems[2]->star, 6);

    // Back into the same kind of item: the stats return.
    f.forge->menuTab5Callback();
    EXPECT_EQ(sword->count, 1) << "the tab switch gave the sword back";
    f.put(sword);
    // Each gem is a stack of its own, so one call per gem parks them all.
    for (ItemObject* g : gems) f.put(g);
    EXPECT_TRUE(f.forge->okButton()->isEnabled());
    ASSERT_TRUE(f.forge->receiveItemGhepD());
    EXPECT_EQ(sword->upc1, 30);
    EXPECT_EQ(sword->upc2, 12);
    EXPECT_EQ(sword->upc6, 4);
    for (ItemObject* g : gems) EXPECT_FALSE(ItemLists::contains(f.w.model().store, g));
}

TEST(LorenView, AGemOfAnotherKindIsRefusedAndSpoilsTheWholeSocketing) {
    Forge f;
    ItemObject* armour = f.w.stack(kArmour, 1, 2);
    ItemObject* fits = f.w.stack(kGem, 1, 4);
    // The gem with lv 4 goes with the armour, whose catalogue id is 4. The second has lv 1, like
    // the gems that came out of a sword.
    fits->upc1 = 3, fits->upc2 = 50;
    ItemObject* other = f.w.stack(kGem, 1, 1);
    other->upc1 = 1, other->upc2 = 9;
    f.open(nullptr, 1);
    f.forge->menuTab5Callback();
    f.put(armour);
    f.put(fits);
    EXPECT_TRUE(f.forge->okButton()->isEnabled());
    f.put(other);
    EXPECT_EQ(f.status(), "T157");
    EXPECT_TRUE(f.red());
    EXPECT_FALSE(f.forge->okButton()->isEnabled());
    EXPECT_FALSE(f.forge->receiveItemGhepD());
    // The fitting gem's 50 is not added either: all gems are checked before one is applied or
    // spent.
    EXPECT_EQ(armour->upc3, 0);
    EXPECT_TRUE(ItemLists::contains(f.w.model().store, fits));
}

TEST(LorenView, RemovingGemsKeepsEveryStatThatDidNotBecomeAGem) {
    Forge f;
    ItemObject* sword = f.sword();
    // Eight stats (socketing can fill all eight): six slots show the first six.
    for (int k = 1; k <= 8; ++k) *(&sword->upc1 + (k - 1)) = 10 * k;
    f.open(nullptr, 1);
    f.forge->menuTab4Callback();
    f.put(sword);
    EXPECT_EQ(f.forge->slots()[5]->id, 6);
    ASSERT_TRUE(f.forge->receiveItemTachD());
    EXPECT_EQ(f.stacks(kGem, 1).size(), 6u);
    EXPECT_EQ(sword->upc6, 0);
    // Stats 7 and 8 had no slot and so made no gem. Clearing all eight fields would destroy them.
    EXPECT_EQ(sword->upc7, 70);
    EXPECT_EQ(sword->upc8, 80);
}

TEST(LorenView, AGemThatCannotBeMadeLeavesItsStat) {
    Forge f;
    ItemObject* sword = f.sword();
    sword->upc1 = 30, sword->upc2 = 12;
    f.open(nullptr, 1);
    f.forge->menuTab4Callback();
    f.put(sword);
    // The first gem finds five instance ids taken (the sword's own), the second a free one.
    const double taken = (sword->idrd - 0.5) / 999999.0;
    // Five draws that all give an id in use make the first gem fail. The half in the formula aims
    // at the middle of the id's range, clear of rounding. The queue is then empty, and the second
    // gem draws from the normal stream.
    for (int i = 0; i < 5; ++i) f.w.random().queueUniform(taken);
    ASSERT_TRUE(f.forge->receiveItemTachD());
    EXPECT_EQ(sword->upc1, 30) << "no gem: the stat stays";
    // Each stat is cleared only once its own gem exists, so one failure costs the player nothing
    // and does not stop the others.
    EXPECT_EQ(sword->upc2, 0);
    ASSERT_EQ(f.stacks(kGem, 1).size(), 1u);
    EXPECT_EQ(f.stacks(kGem, 1)[0]->upc1, 2);
}

TEST(LorenView, PickerTabsAndTheCitysHooks) {
    Forge f;
    ItemObject* stones = f.stones(3, 1);
    // Starting from zero gold lets the last check read off the price of the one unit sold.
    f.w.model().character->gold = 0;
    f.open(nullptr, 1);
    f.forge->picker()->menuType3Callback();
    ASSERT_TRUE(f.w.harness().tap(f.forge->picker()->slots()[0].get())) << f.w.harness().lastError();
    EXPECT_EQ(f.w.host().of("item").back().a, 10001);
    ItemView* view = f.w.host().itemView();
    ASSERT_NE(view, nullptr);
    std::vector<ItemButton> expected{{136, 1}, {142, 9}};
    EXPECT_EQ(ItemView::buttonsFor(10001, *stones, *f.w.model().itemCatalog.find(kStone)), expected);
    // Put in through the popup as the player does it.
    ASSERT_TRUE(f.w.harness().tap(view->buttonMenu()->children()[1].get())) << f.w.harness().lastError();
    EXPECT_EQ(stones->reserved, 1);
    // The picker shows the free units, 3 - 1 = 2, and not the parked one.
    EXPECT_EQ(f.forge->picker()->slots()[0]->label->string(), "2");
    // A sale of a free unit: the hook reloads the picker.
    ASSERT_TRUE(f.w.harness().tap(f.forge->picker()->slots()[0].get()));
    ASSERT_TRUE(f.w.harness().tap(f.w.host().itemView()->buttonMenu()->children()[0].get()));
    // The sale may take free units only: two free become one, and the parked unit stays reserved
    // for the forge.
    EXPECT_EQ(stones->count, 1);
    EXPECT_EQ(stones->reserved, 1);
    // A single free unit shows no number.
    EXPECT_EQ(f.forge->picker()->slots()[0]->label->string(), "");
    EXPECT_EQ(f.w.model().character->gold, 3);
}
