// The store picker: its three tabs, which stacks it lists, and how a tap
// reaches the item popup with the host's view code.

#include <gtest/gtest.h>

#include "items/ItemsWorld.h"
#include "widgets/ItemLists.h"
#include "widgets/OpenBag.h"

using itemstest::World;

namespace {

struct Picker {
    World w;
    OpenBag* bag = nullptr;
    Picker() {
        w.catalog({{1, 1, 1, 10}, {4, 4, 1, 10}, {11, 11, 1, 6}, {15, 15, 1, 10}, {19, 19, 1, 6}, {21, 21, 1, 6},
                   {29, 29, 1, 6}, {35, 35, 1, 1}, {10, 10, 1, 1}, {20, 20, 1, 1}, {36, 36, 1, 1}});
    }
    void build(int viewCode = 9999) {
        eng::RefPtr<OpenBag> p = OpenBag::create();
        p->setContentSize({430, 355});
        p->setAnchorPoint({0.5f, 0.5f});
        p->setPosition(400, 240);
        p->setDelegate(&w.host());
        w.model().battleTarget = viewCode;
        p->setPlayer(&w.model());
        w.host().addChild(p, OpenBag::kZ, OpenBag::kTag);
        bag = p.get();
    }
    // The instance ids shown, in slot order (0 for an empty slot is left out).
    std::vector<int> shown() const {
        std::vector<int> out;
        for (const auto& s : bag->slots())
            if (s->value) out.push_back(s->value);
        return out;
    }
};

}  // namespace

TEST(OpenBag, EachTabListsItsTypesInStoreOrder) {
    Picker p;
    World& w = p.w;
    const int sword = w.stack(1, 1)->idrd, book = w.stack(11, 2)->idrd, box = w.stack(21, 1)->idrd;
    const int card = w.stack(29, 1)->idrd, gem = w.stack(19, 1)->idrd, armour = w.stack(4, 1)->idrd;
    const int last = w.stack(35, 1)->idrd, stone = w.stack(15, 5)->idrd;
    // Never listed: worn, used up, parked only, an ItemType between the groups or above them, no catalog entry.
    w.stack(1, 1)->status = 1;
    w.stack(15, 0);
    w.stack(15, 0)->reserved = 2;
    w.stack(10, 1);
    w.stack(20, 1);
    w.stack(36, 1);
    w.stack(77, 3);
    p.build();
    EXPECT_EQ(p.shown(), (std::vector<int>{box, card, last}));
    EXPECT_EQ(p.bag->lower(), 21);
    EXPECT_EQ(p.bag->upper(), 35);
    p.bag->menuType2Callback();
    EXPECT_EQ(p.shown(), (std::vector<int>{sword, armour}));
    p.bag->menuType3Callback();
    EXPECT_EQ(p.shown(), (std::vector<int>{book, gem, stone}));
    // The open tab is the disabled one: it shows the lit picture.
    EXPECT_TRUE(p.bag->tabs()[0]->isEnabled());
    EXPECT_TRUE(p.bag->tabs()[1]->isEnabled());
    EXPECT_FALSE(p.bag->tabs()[2]->isEnabled());
    EXPECT_EQ(p.bag->tabs()[2]->shownImage()->frameName(), "btsmall.png");
    EXPECT_EQ(p.bag->tabs()[0]->shownImage()->frameName(), "btsmall_dis.png");
}

TEST(OpenBag, SlotsShowTheFirst24WithTheirStarIconAndCount) {
    Picker p;
    World& w = p.w;
    std::vector<int> ids;
    for (int i = 0; i < 30; ++i) ids.push_back(w.stack(15, i % 3 == 0 ? 1 : 12, 1 + i % 5)->idrd);
    p.build();
    p.bag->menuType3Callback();
    EXPECT_EQ(p.shown(), std::vector<int>(ids.begin(), ids.begin() + 24));
    const ControlObject& one = *p.bag->slots()[0];
    const ControlObject& twelve = *p.bag->slots()[1];
    EXPECT_EQ(one.label->string(), "") << "a stack of one shows no number";
    EXPECT_EQ(twelve.label->string(), "12");
    // Right-aligned at x 55 of the slot: "12" is 2 × 10 wide at scale 0.8.
    EXPECT_FLOAT_EQ(twelve.label->boxInParent().maxX(), 55);
    EXPECT_FLOAT_EQ(twelve.label->boxInParent().minX(), 55 - 16);
    EXPECT_EQ(twelve.normalImage()->frameName(), "mvitem2.png");
    EXPECT_EQ(twelve.icon->frameName(), "itemicon15_2.png");
    EXPECT_EQ(twelve.id, 15);
    // Four rows of six, the first at the top.
    EXPECT_FLOAT_EQ(p.bag->slots()[7]->position().x, 55 + 65);
    EXPECT_FLOAT_EQ(p.bag->slots()[7]->position().y, 310 - 65);

    // Earlier stacks leave: the later ones move up at the next reload, on the same tab.
    w.model().store.erase(w.model().store.begin(), w.model().store.begin() + 3);
    p.bag->viewItemReload();
    EXPECT_EQ(p.bag->lower(), 11);
    EXPECT_EQ(p.shown(), std::vector<int>(ids.begin() + 3, ids.begin() + 27));
}

TEST(OpenBag, ATabWithNothingShowsDisabledEmptySlots) {
    Picker p;
    p.w.stack(1, 1);
    p.build();
    for (const auto& s : p.bag->slots()) {
        EXPECT_FALSE(s->isEnabled());
        EXPECT_EQ(s->shownImage()->frameName(), "mvitem0.png");
        EXPECT_EQ(s->icon->frameName(), "mvitemunlock.png");
    }
}

TEST(OpenBag, ATapOpensTheItemPopupWithTheViewCodeOfTheMomentOfTheTap) {
    Picker p;
    World& w = p.w;
    ItemObject* box = w.stack(21, 2);
    p.build(9999);
    ControlObject* slot = p.bag->slots()[0].get();
    ASSERT_TRUE(w.harness().tap(slot)) << w.harness().lastError();
    ASSERT_EQ(w.host().of("item").size(), 1u);
    EXPECT_EQ(w.host().of("item")[0].a, 9999);
    EXPECT_EQ(w.host().of("item")[0].ptr, box);
    EXPECT_EQ(w.host().of("item")[0].b, 1) << "with its buttons";
    ASSERT_NE(w.host().itemView(), nullptr);
    w.host().removeChildByTag(itemstest::ItemsHost::kItemTag);

    // The host changes its view code after the listing (a forge tab does).
    w.model().battleTarget = 10003;
    ASSERT_TRUE(w.harness().tap(slot)) << w.harness().lastError();
    EXPECT_EQ(w.host().of("item").back().a, 10003);
}

TEST(OpenBag, AStackThatLeftTheStoreSinceTheListingHandsNoItem) {
    Picker p;
    World& w = p.w;
    ItemObject* box = w.stack(21, 2);
    p.build();
    ItemLists::erase(w.model().store, box);
    ASSERT_TRUE(w.harness().tap(p.bag->slots()[0].get())) << w.harness().lastError();
    EXPECT_EQ(w.host().of("item").front().ptr, nullptr);
    EXPECT_EQ(w.host().itemView(), nullptr) << "the item popup closed at once";
    // It answered close: the host heard a second viewItem with code 0.
    EXPECT_EQ(w.host().of("item").back().a, 0);
}
