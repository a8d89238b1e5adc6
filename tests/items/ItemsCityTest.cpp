// The item screens inside the real game: the road from the title to the war
// bag with taps only, a stack carried into the war bag and read back after
// the character is started again, the city's sale, merge and box actions,
// and the two files agreeing when the city removes the war bag itself.

#include <gtest/gtest.h>

#include "city/PanelView.h"
#include "city/city.h"
#include "items/BagView.h"
#include "items/LorenView.h"
#include "shell/codes/ItemAction.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "shell/save/SaveStore.h"
#include "support/CityWorld.h"
#include "support/FrontEndWorld.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemView.h"
#include "shell/save/SlotsFile.h"
#include "widgets/OpenBag.h"

namespace {

constexpr int kStone = 15, kSword = 1;

city* town(GameControl& root) { return dynamic_cast<city*>(root.getChildByTag(ModelNumber::kCity)); }
BagView* bagOf(city* c) { return c ? dynamic_cast<BagView*>(c->getChildByTag(PopupTag::kWarBag)) : nullptr; }
ItemView* itemPopup(city* c) { return c ? dynamic_cast<ItemView*>(c->getChildByTag(city::kItemTag)) : nullptr; }

// A stack put into the store (a test's set-up, not a tap).
ItemObject* give(PlayerClass& m, int id, int count, int lv, int idrd) {
    auto it = std::make_shared<ItemObject>();
    it->id = id;
    it->count = count;
    it->lv = lv;
    it->star = lv;
    it->idrd = idrd;
    if (id == kStone) it->upc1 = 50 * lv;
    m.store.push_back(it);
    return it.get();
}

// Taps from the title to a started character in slot 1: the city is current.
city* startFromTitle(frontend::World& w) {
    menu* title = w.title();
    if (!title) return nullptr;
    EXPECT_TRUE(w.harness().tap(title->playButton())) << w.harness().lastError();
    w.harness().advance(1.0);
    createchar* slots = w.slots();
    if (!slots) return nullptr;
    // The first slot is preselected; another would be chosen with a tap.
    EXPECT_FALSE(slots->slotButtons()[0]->isEnabled());
    EXPECT_TRUE(w.harness().tap(slots->startButton())) << w.harness().lastError();
    w.harness().advance(3.0);
    return town(w.root());
}

// A new character started from the title by taps, at a level (set, not played to).
city* startAtLevel(frontend::World& w, int lv) {
    w.toTitle();
    city* c = startFromTitle(w);
    if (c) w.root().model().character->lv = lv;
    return c;
}

// Taps the town panel's button, then the button of the panel code.
void openByTaps(eng::Harness& h, city* c, int panelCode) {
    EXPECT_TRUE(h.tap(c->getChildByTag(city::kDisplayMenuTag)->children().at(3).get())) << h.lastError();
    auto* panel = dynamic_cast<PanelView*>(c->getChildByTag(PopupTag::kPanel));
    ASSERT_NE(panel, nullptr);
    h.advance(1.0);
    EXPECT_TRUE(h.tap(panel->button(panelCode))) << h.lastError();
    h.advance(1.0);
}

// The war bag opened by taps from the town panel.
BagView* openBagByTaps(eng::Harness& h, city* c) {
    openByTaps(h, c, 4);
    return bagOf(c);
}

// Taps the button of the item popup now shown (opened from viewCode for the
// item) that answers the item action; false when the popup offers none.
bool tapAction(eng::Harness& h, city* c, int viewCode, ItemObject* item, int action) {
    ItemView* view = itemPopup(c);
    const ItemObjectOpen* entry = c->player()->itemCatalog.find(item->id);
    if (!view || !view->buttonMenu() || !entry) return false;
    std::vector<ItemButton> buttons = ItemView::buttonsFor(viewCode, *item, *entry);
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].code == action) return h.tap(view->buttonMenu()->children().at(i).get());
    return false;
}

// Taps a stack in the war bag's picker (its tab first) and then the popup's button.
bool pickAndAct(eng::Harness& h, city* c, BagView* bag, int tab, ItemObject* item, int action) {
    eng::MenuItem* tabButton = bag->picker()->tabs().at(static_cast<size_t>(tab));
    if (tabButton->isEnabled() && !h.tap(tabButton)) return false;
    for (const auto& slot : bag->picker()->slots())
        if (slot->value == item->idrd) {
            if (!h.tap(slot.get())) return false;
            return tapAction(h, c, ItemViewCode::kStoreBesideBag, item, action);
        }
    return false;
}

// Opens the city on a character of that level and gold with an empty store.
city* openWithEmptyStore(citytest::World& w, int lv, int gold = 0) {
    citytest::Character ch;
    ch.lv = lv;
    ch.gold = gold;
    city* c = w.open(ch);
    w.model().store.clear();
    return c;
}

}  // namespace

TEST(ItemsInTheCity, FromTheTitleToTheWarBagAndBackWithTapsOnly) {
    NEED_ASSETS();
    frontend::World w;
    // The war bag is offered from level 5.
    city* c = startAtLevel(w, 5);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.root().model();
    const std::string bagFile = SavedFiles::characterName("iteminbag", m.character->id);
    ASSERT_FALSE(w.saved(bagFile));

    BagView* bag = openBagByTaps(w.harness(), c);
    ASSERT_NE(bag, nullptr);
    EXPECT_FALSE(c->isEnable());
    EXPECT_TRUE(w.saved(bagFile)) << "the first opening makes the war-bag file";
    EXPECT_EQ(bag->capacity(), 8);

    // Carry a stack in through its item popup, then close.
    ItemObject* stones = give(m, kStone, 7, 2, 4242);
    bag->updateBag();
    ASSERT_TRUE(pickAndAct(w.harness(), c, bag, 2, stones, ItemAction::kIntoWarBag)) << w.harness().lastError();
    ASSERT_EQ(m.warBag.size(), 1u);
    EXPECT_EQ(bag->slots()[0]->label->string(), "7");
    ASSERT_TRUE(w.harness().tap(bag->getChildByTag(PopupFrame::kPanelTag)->getChildByTag(BagView::kButtonMenuTag)->children().at(1).get()))
        << w.harness().lastError();
    w.harness().advance(1.0);
    EXPECT_EQ(bagOf(c), nullptr);
    EXPECT_TRUE(c->isEnable());
    const int bagId = m.warBag[0]->idrd;

    // Leave for the slots and start the character again: the stack comes back from the file.
    w.harness().back();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kCharacterSlots);
    w.harness().advance(1.0);
    ASSERT_TRUE(w.harness().tap(w.slots()->startButton())) << w.harness().lastError();
    w.harness().advance(3.0);
    c = town(w.root());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(m.warBag.empty()) << "a start forgets the war bag in memory";
    EXPECT_FALSE(m.warBagLoaded);
    m.character->lv = 5;
    for (const auto& it : m.store)
        EXPECT_FALSE(it->id == kStone && it->lv == 2 && it->count == 7) << "the store file has no copy of it";
    bag = openBagByTaps(w.harness(), c);
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(m.warBag.size(), 1u);
    EXPECT_EQ(m.warBag[0]->idrd, bagId);
    EXPECT_EQ(m.warBag[0]->count, 7);
    EXPECT_EQ(m.warBag[0]->lv, 2);
    EXPECT_EQ(bag->counter()->string(), std::string(m.getText(193)) + ": 1/8");
}

TEST(ItemsInTheCity, SaleMergeAndBoxFromTheWarBagsPickerReloadIt) {
    NEED_ASSETS();
    citytest::World w;
    city* c = openWithEmptyStore(w, 5, 10);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // A merge needs an entry that allows it.
    m.itemCatalog.find(kStone)->isghep = true;
    ItemObject* stones = give(m, kStone, 5, 1, 11);
    const int stoneBox = 22;  // type 26
    ItemObject* box = give(m, stoneBox, 1, 2, 12);
    c->openPopup(PopupTag::kWarBag);
    BagView* bag = bagOf(c);
    ASSERT_NE(bag, nullptr);
    w.harness().advance(1.0);

    ASSERT_TRUE(pickAndAct(w.harness(), c, bag, 2, stones, ItemAction::kSell)) << w.harness().lastError();
    EXPECT_EQ(stones->count, 4);
    EXPECT_EQ(m.character->gold, 10 + m.itemCatalog.find(kStone)->pricesell);
    EXPECT_EQ(bag->picker()->slots()[0]->label->string(), "4") << "the picker reloaded";

    ASSERT_TRUE(pickAndAct(w.harness(), c, bag, 2, stones, ItemAction::kMerge)) << w.harness().lastError();
    EXPECT_FALSE(ItemLists::contains(m.store, stones));
    ASSERT_EQ(m.store.back()->id, kStone);
    EXPECT_EQ(m.store.back()->lv, 2);
    EXPECT_EQ(bag->picker()->slots()[0]->value, m.store.back()->idrd);

    ASSERT_TRUE(pickAndAct(w.harness(), c, bag, 0, box, ItemAction::kOpenBox)) << w.harness().lastError();
    EXPECT_FALSE(ItemLists::contains(m.store, box));
    EXPECT_GE(m.store.back()->count, 2) << "the level-2 stones joined the merged stone";
    EXPECT_EQ(bag->picker()->slots()[0]->value, 0) << "the box tab is empty now";
}

TEST(ItemsInTheCity, MovesBeforeTheCityRemovesTheWarBagReachBothFiles) {
    NEED_ASSETS();
    citytest::World w;
    city* c = openWithEmptyStore(w, 10);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    ItemObject* stones = give(m, kStone, 7, 2, 21);
    ItemObject* sword = give(m, kSword, 1, 3, 22);
    w.root().saveItemOpen();
    // The forge stands in: the city removes the war bag to open it.
    citytest::FakePopups fakes;
    fakes.add(*c, PopupTag::kForge);
    c->openPopup(PopupTag::kWarBag);
    ASSERT_NE(bagOf(c), nullptr);
    c->viewItem(ItemAction::kIntoWarBag, stones, false);
    ASSERT_EQ(m.warBag.size(), 1u);
    c->viewItem(ItemAction::kForge, sword, false);
    EXPECT_EQ(bagOf(c), nullptr);
    ASSERT_NE(c->getChildByTag(PopupTag::kForge), nullptr);

    // A kill now: the next start reads both files and finds the stack once.
    std::unique_ptr<PlayerClass> next = w.reread();
    ASSERT_EQ(next->warBag.size(), 1u);
    EXPECT_EQ(next->warBag[0]->idrd, stones->idrd);
    EXPECT_EQ(next->warBag[0]->count, 7);
    ASSERT_EQ(next->store.size(), 1u);
    EXPECT_EQ(next->store[0]->idrd, 22);
}

TEST(ItemsInTheCity, TheWarBagWithoutHouseFourStillOpensWithEightSlots) {
    NEED_ASSETS();
    citytest::World w;
    city* c = openWithEmptyStore(w, 5);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(w.model().houses.find(4), nullptr) << "the template has house 4";
    w.model().houses.find(4)->lv = 3;
    c->openPopup(PopupTag::kWarBag);
    ASSERT_NE(bagOf(c), nullptr);
    EXPECT_EQ(bagOf(c)->capacity(), 11);
    c->removePopup(PopupTag::kWarBag);
    w.model().houses.clear();
    c->openPopup(PopupTag::kWarBag);
    ASSERT_NE(bagOf(c), nullptr);
    EXPECT_EQ(bagOf(c)->capacity(), 8);
}

namespace {

LorenView* forgeOf(city* c) { return c ? dynamic_cast<LorenView*>(c->getChildByTag(PopupTag::kForge)) : nullptr; }

// Taps a stack in a picker (its tab first) and then the item popup's button.
bool pickIn(eng::Harness& h, city* c, OpenBag* picker, int tab, ItemObject* item, int action) {
    eng::MenuItem* tabButton = picker->tabs().at(static_cast<size_t>(tab));
    if (tabButton->isEnabled() && !h.tap(tabButton)) return false;
    for (const auto& slot : picker->slots())
        if (slot->value == item->idrd) {
            if (!h.tap(slot.get())) return false;
            return tapAction(h, c, c->player()->battleTarget, item, action);
        }
    return false;
}

}  // namespace

TEST(ItemsInTheCity, FromTheTitleToTheForgeAnUpgradeWithTapsOnly) {
    NEED_ASSETS();
    frontend::World w;
    // The forge is offered from level 10.
    city* c = startAtLevel(w, 10);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.root().model();
    ItemObject* sword = give(m, kSword, 1, 3, 5151);
    ItemObject* stones = give(m, kStone, 5, 1, 5252);
    openByTaps(w.harness(), c, 2);
    LorenView* forge = forgeOf(c);
    ASSERT_NE(forge, nullptr);
    EXPECT_EQ(forge->tab(), 1);

    ASSERT_TRUE(pickIn(w.harness(), c, forge->picker(), 1, sword, ItemAction::kIntoForgeSlot));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(pickIn(w.harness(), c, forge->picker(), 2, stones, ItemAction::kIntoForgeSlot)) << i;
    EXPECT_EQ(forge->mainSlot()->id, sword->idrd);
    EXPECT_EQ(stones->count, 2);
    EXPECT_EQ(stones->reserved, 3);
    EXPECT_EQ(forge->statusLine()->string(), std::string(m.getText(154)) + ": 75%");
    w.harness().random().queueUniform(0.1);
    ASSERT_TRUE(w.harness().tap(forge->okButton())) << w.harness().lastError();
    EXPECT_EQ(sword->up, 1);
    EXPECT_EQ(stones->count, 2);
    EXPECT_EQ(stones->reserved, 0);

    // The item file was written with the upgrade.
    SaveStore store(w.harness().files());
    PlayerClass again;
    store.read(SlotsFile::kFile, again);
    again.beginCharacter(again.slots.at(0));
    store.readKinds(ReadAt::PlayedStart, again);
    ItemObject* saved = ItemLists::byIdrd(again.store, 5151);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->up, 1);
    EXPECT_EQ(saved->count, 1) << "the parked unit is saved as an ordinary unit";

    ASSERT_TRUE(w.harness().tap(forge->closeButton())) << w.harness().lastError();
    w.harness().advance(1.0);
    EXPECT_EQ(forgeOf(c), nullptr);
    EXPECT_TRUE(c->isEnable());
    EXPECT_EQ(sword->count, 1);
    EXPECT_EQ(sword->reserved, 0);
}

TEST(ItemsInTheCity, TheItemPopupsForgeButtonsOpenTheForgeWithTheItem) {
    NEED_ASSETS();
    for (int code : {ItemAction::kForge, ItemAction::kForgeRecipe}) {
        citytest::World w;
        city* c = openWithEmptyStore(w, 10);
        ASSERT_NE(c, nullptr);
        PlayerClass& m = w.model();
        ItemObject* item = code == ItemAction::kForge ? give(m, kSword, 1, 3, 31) : give(m, 26, 1, 1, 32);
        c->openPopup(PopupTag::kWarBag);
        BagView* bag = bagOf(c);
        ASSERT_NE(bag, nullptr);
        w.harness().advance(1.0);
        ASSERT_TRUE(pickAndAct(w.harness(), c, bag, code == ItemAction::kForge ? 1 : 2, item, code))
            << w.harness().lastError();
        EXPECT_EQ(bagOf(c), nullptr);
        LorenView* forge = forgeOf(c);
        ASSERT_NE(forge, nullptr);
        EXPECT_EQ(forge->tab(), code == ItemAction::kForge ? 1 : 2);
        EXPECT_EQ(forge->mainSlot()->id, item->idrd);
        EXPECT_EQ(item->reserved, 1);
        EXPECT_FALSE(c->isEnable());
    }
}

TEST(ItemsInTheCity, AHeroCardFromTheForgesPickerGivesEveryParkedUnitBack) {
    NEED_ASSETS();
    citytest::World w;
    city* c = openWithEmptyStore(w, 10);
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    ItemObject* sword = give(m, kSword, 1, 3, 41);
    ItemObject* stones = give(m, kStone, 5, 1, 42);
    ItemObject* card = give(m, 18, 2, 2, 43);  // a hero card
    citytest::FakePopups fakes;
    fakes.add(*c, PopupTag::kDrawResult);
    PopupArgs upgrade{LorenView::kUpgrade};
    upgrade.item = sword;
    c->openPopup(PopupTag::kForge, upgrade, false, false);
    LorenView* forge = forgeOf(c);
    ASSERT_NE(forge, nullptr);
    c->viewItem(ItemAction::kIntoForgeSlot, stones, false);
    c->viewItem(ItemAction::kIntoForgeSlot, stones, false);
    EXPECT_EQ(stones->reserved, 2);
    c->viewItem(ItemAction::kUseHeroCard, card, false);
    EXPECT_EQ(forgeOf(c), nullptr);
    ASSERT_NE(c->getChildByTag(PopupTag::kDrawResult), nullptr);
    EXPECT_EQ(stones->count, 5);
    EXPECT_EQ(stones->reserved, 0);
    EXPECT_EQ(sword->count, 1);
    EXPECT_EQ(sword->reserved, 0);
    EXPECT_EQ(card->count, 1);
}
