// The war bag: its capacity from house 4, moving whole stacks between the
// store and the war bag, its file, and the two files agreeing after a move.

#include <gtest/gtest.h>

#include "items/BagView.h"
#include "items/ItemsWorld.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/WarBagFile.h"
#include "widgets/ItemLists.h"
#include "widgets/OpenBag.h"

using itemstest::World;

namespace {

// The ids double as the types in this catalog: the stone's type 15 puts it on the picker's third
// tab, while the sword has type 1.
constexpr int kStone = 15, kSword = 1, kBox = 26;

// Each entry lists id, type, lowest level, highest level and sale price; the trailing true marks a
// type whose units may be merged. A stone therefore spans levels 1 to 10 and sells for 3 gold.
void catalog(World& w) { w.catalog({{kSword, 1, 1, 10, 30}, {kStone, 15, 1, 10, 3, true}, {kBox, 26, 1, 6, 3}}); }

// A uniform draw that makes the instance id int(r · 999999 + 1) equal to `id`.
double drawFor(int id) { return (id - 0.5) / 999999.0; }

// The file name belongs to slot 1, the same slot that reread() starts, so both sides of a round
// trip look at one file.
std::string bagFile() { return SavedFiles::characterName("iteminbag", 1); }

// A fresh read of slot 1's files, as the next start of the character sees them.
std::unique_ptr<PlayerClass> reread(World& w) {
    // A new model shares no objects with the world's, so whatever it holds afterwards came from
    // disk and not from stacks still in memory.
    auto p = std::make_unique<PlayerClass>();
    auto slot = std::make_shared<CharObject>();
    slot->id = 1;
    p->slots.push_back(slot);
    // The character has to be current before the reads below, since the files are kept per
    // character.
    p->beginCharacter(slot);
    SaveStore store(w.harness().files());
    store.readKinds(ReadAt::PlayedStart, *p);
    // The war bag gets its own read here, separate from the kinds read at the start of play, just
    // as the game leaves it until the bag is first opened.
    store.read(WarBagFile::kFile, *p);
    return p;
}

}  // namespace

// The cases pin the rule 8 + level, with the level held to 0..16. Level 3 gives 11, level 40 stops
// at 24, and both a missing house and a negative level fall back to 8.
TEST(BagView, HouseFourSetsTheUsableSlots) {
    struct Case {
        int houseLevel;  // -1: no house 4
        int capacity;
    } cases[] = {{3, 11}, {0, 8}, {16, 24}, {40, 24}, {-1, 8}, {-5, 8}};
    for (const Case& c : cases) {
        World w;
        catalog(w);
        if (c.houseLevel != -1) w.house4(c.houseLevel);
        // The negative level is written straight onto the finished house, so the bag meets -5
        // itself whatever the helper makes of its argument.
        if (c.houseLevel == -5) w.model().houses.find(4)->lv = -5;
        BagView* bag = w.openBag();
        ASSERT_EQ(bag->capacity(), c.capacity) << c.houseLevel;
        // The loop runs over the whole row of slots and not just the usable ones: slots past the
        // capacity still exist and carry the lock overlay.
        for (int i = 0; i < BagView::kSlotCount; ++i) {
            const ControlObject& slot = *bag->slots()[i];
            bool locked = slot.overlay && slot.overlay->frameName() == "mvitemlock.png";
            EXPECT_EQ(locked, i >= c.capacity) << c.houseLevel << " slot " << i;
            // An unlocked slot is disabled too while it is empty, so isEnabled() cannot be used to
            // tell locked from usable.
            EXPECT_FALSE(slot.isEnabled());
        }
        EXPECT_EQ(bag->counter()->string(), "T193: 0/" + std::to_string(c.capacity));
        EXPECT_EQ(bag->counter()->color(), (eng::Color3B{0, 255, 0}));
    }
}

TEST(BagView, TheFirstOpeningMakesAnEmptyFileAndLaterOnesDoNotReadItAgain) {
    World w;
    catalog(w);
    w.house4(0);
    eng::FileSystem& fs = w.harness().files();
    const std::string path = w.saves().pathOf(bagFile());
    // Without this check a file left from elsewhere would make the next expectation pass without
    // the opening having created anything.
    ASSERT_FALSE(fs.exists(path));
    BagView* bag = w.openBag();
    EXPECT_TRUE(fs.exists(path));
    EXPECT_TRUE(w.model().warBagLoaded);
    EXPECT_EQ(bag->used(), 0);

    // Closing takes time on the manual clock, so the popup's tag is reported, and the host lets go
    // of the bag, after the clock has been advanced.
    bag->menuCloseCallback();
    w.harness().advance(0.5);
    EXPECT_EQ(w.host().actionCodes(), std::vector<int>{BagView::kTag}) << "no move, no save";
    EXPECT_EQ(w.host().bag(), nullptr);

    // A file that changed on disk since is not read a second time for this character.
    ASSERT_TRUE(fs.writeAtomic(path, "<at><a id=\"15\" idrd=\"9\" count=\"3\" lv=\"1\"/></at>"));
    // The file now holds three stones, yet the bag stays empty: warBagLoaded, set at the first
    // opening, decides, and the list in memory wins over the disk.
    bag = w.openBag();
    EXPECT_EQ(bag->used(), 0);
    EXPECT_TRUE(w.model().warBag.empty());
}

TEST(BagView, AStackMovesWholeWithANewInstanceIdAndBackWithAnother) {
    World w;
    catalog(w);
    w.house4(0);
    ItemObject* stones = w.stack(kStone, 7, 2);
    // The id is copied out before the move because the move rewrites idrd on the same object.
    const int oldId = stones->idrd;
    BagView* bag = w.openBag();
    // The third tab starts at type 11, so the stone of type 15 is listed there; picker slots carry
    // the stack's instance id as their value.
    bag->picker()->menuType3Callback();
    ASSERT_EQ(bag->picker()->slots()[0]->value, oldId);

    // The move draws its id from this stream. For 4321 the queued value is 4320.5 / 999999; times
    // 999999 plus 1 that is 4321.5, which truncates to 4321. The half keeps rounding errors away
    // from a whole number.
    w.random().queueUniform(drawFor(4321));
    ASSERT_TRUE(bag->updateItemIn(stones, BagView::kMoveIn));
    EXPECT_FALSE(ItemLists::contains(w.model().store, stones));
    ASSERT_EQ(w.model().warBag.size(), 1u);
    // The same object changes lists and is not copied, so the raw pointer stays valid across both
    // moves.
    EXPECT_EQ(w.model().warBag[0].get(), stones);
    EXPECT_EQ(stones->idrd, 4321);
    EXPECT_NE(stones->idrd, oldId);
    EXPECT_EQ(stones->count, 7);
    EXPECT_EQ(bag->slots()[0]->id, 4321);
    EXPECT_EQ(bag->slots()[0]->label->string(), "7");
    EXPECT_TRUE(bag->slots()[0]->isEnabled());
    EXPECT_EQ(bag->counter()->string(), "T193: 1/8");
    EXPECT_EQ(bag->picker()->slots()[0]->value, 0) << "the picker reloaded without it";

    w.random().queueUniform(drawFor(77));
    // The way back draws a fresh id as well; the id the stack had in the store before is not
    // restored.
    ASSERT_TRUE(bag->updateItemIn(stones, BagView::kMoveOut));
    EXPECT_EQ(stones->idrd, 77);
    EXPECT_EQ(w.model().store.back().get(), stones) << "appended to the end of the store";
    EXPECT_TRUE(w.model().warBag.empty());
    EXPECT_EQ(stones->count, 7);
    EXPECT_EQ(bag->counter()->string(), "T193: 0/8");
    EXPECT_EQ(bag->picker()->slots()[0]->value, 77);
}

TEST(BagView, AFullWarBagRefusesAndTurnsTheCounterRed) {
    World w;
    catalog(w);
    w.house4(3);
    // House level 3 gives 8 + 3 = 11 slots, and eleven separate sword stacks fill them exactly,
    // leaving no room for the stones.
    for (int i = 0; i < 11; ++i) w.stack(kSword, 1, 1 + i % 5, 0, &w.model().warBag);
    // With the flag set, the opening keeps the stacks placed here instead of turning to the file.
    w.model().warBagLoaded = true;
    ItemObject* stones = w.stack(kStone, 2);
    BagView* bag = w.openBag();
    EXPECT_EQ(bag->used(), 11);
    EXPECT_EQ(bag->counter()->string(), "T193: 11/11");
    EXPECT_EQ(bag->counter()->color(), (eng::Color3B{255, 0, 0}));

    // A refusal for lack of room is the one that speaks to the player. It must leave the stack in
    // the store and moved() false, so that closing has nothing to save.
    EXPECT_FALSE(bag->updateItemIn(stones, BagView::kMoveIn));
    ASSERT_EQ(w.host().of("message").size(), 1u);
    EXPECT_EQ(w.host().of("message")[0].text, "T195");
    EXPECT_TRUE(ItemLists::contains(w.model().store, stones));
    EXPECT_FALSE(bag->moved());

    // One stack out brings the count to 10 of 11, and the counter must turn green again at once,
    // without reopening the bag.
    ASSERT_TRUE(bag->updateItemIn(w.model().warBag[0].get(), BagView::kMoveOut));
    EXPECT_EQ(bag->counter()->string(), "T193: 10/11");
    EXPECT_EQ(bag->counter()->color(), (eng::Color3B{0, 255, 0}));
}

TEST(BagView, StacksThatCannotMoveStayWhereTheyAre) {
    struct Case {
        const char* why;
        // Status 1 means the item is worn; reserved counts units parked in the forge. Either one
        // alone is enough to hold the whole stack back.
        int status, reserved;
        bool collide, notLoaded, fromBag;
    } cases[] = {
        {"worn", 1, 0, false, false, false},
        {"units parked in the forge", 0, 2, false, false, false},
        {"five ids all taken", 0, 0, true, false, false},
        {"the war-bag file was never read", 0, 0, false, true, false},
        {"moving in what is already in the war bag", 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        World w;
        catalog(w);
        // Capacity is 8 and one sword is in the bag, so lack of room cannot be the cause of any
        // refusal below.
        w.house4(0);
        // The sword's instance id is fixed at 900 so that the collision case has a known id to run
        // into.
        w.stack(kSword, 1, 1, 900, &w.model().warBag);
        if (!c.notLoaded) w.model().warBagLoaded = true;
        ItemObject* stones = c.fromBag ? w.model().warBag[0].get() : w.stack(kStone, 3);
        stones->status = c.status;
        stones->reserved = c.reserved;
        // The bag is built by hand rather than through openBag(), which would load the file and
        // set the flag the fourth case needs unset.
        eng::RefPtr<BagView> bag = BagView::create(w.random());
        bag->setDelegate(&w.host());
        // No reader: the flag stays as the case set it.
        bag->setPlayer(&w.model());
        // Every permitted try draws 900, the sword's id, so the move must give up instead of
        // creating two stacks with one id.
        if (c.collide)
            for (int i = 0; i < BagView::kIdTries; ++i) w.random().queueUniform(drawFor(900));
        const size_t store = w.model().store.size(), bagged = w.model().warBag.size();
        EXPECT_FALSE(bag->updateItemIn(stones, BagView::kMoveIn)) << c.why;
        EXPECT_EQ(w.model().store.size(), store) << c.why;
        EXPECT_EQ(w.model().warBag.size(), bagged) << c.why;
        EXPECT_FALSE(bag->moved()) << c.why;
        // These refusals are silent, unlike the full bag's T195.
        EXPECT_TRUE(w.host().of("message").empty()) << c.why;
    }
}

TEST(BagView, ClosingAfterAMoveWritesBothFilesAndTheStackIsReadBack) {
    World w;
    catalog(w);
    w.house4(0);
    ItemObject* stones = w.stack(kStone, 7, 2);
    ItemObject* sword = w.stack(kSword, 1, 3);
    // The store file starts out with both stacks. Finding just the sword in it at the end
    // therefore proves that closing rewrote it.
    w.saves().save(ItemFile::kFile, w.model());
    BagView* bag = w.openBag();
    w.harness().advance(0.5);

    // Through the item popup as the player does it: the picker's stack, its move-in button.
    bag->picker()->menuType3Callback();
    ASSERT_TRUE(w.harness().tap(bag->picker()->slots()[0].get())) << w.harness().lastError();
    ItemView* view = w.host().itemView();
    ASSERT_NE(view, nullptr);
    // The popup is told where it was opened from: 9999 stands for the picker, 9998 for a war bag
    // slot, and its buttons depend on that.
    EXPECT_EQ(w.host().of("item").back().a, 9999);
    eng::MenuItem* moveIn = nullptr;
    // The menu's nodes are matched to codes by position: the index of kMoveIn in this list is used
    // as the child index, so the view must add its buttons in the same order.
    std::vector<ItemButton> buttons = ItemView::buttonsFor(9999, *stones, *w.model().itemCatalog.find(kStone));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].code == BagView::kMoveIn)
            moveIn = dynamic_cast<eng::MenuItem*>(view->buttonMenu()->children()[i].get());
    ASSERT_NE(moveIn, nullptr);
    ASSERT_TRUE(w.harness().tap(moveIn)) << w.harness().lastError();
    ASSERT_EQ(w.model().warBag.size(), 1u);
    // Read after the tap, because the move has just given the stack a new id and that is the one
    // the file must hold.
    const int bagId = stones->idrd;

    bag->menuCloseCallback();
    // One step: the war bag first, then the store (where the scene writes
    // file by file, a kill between them leaves the stack in both, never in neither).
    EXPECT_EQ(w.host().actionCodes(), (std::vector<int>{SaveRequest::kStepBegin, BagView::kSaveWarBag,
                                                        BagView::kSaveItems, SaveRequest::kStepEnd}));
    w.harness().advance(0.5);
    EXPECT_EQ(w.host().actionCodes().back(), BagView::kTag);
    EXPECT_EQ(w.host().bag(), nullptr);

    std::unique_ptr<PlayerClass> next = reread(w);
    ASSERT_EQ(next->warBag.size(), 1u);
    EXPECT_EQ(next->warBag[0]->idrd, bagId);
    EXPECT_EQ(next->warBag[0]->count, 7);
    EXPECT_EQ(next->warBag[0]->lv, 2);
    // One record in the store means the stones are not in both files after a completed step.
    ASSERT_EQ(next->store.size(), 1u);
    EXPECT_EQ(next->store[0]->idrd, sword->idrd);
}

// The order is the mirror of a move in: the file that gains the stack is written before the one
// that loses it, so an interruption between the two writes leaves a duplicate rather than a loss.
TEST(BagView, MovesOutAloneWriteTheStoreFirst) {
    World w;
    catalog(w);
    w.house4(0);
    ItemObject* bagged = w.stack(kStone, 4, 1, 0, &w.model().warBag);
    w.model().warBagLoaded = true;
    BagView* bag = w.openBag();
    ASSERT_TRUE(bag->updateItemIn(bagged, BagView::kMoveOut));
    bag->commitMoves();
    EXPECT_EQ(w.host().actionCodes(), (std::vector<int>{SaveRequest::kStepBegin, BagView::kSaveItems,
                                                        BagView::kSaveWarBag, SaveRequest::kStepEnd}));
    // The first commit clears the record of moves, so a repeated call adds no codes to the four
    // already sent.
    bag->commitMoves();
    EXPECT_EQ(w.host().actionCodes().size(), 4u) << "nothing moved since: nothing more to write";
    std::unique_ptr<PlayerClass> next = reread(w);
    EXPECT_TRUE(next->warBag.empty());
    ASSERT_EQ(next->store.size(), 1u);
    EXPECT_EQ(next->store[0]->count, 4);
}

TEST(BagView, AWarBagSlotOpensTheTakeOutPopup) {
    World w;
    catalog(w);
    w.house4(0);
    ItemObject* bagged = w.stack(kSword, 1, 4, 0, &w.model().warBag);
    w.model().warBagLoaded = true;
    BagView* bag = w.openBag();
    w.harness().advance(0.5);
    ASSERT_TRUE(w.harness().tap(bag->slots()[0].get())) << w.harness().lastError();
    EXPECT_EQ(w.host().of("item").back().a, 9998);
    EXPECT_EQ(w.host().of("item").back().ptr, bagged);
    ItemView* view = w.host().itemView();
    ASSERT_NE(view, nullptr);
    // From the war bag the popup offers a single button, the take-out, so child 0 can be tapped
    // without looking up its code.
    ASSERT_EQ(view->buttonMenu()->children().size(), 1u);
    ASSERT_TRUE(w.harness().tap(view->buttonMenu()->children()[0].get())) << w.harness().lastError();
    EXPECT_TRUE(w.model().warBag.empty());
    EXPECT_TRUE(ItemLists::contains(w.model().store, bagged));
    EXPECT_FALSE(bag->slots()[0]->isEnabled());
}

TEST(BagView, ASaleFromItsPickerReloadsThePicker) {
    World w;
    catalog(w);
    w.house4(0);
    // Selling one stone at 3 gold takes 5 to 8, and the stack from 3 to 2.
    w.model().character->gold = 5;
    ItemObject* stones = w.stack(kStone, 3);
    BagView* bag = w.openBag();
    w.harness().advance(0.5);
    bag->picker()->menuType3Callback();
    ASSERT_TRUE(w.harness().tap(bag->picker()->slots()[0].get()));
    ItemView* view = w.host().itemView();
    ASSERT_NE(view, nullptr);
    // The sale is the popup's first button.
    ASSERT_TRUE(w.harness().tap(view->buttonMenu()->children()[0].get())) << w.harness().lastError();
    EXPECT_EQ(stones->count, 2);
    EXPECT_EQ(w.model().character->gold, 8);
    EXPECT_EQ(bag->picker()->slots()[0]->label->string(), "2");
    // The reload after a sale must keep the chosen tab; its lower type bound is still 11.
    EXPECT_EQ(bag->picker()->lower(), 11) << "the tab stays";
}

TEST(BagView, TheGuideShowsHouseFoursDescription) {
    for (bool hasHouse : {true, false}) {
        World w;
        catalog(w);
        if (hasHouse) w.house4(2, "Two more slots");
        BagView* bag = w.openBag();
        bag->menuGuideCallback();
        auto messages = w.host().of("message");
        if (hasHouse) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "Two more slots");
        } else {
            // With no house 4 there is no description to show, and the guide button must do
            // nothing rather than open an empty message.
            EXPECT_TRUE(messages.empty());
        }
    }
}

// The slots stand on the panel's field, clear of its rim (16 px of gold rim
// and wood), and clear of the picker's backdrop beside them; the backdrop
// itself stays between the slots and the panel's right rim.
TEST(BagView, TheSlotsStandOnTheFieldClearOfTheRimAndOfThePickersBackdrop) {
    World w;
    catalog(w);
    // Level 16 opens the full 24 slots, so none carries a lock while the layout is measured.
    w.house4(16);
    BagView* bag = w.openBag();
    eng::Sprite* panel = bag->panel();
    ASSERT_NE(panel, nullptr);
    const eng::Size size = panel->contentSize();
    constexpr float kRim = 16, kClear = 4;
    // The field is the panel inset by 16 + 4 = 20 px on each side, hence 40 px less in width and
    // height; a panel 300 wide would leave x from 20 to 280.
    const eng::Rect field(kRim + kClear, kRim + kClear, size.width - 2 * (kRim + kClear),
                          size.height - 2 * (kRim + kClear));
    // The backdrop is recognised by its frame name among the panel's direct children, so its box
    // is already in panel space like the slots'.
    eng::Node* backdrop = nullptr;
    for (const auto& child : panel->children())
        if (child->frameName() == "formviewct.png") backdrop = child.get();
    ASSERT_NE(backdrop, nullptr);
    const eng::Rect back = backdrop->boxInParent();
    EXPECT_LE(back.maxX(), field.maxX()) << "the backdrop crosses the panel's right rim";
    for (const auto& slot : bag->slots()) {
        // The slot menu stands at the panel's origin: its children's boxes are in panel space.
        const eng::Rect box = slot->boxInParent();
        SCOPED_TRACE("slot " + std::to_string(slot->kind));
        EXPECT_GE(box.minX(), field.minX());
        EXPECT_GE(box.minY(), field.minY()) << "the slot sits on the panel's bottom rim";
        EXPECT_LE(box.maxY(), field.maxY());
        // The slot's right edge must end at least 4 px before the backdrop begins; merely not
        // overlapping is not enough.
        EXPECT_LE(box.maxX(), back.minX() - kClear) << "the slot runs under the picker's backdrop";
    }
}
