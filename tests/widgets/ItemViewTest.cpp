// The item information popup: the action buttons by view code, its
// reports through the host, and the head of the popup (stars, count, name).

#include <gtest/gtest.h>

#include "shell/codes/ItemViewCode.h"
#include "widgets/ItemView.h"
#include "widgets/WidgetHost.h"

using namespace widgettest;

namespace {

// The fixed values come back in later checks: the price 25 is expected in the popup's text, and
// the default lvmax of 5 makes an item of level 5 one at the top level.
ItemObjectOpen entry(int id, int type, bool isghep = false, int lvmax = 5) {
    ItemObjectOpen e;
    e.id = id;
    e.type = type;
    e.name = "Item" + std::to_string(id);
    e.des = "Useful.";
    e.lvmin = 1;
    e.lvmax = lvmax;
    e.pricesell = 25;
    e.isghep = isghep;
    return e;
}

// The instance id is 1000 + id, so a mix-up of instance and catalog ids would show. Here count
// means the free units; reserved units come on top of it.
ItemObject item(int id, int count, int status = 0, int hoid = 0, int lv = 1, int reserved = 0) {
    ItemObject i;
    i.id = id;
    i.idrd = 1000 + id;
    i.count = count;
    i.status = status;
    i.hoid = hoid;
    i.lv = lv;
    i.reserved = reserved;
    i.star = 3;
    return i;
}

// Each expected button is a pair of caption text number and the code it reports: {141, 3} shows
// "T141" and sends 3 to the host when tapped.
struct ButtonCase {
    const char* name;
    int viewCode;
    ItemObjectOpen entry;
    ItemObject item;
    std::vector<ItemButton> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonCase. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class ItemViewButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(ItemViewButtons, FollowTheViewCodeAndTheItem) {
    const ButtonCase& c = GetParam();
    // Comparing vectors checks order too, and the order matters because it decides where each
    // button stands in the column. The rule is a static function, so no host or window is needed.
    EXPECT_EQ(ItemView::buttonsFor(c.viewCode, c.item, c.entry), c.expected);
}

// Cases that differ in one value pin down the rule. Beside the bag, 4 free stones with 2 reserved
// offer {141, 3}, but 3 free with 2 reserved do not, although 5 free ones do: reserved units don't
// count towards it. Stones at level 5 with lvmax 5 lose that button as well, however many there
// are. With no free unit the list is empty, even when 3 are reserved. For a worn item the view
// code decides: 10000 gives {138, 2}, while an unknown code gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Rule, ItemViewButtons,
    ::testing::Values(
        ButtonCase{"war-bag slot", 9998, entry(15, 15, true), item(15, 5), {{194, 12}}},
        ButtonCase{"forge slot", 10011, entry(3, 3), item(3, 1), {{138, 10}}},
        ButtonCase{"worn in the hero tab", 10000, entry(3, 3), item(3, 1, 1, 55), {{138, 2}}},
        ButtonCase{"unworn in the hero tab", 10000, entry(3, 3), item(3, 1), {{136, 1}, {137, 2}, {139, 4}}},
        ButtonCase{"item type 7 (no hero slot) in the hero tab", 10000, entry(7, 7), item(7, 1), {{136, 1}, {139, 4}}},
        ButtonCase{"recipe in the hero tab", 10000, entry(30, 18), item(30, 1), {{136, 1}, {144, 6}}},
        ButtonCase{"stones beside the bag", 9999, entry(15, 15, true), item(15, 5), {{136, 1}, {141, 3}, {193, 11}}},
        ButtonCase{"four stones, two reserved", 9999, entry(15, 15, true), item(15, 4, 0, 0, 1, 2),
                   {{136, 1}, {141, 3}, {193, 11}}},
        ButtonCase{"three stones, two reserved", 9999, entry(15, 15, true), item(15, 3, 0, 0, 1, 2),
                   {{136, 1}, {193, 11}}},
        ButtonCase{"stones at the top level", 9999, entry(15, 15, true, 5), item(15, 8, 0, 0, 5), {{136, 1}, {193, 11}}},
        ButtonCase{"recipe beside the bag", 9999, entry(30, 18), item(30, 1), {{136, 1}, {193, 11}, {144, 6}}},
        ButtonCase{"gem in the gem-removing tab", 10003, entry(40, 19), item(40, 2), {{136, 1}}},
        ButtonCase{"gem in the gem-setting tab", 10005, entry(40, 19), item(40, 2), {{136, 1}, {142, 9}}},
        ButtonCase{"equipment in the gem-socket tab", 10004, entry(3, 3), item(3, 1), {{136, 1}, {142, 9}}},
        ButtonCase{"stone in the gem-socket tab", 10004, entry(15, 15), item(15, 2), {{136, 1}}},
        ButtonCase{"stone in the upgrade tab", 10001, entry(15, 15), item(15, 2), {{136, 1}, {142, 9}}},
        ButtonCase{"recipe in the crafting tab", 10002, entry(30, 18), item(30, 1), {{136, 1}, {142, 9}}},
        ButtonCase{"nothing left in a forge tab", 10001, entry(3, 3), item(3, 0), {}},
        ButtonCase{"every unit in forge slots", 10000, entry(15, 15, true), item(15, 0, 0, 0, 1, 3), {}},
        ButtonCase{"hero card", 0, entry(50, 29), item(50, 1), {{136, 1}, {140, 15}}},
        ButtonCase{"box", 0, entry(51, 31), item(51, 1), {{136, 1}, {140, 5}}},
        ButtonCase{"type 9 beside the bag", 9999, entry(9, 9), item(9, 1), {{136, 1}, {193, 11}}},
        ButtonCase{"worn, unknown view code", 0, entry(3, 3), item(3, 1, 1, 55), {}}));

namespace {

struct ItemWorld {
    // The default is the design size. The sized tests pass multiples of it and keep their expected
    // coordinates in design units.
    explicit ItemWorld(int width = 800, int height = 480) : w(width, height) {
        // The braced list keeps its entries alive for the whole loop, and each is copied into an
        // object the catalog shares. Id 999 is left out, which a later test relies on.
        for (const ItemObjectOpen& e : {entry(3, 3), entry(15, 15, true), entry(9, 9)})
            w.player.itemCatalog.insert(e.id, std::make_shared<ItemObjectOpen>(e));
    }
    World w;
};

}  // namespace

class ItemViewAtSize : public ::testing::TestWithParam<int> {};

TEST_P(ItemViewAtSize, ButtonsStandInAColumnAndReportOnceBeforeTheHostRemovesThePopup) {
    ItemWorld iw(800 * GetParam(), 480 * GetParam());
    World& w = iw.w;
    ItemObject stones = item(15, 5);
    w.host->viewItem(ItemViewCode::kStoreBesideBag, &stones, true);
    // The pointer is good until the host removes the popup, which happens within the tap below.
    ItemView* v = w.host->itemView();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->buttonMenu(), nullptr);
    const auto& buttons = v->buttonMenu()->children();
    ASSERT_EQ(buttons.size(), 3u);
    const char* captions[] = {"T136", "T141", "T193"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(buttons[i]->position().x, 475);
        // y grows upwards, so the first button stands lowest: 40, then 104, then 168.
        EXPECT_FLOAT_EQ(buttons[i]->position().y, 40 + 64 * float(i));
        EXPECT_EQ(labelTexts(buttons[i].get()), std::vector<std::string>{captions[i]});
    }
    ASSERT_TRUE(w.harness.tap(buttons[1].get())) << w.harness.lastError();
    // Two records: the viewItem call made by this test, then the popup's answer, which arrives at
    // the host as another "item" call.
    ASSERT_EQ(w.host->calls.size(), 2u);
    // The middle button of {136, 1}, {141, 3}, {193, 11} was tapped, so code 3 comes back with the
    // same item pointer.
    EXPECT_EQ(w.host->calls[1], (Call{"item", 3, 0, 0, &stones}));
    EXPECT_EQ(w.host->itemView(), nullptr);
    // Lets time pass so that a second report, sent late by the popup or its button, would be
    // noticed.
    w.harness.advance(0.1);
    EXPECT_EQ(w.host->calls.size(), 2u);
}

TEST_P(ItemViewAtSize, TouchOutsideButtonsAndListClosesAndIsRemovedInThatCall) {
    ItemWorld iw(800 * GetParam(), 480 * GetParam());
    World& w = iw.w;
    ItemObject sword = item(3, 1);
    sword.upc1 = 10;
    w.host->viewItem(ItemViewCode::kHeroItemTab, &sword, true);
    ASSERT_NE(w.host->itemView(), nullptr);
    // Inside the equipment list: taken by the list.
    w.tapAt(300, 250);
    // The one record is still the opening call, so the touch on the list was not taken as a close.
    EXPECT_EQ(w.host->calls.size(), 1u);
    // On the mask above the panel.
    w.tapAt(400, 470);
    ASSERT_EQ(w.host->calls.size(), 2u);
    // Closing answers with code 0 and no item, unlike a button, which hands the item back.
    EXPECT_EQ(w.host->calls[1], (Call{"item", 0, 0, 0, nullptr}));
    // No time is advanced after the touch, so the removal has to happen inside that call.
    EXPECT_EQ(w.host->itemView(), nullptr);
}

// The factors give windows of 800×480 and 1600×960.
INSTANTIATE_TEST_SUITE_P(Windows, ItemViewAtSize, ::testing::Values(1, 2));

TEST(ItemView, HeadShowsStarsForEquipmentAndCountsWithReservedUnitsOtherwise) {
    ItemWorld iw;
    World& w = iw.w;
    ItemObject sword = item(3, 1);
    sword.star = 4;
    // The false leaves out the action buttons, hence the missing button menu below.
    w.host->viewItem(ItemViewCode::kHeroItemTab, &sword, false);
    ItemView* v = w.host->itemView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->buttonMenu(), nullptr);
    std::vector<const eng::Node*> on, off;
    collectFrames(v->panel(), "mvstarsmall.png", on);
    collectFrames(v->panel(), "mvstarsmall_dis.png", off);
    // Six stars are drawn in total: star 4 gives four lit and two dim ones.
    EXPECT_EQ(on.size(), 4u);
    EXPECT_EQ(off.size(), 2u);
    EXPECT_FLOAT_EQ(off.back()->position().x, 290);
    // The name label is found by its tag, 1, on the panel.
    auto* name = dynamic_cast<WidgetLabel*>(v->panel()->getChildByTag(1));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->color(), (eng::Color3B{255, 0, 255}));
    std::vector<const eng::Node*> frame;
    // The item's frame picture is numbered by its star: mvitem4.png for 4 here, mvitem7.png for 7
    // below. The name's colour changes with the star as well.
    collectFrames(v->panel(), "mvitem4.png", frame);
    EXPECT_EQ(frame.size(), 1u);

    ItemObject stones = item(15, 4, 0, 0, 1, 2);
    stones.star = 7;
    w.host->viewItem(ItemViewCode::kStoreBesideBag, &stones, true);
    // Fetched again because the second viewItem puts up a popup of its own; the pointer to the
    // sword's popup must not be used after it.
    v = w.host->itemView();
    ASSERT_NE(v, nullptr);
    std::vector<std::string> texts = labelTexts(v->panel());
    // 4 free and 2 reserved units are shown as 6, though the buttons go by the free units.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T59 6"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "T41: 25"), texts.end());
    name = dynamic_cast<WidgetLabel*>(v->panel()->getChildByTag(1));
    EXPECT_EQ(name->color(), (eng::Color3B{120, 120, 120}));
    // Emptied so that the count below covers the new popup alone, without the sword's frame.
    frame.clear();
    collectFrames(v->panel(), "mvitem7.png", frame);
    EXPECT_EQ(frame.size(), 1u);
}

TEST(ItemView, NoItemOrNoCatalogEntryClosesAtOnceAndIsNotAdded) {
    ItemWorld iw;
    World& w = iw.w;
    ItemObject unknown = item(999, 1);
    // The cast is needed because the loop's list must have a single element type, and a bare
    // nullptr beside an ItemObject* has none in common for deduction.
    for (ItemObject* it : {static_cast<ItemObject*>(nullptr), &unknown}) {
        // Cleared in each round, so the two records are the opening call and the immediate close
        // answer of this item alone.
        w.host->calls.clear();
        w.host->viewItem(ItemViewCode::kHeroItemTab, it, true);
        ASSERT_EQ(w.host->calls.size(), 2u);
        EXPECT_EQ(w.host->calls[1], (Call{"item", 0, 0, 0, nullptr}));
        EXPECT_EQ(w.host->itemView(), nullptr);
    }
}
