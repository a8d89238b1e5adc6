// The list of one item type: its rows, its reports and an owner that
// answers them (no screen of the game opens it).

#include <gtest/gtest.h>

#include "items/ItemsWorld.h"
#include "items/ListItemByType.h"

using itemstest::World;

namespace {

// Catalog ids 15 and 77 share type 15 while id 12 has type 12, so a list that matched on id
// instead of type would miss a row.
struct Owner {
    World w;
    // Not owning: the host holds the list once open returns, so this pointer dangles after the
    // host removes the list. Check shown() before using it.
    ListItemByType* list = nullptr;
    Owner() { w.catalog({{15, 15, 1, 10}, {12, 12, 1, 6}, {77, 15, 1, 10}}); }
    void open(int itemType) {
        eng::RefPtr<ListItemByType> l = ListItemByType::create();
        l->setDelegate(&w.host());
        l->setPlayer(&w.model());
        l->setItemType(itemType);
        w.host().addChild(l, 500, ListItemByType::kTag);
        list = l.get();
        w.harness().advance(0.5);
    }
    bool shown() const { return w.host().getChildByTag(ListItemByType::kTag) != nullptr; }
};

}  // namespace

TEST(ListItemByType, ListsEveryStackOfTheTypeWhateverItsCountOrWearer) {
    Owner o;
    ItemObject* a = o.w.stack(15, 3, 2);
    o.w.stack(12, 1);
    ItemObject* worn = o.w.stack(15, 1, 4);
    worn->status = 1;
    // A stack with count 0 and another id still gets a row, because its catalog entry has type 15.
    ItemObject* empty = o.w.stack(77, 0, 5);
    o.open(15);
    ListApp* list = o.list->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rows.size(), 3u);
    // Rows carry the stack's idrd, not its catalog id: here 501, 503 and 504, since the type 12
    // stack took 502.
    EXPECT_EQ(list->rows[0]->id, a->idrd);
    EXPECT_EQ(list->rows[1]->id, worn->idrd);
    EXPECT_EQ(list->rows[2]->id, empty->idrd);
    std::vector<std::string> first = World::labels(list->rows[0].get());
    EXPECT_EQ(first, (std::vector<std::string>{"Item15", "T59: 3", "T300"}));
    EXPECT_EQ(o.list->panel()->getChildByTag(ListItemByType::kEmptyTag), nullptr);
}

TEST(ListItemByType, ARowReportsItsStackAndTheCloseReportsZeroAfterClosing) {
    Owner o;
    ItemObject* a = o.w.stack(15, 3, 2);
    o.open(15);
    eng::MenuItem* choose = o.list->list()->rows[0]->button();
    ASSERT_NE(choose, nullptr);
    ASSERT_TRUE(o.w.harness().tap(choose)) << o.w.harness().lastError();
    ASSERT_EQ(o.w.host().of("action").size(), 1u);
    EXPECT_EQ(o.w.host().of("action")[0].a, ListItemByType::kReportCode);
    EXPECT_EQ(o.w.host().of("action")[0].b, a->idrd);
    // The host removes the list only when the reported value is 0, and this stack's idrd is 501.
    EXPECT_TRUE(o.shown()) << "a choice leaves the list to its owner";

    o.list->menuCloseCallback();
    // Closing reports nothing until time advances, so the count is still 1 here.
    EXPECT_EQ(o.w.host().of("action").size(), 1u);
    o.w.harness().advance(0.5);
    ASSERT_EQ(o.w.host().of("action").size(), 2u);
    EXPECT_EQ(o.w.host().of("action")[1].b, 0);
    EXPECT_FALSE(o.shown()) << "the owner removed it on (3000, 0)";
}

TEST(ListItemByType, AnEmptyListSaysThereIsNothingInRed) {
    Owner o;
    // The store holds a stack of another type, so the empty text depends on the type asked for,
    // not on an empty store.
    o.w.stack(12, 2);
    o.open(15);
    EXPECT_TRUE(o.list->list()->rows.empty());
    auto* empty = dynamic_cast<WidgetLabel*>(o.list->panel()->getChildByTag(ListItemByType::kEmptyTag));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->string(), "T173");
    EXPECT_EQ(empty->color(), (eng::Color3B{255, 0, 0}));
}
