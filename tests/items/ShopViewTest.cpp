// The shop and its purchase popup on the real city: the free restock at
// opening and by the countdown, the draw of the stock, the purchase with
// its bounds, payment, delivery, saves and quest, the refusals that charge
// nothing (no room, a stock or balance gone under the popup), the paid
// refresh and its refusals, and a countdown that closing, reopening and a
// restart leave where it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "items/ShopView.h"
#include "items/ShopViewGo.h"
#include "scene/Label.h"
#include "shell/rules/LoadClass.h"
#include "shell/codes/ModelNumber.h"
#include "shell/codes/PopupTag.h"
#include "support/CityWorld.h"
#include "shell/save/QuestFile.h"
#include "shell/save/SlotsFile.h"
#include "widgets/Countdown.h"

namespace {

using citytest::Character;
using citytest::World;
using citytest::labelText;

// Entries of the catalogue every case uses: a chest sold for money at level 1
// only, and a second chest.
constexpr int kChest = 23, kOtherChest = 19;

// Expected texts are looked up by id, so a change of wording in the game's texts does not break a
// check.
std::string text(World& w, int id) { return w.root().getText(id); }

// A missing label yields a colour that is neither the red nor the green the tests ask for, so its
// absence fails the check and does not pass by chance.
eng::Color3B labelColour(eng::Node* parent, int tag) {
    auto* l = parent ? dynamic_cast<eng::Label*>(parent->getChildByTag(tag)) : nullptr;
    return l ? l->color() : eng::Color3B(1, 2, 3);
}

// Whether a label somewhere under the node shows exactly that text.
bool shows(const eng::Node* node, const std::string& s) {
    // Null counts as not showing the text, so callers can pass the dialog's node without first
    // checking that the dialog is open.
    if (!node) return false;
    if (auto* l = dynamic_cast<const eng::Label*>(node); l && l->getString() == s) return true;
    // The search goes down through all levels of children, as the text may sit deep inside a
    // dialog.
    for (const auto& child : node->children())
        if (shows(child.get(), s)) return true;
    return false;
}

// Puts exactly these entries (catalogue id, count, level) in the stock.
void setStock(PlayerClass& m, const std::vector<std::tuple<int, int, int>>& rows) {
    // The old stock is cleared first, so entries from an earlier draw cannot stay listed. The
    // tests also set a restock time in the future; otherwise the shop would draw a new stock over
    // this one.
    for (const auto& e : m.itemCatalog) {
        e->isshop = false;
        e->countshop = 0;
    }
    for (auto [id, count, level] : rows) {
        ItemObjectOpen* e = m.itemCatalog.find(id);
        // A failed assertion leaves only this helper, not the test that called it. Such assertions
        // also need a function that returns nothing, which is why the helpers using them are void.
        ASSERT_NE(e, nullptr) << id;
        e->isshop = true;
        e->countshop = count;
        e->lvshop = level;
    }
}

// Leaves only these entries in the shop's pool: every other entry of a shop
// type becomes a plain item (type 17).
void setPool(PlayerClass& m, const std::set<int>& ids) {
    // The types are changed in this world's catalogue and not put back, so a second call can
    // narrow the pool but not widen it. Entries already in stock stay there until the next
    // restock.
    for (const auto& e : m.itemCatalog)
        if (e->type >= ShopView::kFirstType && !ids.count(e->id)) e->type = 17;
}

// The level of house 3 decides the number of stock slots: 8 at level 0 and 12 at level 4.
void setShopHouse(PlayerClass& m, int level) {
    HouseObjectOpen* house = m.houses.find(3);
    ASSERT_NE(house, nullptr);
    house->lv = level;
}

// Sums over all stacks of the same id and level, so it does not matter how a delivery was spread.
// It works on the live player and on one read back from disk.
int owned(PlayerClass& m, int id, int level) {
    int n = 0;
    for (const auto& item : m.store)
        if (item->id == id && item->lv == level) n += item->count;
    return n;
}

// Gives null once the shop is closed, which the tests use to see that it is gone.
ShopView* shopOf(city& c) { return dynamic_cast<ShopView*>(c.getChildByTag(ShopView::kTag)); }

// Opens the shop as the panel does and lets the opening run.
ShopView* openShop(World& w, city& c, double wait = 0.5) {
    // The default wait of half a second ends before the 0.6 s after which an overdue restock runs.
    // A test can thus look at the waiting shop or queue its draws; a longer wait takes it past the
    // restock.
    c.openPopup(PopupTag::kShop);
    w.harness().advance(wait);
    return shopOf(c);
}

// Gives null when the entry has no card or the tap does not land, as on a switched-off button. The
// half second lets the popup finish opening.
ShopViewGo* openPurchase(World& w, ShopView& shop, int id) {
    AppObject* card = shop.cardOf(id);
    if (!card || !w.harness().tap(card->button())) return nullptr;
    w.harness().advance(0.5);
    return shop.purchase();
}

TEST(Shop, SlotCountAndCountdownByTheRules) {
    // The slots are 8 plus the level, with the level held between 0 and 32: -3 still gives 8 and
    // 90 gives 40.
    const std::pair<int, int> slots[] = {{-3, 8}, {0, 8}, {1, 9}, {31, 39}, {32, 40}, {90, 40}};
    for (auto [level, expected] : slots) EXPECT_EQ(ShopView::slotCount(level), expected) << level;
    EXPECT_EQ(Countdown::minutes(599), "09:59");
    // A time already past shows as zero and not as a negative number.
    EXPECT_EQ(Countdown::minutes(61), "01:01");
    EXPECT_EQ(Countdown::minutes(-4), "00:00");
}

TEST(Shop, OpeningAfterTheRestockTimeWaitsThenRestocksForFreeAndSaves) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.money = 50});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // A restock time of 0 lies far in the past, so a restock is due as soon as the shop opens.
    m.character->shoptime = 0;
    setShopHouse(m, 4);
    // Held only in memory: it reaches the file only if the restock saves the items.
    auto marker = std::make_shared<ItemObject>();
    marker->id = 15;
    marker->idrd = 4242;
    marker->lv = 3;
    marker->count = 1;
    m.store.push_back(marker);

    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->slots(), 12);
    EXPECT_TRUE(shop->cards().empty()) << "no restock before 0.6 s";
    EXPECT_FALSE(w.harness().tap(shop->refreshButton())) << "the buttons are off while it waits";

    // Together with the half second of the opening this makes 0.7 s, just past the 0.6 s wait.
    w.harness().advance(0.2);
    EXPECT_EQ(shop->stockTotal(), 12);
    EXPECT_FALSE(shop->cards().empty());
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCounterTag), text(w, ShopView::kStockText) + ": 12/12");
    // The counter is red while the stock fills every slot and green once it is below that.
    EXPECT_EQ(labelColour(shop->panel(), ShopView::kCounterTag), eng::Color3B(255, 0, 0));
    const uint32_t restock = m.character->shoptime;
    // The next restock is 600 seconds ahead. The second of slack allows for the clock moving on
    // between the restock and this line.
    EXPECT_GE(restock, w.now() + 599);
    EXPECT_LE(restock, w.now() + 600);
    EXPECT_EQ(m.character->money, 50) << "the opening restock is free";
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCountdownTag), "") << "the countdown waits for its first tick";

    // The player is read back from the files, so these checks fail if the restock changed only the
    // memory.
    std::unique_ptr<PlayerClass> saved = w.reread();
    EXPECT_EQ(saved->character->shoptime, restock) << "the character records are written";
    EXPECT_EQ(owned(*saved, 15, 3), 1) << "the item file is written";

    // One tick later the 600 seconds have become 599, shown as 09:59.
    w.harness().advance(1.0);
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCountdownTag), text(w, ShopView::kCountdownText) + ": 09:59");
    EXPECT_TRUE(w.harness().tap(shop->refreshButton())) << "the shop is on after the restock";
}

TEST(Shop, TheStockIsDrawnWithReplacementFromThePoolWithOneLevelPerEntry) {
    NEED_ASSETS();
    struct Draw {
        // The expected stock of one entry: how many of the eight slots it won and the level it was
        // given.
        int id, count, level;
    };
    struct Case {
        const char* name;
        std::set<int> pool;
        std::vector<double> draws;  // the random draws in order
        std::vector<Draw> stock;
    };
    // The pool keeps catalogue order (19 before 21 before 23); 8 slots.
    const Case cases[] = {
        {"one entry fills every slot with one level roll", {21}, {0.3, 0.99, 0.1, 0.2, 0.4, 0.5, 0.6, 0.7, 0.8},
         {{21, 8, 6}}},
        {"a draw of exactly 1 folds back to the first entry, a level roll of 1 to the lowest",
         {19, 21},
         {1.0, 0.5, 0.7, 1.0, 0.0, 0.0, 0.6, 0.6, 0.6, 0.6},
         {{19, 3, 1}, {21, 5, 1}}},
    };
    // An entry's level is rolled right after it is first picked. With one entry the second draw is
    // that roll, and the other eight are picks. In the second case the picks 1.0, 0.0 and 0.0 go
    // to 19 and 0.7 and four times 0.6 go to 21, which makes 3 and 5.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        PlayerClass& m = w.model();
        m.character->shoptime = 0;
        setShopHouse(m, 0);
        setPool(m, k.pool);
        ShopView* shop = openShop(w, *c);
        ASSERT_NE(shop, nullptr);
        // The draws are queued while the shop still waits, so the restock takes them from the
        // first one on. Queued before the opening, they could be used up by something else.
        for (double r : k.draws) w.harness().random().queueUniform(r);
        w.harness().advance(0.2);
        // Nothing left over means eight picks plus one level roll for each different entry: 9
        // draws in the first case, 10 in the second. One roll per unit would need more.
        EXPECT_EQ(w.harness().random().queued(), 0u) << "every queued draw was used";
        int listed = 0;
        // Counts the whole catalogue, so an entry left over from an older stock would show up
        // here.
        for (const auto& e : m.itemCatalog) listed += e->isshop;
        EXPECT_EQ(listed, static_cast<int>(k.stock.size()));
        // An entry gets one card however many slots it won; the number is on the card.
        EXPECT_EQ(shop->cards().size(), k.stock.size());
        for (const Draw& d : k.stock) {
            const ItemObjectOpen* e = m.itemCatalog.find(d.id);
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->isshop) << d.id;
            EXPECT_EQ(e->countshop, d.count) << d.id;
            EXPECT_EQ(e->lvshop, d.level) << d.id;
            EXPECT_EQ(labelText(shop->cardOf(d.id), ShopView::kStockTag), std::to_string(d.count));
        }
    }
}

TEST(Shop, AnEmptyPoolGivesAnEmptyStockAndAWorkingShop) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.character->shoptime = 0;
    setShopHouse(m, 0);
    // With no entry to pick from, the restock has to end without a draw and still switch the shop
    // on again, or the player could not close it.
    setPool(m, {});
    ShopView* shop = openShop(w, *c, 0.8);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->cards().empty());
    EXPECT_EQ(shop->stockTotal(), 0);
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCounterTag), text(w, ShopView::kStockText) + ": 0/8");
    EXPECT_EQ(labelColour(shop->panel(), ShopView::kCounterTag), eng::Color3B(0, 255, 0));
    EXPECT_TRUE(w.harness().logged("the stock stays empty"));
    EXPECT_TRUE(w.harness().tap(shop->closeButton()));
    w.harness().advance(1.0);
    EXPECT_EQ(shopOf(*c), nullptr);
    // The city is off while the shop is open; closing must hand it back.
    EXPECT_TRUE(c->isEnable());
}

TEST(Shop, APurchaseWithinItsBoundsPaysGivesAtTheShopLevelAndSaves) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.money = 0, .gold = 7});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    const ItemObjectOpen* chest = m.itemCatalog.find(kChest);
    ASSERT_NE(chest, nullptr);
    // The sums below are about money only, so the test stops if the catalogue sells the chest for
    // gold.
    ASSERT_TRUE(chest->ismoney);
    const int price = chest->pricem;
    // The money covers two chests while three are in stock, so the two limits are reached at
    // different counts.
    m.character->money = 2 * price;
    m.character->shoptime = w.now() + 300;
    setStock(m, {{kChest, 3, 1}, {kOtherChest, 1, 1}});
    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->stockTotal(), 4);

    ShopViewGo* go = openPurchase(w, *shop, kChest);
    ASSERT_NE(go, nullptr);
    // If the shop stayed on, a refresh could swap the stock while the player is choosing a count.
    EXPECT_FALSE(w.harness().tap(shop->refreshButton())) << "the shop is off under its purchase popup";
    // One row is the state the popup must show after its tap, beginning with the untouched popup.
    struct Step {
        eng::MenuItem* tap;  // null: as opened
        int count;
        bool minus, plus, buy;
    };
    // Minus is off at 1 and plus is off at the stock's 3. Buying depends on the balance alone
    // here: three chests cost more than the two that can be paid, and going back to 2 allows it
    // again.
    const Step steps[] = {
        {nullptr, 1, false, true, true},
        {go->plusButton(), 2, true, true, true},
        {go->plusButton(), 3, true, false, false},  // the stock's bound; three are not covered
        {go->minusButton(), 2, true, true, true},
    };
    for (const Step& s : steps) {
        if (s.tap) ASSERT_TRUE(w.harness().tap(s.tap)) << w.harness().lastError();
        SCOPED_TRACE(s.count);
        EXPECT_EQ(go->count(), s.count);
        EXPECT_EQ(labelText(go->panel(), ShopViewGo::kCountTag), std::to_string(s.count));
        EXPECT_EQ(labelText(go->panel(), ShopViewGo::kTotalTag),
                  text(w, ShopViewGo::kTotalText) + ": " + std::to_string(s.count * price));
        EXPECT_EQ(go->minusButton()->isEnabled(), s.minus);
        EXPECT_EQ(go->plusButton()->isEnabled(), s.plus);
        EXPECT_EQ(go->buyButton()->isEnabled(), s.buy);
    }

    ASSERT_TRUE(w.harness().tap(go->buyButton()));
    EXPECT_EQ(shop->purchase(), nullptr) << "the popup goes at once";
    // Two chests use up the whole balance, and the 7 gold stay, so only the entry's own currency
    // is charged.
    EXPECT_EQ(m.character->money, 0);
    EXPECT_EQ(m.character->gold, 7);
    EXPECT_EQ(owned(m, kChest, 1), 2);
    EXPECT_EQ(chest->countshop, 1);
    // One chest and one other chest remain. The counter compares this with the 8 slots, not with
    // the 4 units the stock began with.
    EXPECT_EQ(shop->stockTotal(), 2);
    EXPECT_EQ(labelText(shop->cardOf(kChest), ShopView::kStockTag), "1");
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCounterTag), text(w, ShopView::kStockText) + ": 2/8");
    EXPECT_EQ(labelColour(shop->panel(), ShopView::kCounterTag), eng::Color3B(0, 255, 0));
    EXPECT_TRUE(shows(c->getChildByTag(city::kDialogTag),
                      text(w, ShopView::kBoughtText) + " 2 " + chest->name));
    EXPECT_TRUE(m.quests.find(4)->isok);
    EXPECT_NE(w.root().getChildByTag(GameControl::kBannerTag), nullptr) << "the quest-done banner";
    // Payment and goods must both be on disk, or a restart could return one without the other.
    std::unique_ptr<PlayerClass> saved = w.reread();
    EXPECT_EQ(saved->character->money, 0);
    EXPECT_EQ(owned(*saved, kChest, 1), 2);

    // The last unit: the card stays listed, sold out, and the quest is not done twice.
    w.root().removeChildByTag(GameControl::kBannerTag, true);
    // The message of the first purchase has to go before the card can be tapped again. The banner
    // was removed as well, so that finding none at the end proves the quest did not fire twice.
    c->removeChildByTag(city::kDialogTag, true);
    m.character->money = price;
    go = openPurchase(w, *shop, kChest);
    ASSERT_NE(go, nullptr);
    // With one unit left the opening count is already the limit.
    EXPECT_FALSE(go->plusButton()->isEnabled());
    ASSERT_TRUE(w.harness().tap(go->buyButton()));
    EXPECT_EQ(chest->countshop, 0);
    AppObject* card = shop->cardOf(kChest);
    ASSERT_NE(card, nullptr);
    // The sold-out mark is a picture under the same tag that held the number, so code that looks
    // for a label there finds none.
    EXPECT_NE(dynamic_cast<eng::Sprite*>(card->getChildByTag(ShopView::kStockTag)), nullptr);
    EXPECT_EQ(dynamic_cast<eng::Label*>(card->getChildByTag(ShopView::kStockTag)), nullptr);
    EXPECT_FALSE(card->isButtonEnable());
    EXPECT_TRUE(shop->cardOf(kOtherChest)->isButtonEnable()) << "the other cards are on again";
    EXPECT_EQ(w.root().getChildByTag(GameControl::kBannerTag), nullptr);
}

TEST(Shop, APurchaseAndTheQuestItCompletesAreSavedAsOneStep) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    const ItemObjectOpen* chest = m.itemCatalog.find(kChest);
    ASSERT_NE(chest, nullptr);
    m.character->money = chest->pricem;
    m.character->shoptime = w.now() + 300;
    setStock(m, {{kChest, 1, 1}});
    // The quest is done while the purchase's step is still open, so its
    // mark reaches the disk with the purchase: a kill cannot keep one alone.
    std::vector<bool> doneInStep;
    // The banner maker runs at the moment a quest completes, which makes it a place to look at the
    // save store in the middle of the purchase. It returns an empty pointer, so no banner is
    // built.
    w.root().setQuestBannerMaker([&doneInStep](GameControl& root, const ArchiObjectOpen&) {
        doneInStep.push_back(root.saveStore().inStep());
        return eng::RefPtr<eng::Node>();
    });
    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    ShopViewGo* go = openPurchase(w, *shop, kChest);
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(w.harness().tap(go->buyButton()));
    // Exactly one true entry: the quest completed once, and the step was still open then.
    EXPECT_EQ(doneInStep, std::vector<bool>{true});
    EXPECT_FALSE(w.root().saveStore().inStep());
    // Reads the files with a separate store and player, so nothing held in memory can help. The
    // order matters: first the slots, then the character is begun, then its kinds and its quests
    // are read.
    PlayerClass back;
    SaveStore store(w.harness().files());
    store.read(SlotsFile::kFile, back);
    back.beginCharacter(back.slots.at(0));
    store.readKinds(ReadAt::PlayedStart, back);
    ASSERT_TRUE(store.read(QuestFile::kFile, back));
    EXPECT_EQ(owned(back, kChest, 1), 1);
    ASSERT_NE(back.quests.find(4), nullptr) << "the buy quest";
    EXPECT_TRUE(back.quests.find(4)->isok);
}

TEST(Shop, ARefusedPurchaseChargesAndGivesNothing) {
    NEED_ASSETS();
    struct Case {
        const char* name;
        int message;
        // Changes the world after the popup has opened with its buy button on. That is the gap in
        // which what the popup shows and what is true can drift apart.
        std::function<void(World&, PlayerClass&)> underThePopup;
    };
    const Case cases[] = {
        {"no room in the store", ShopView::kNoRoomText,
         [](World&, PlayerClass& m) {
             // The 24 fillers have another id than the chest, so the purchase cannot join one of
             // their stacks and needs a free place.
             for (int i = 0; i < 24; ++i) {
                 auto item = std::make_shared<ItemObject>();
                 item->id = kOtherChest;
                 item->idrd = 500 + i;
                 item->lv = 1 + i;
                 item->count = 1;
                 m.store.push_back(item);
             }
         }},
        {"the balance fell below the total", ShopView::kPoorText,
         [](World&, PlayerClass& m) { m.character->money -= 1; }},
        {"a restock under the popup took the entry away", ShopView::kStaleText,
         [](World& w, PlayerClass& m) {
             // The pool loses the chest, the clock jumps past the restock time 300 seconds ahead,
             // and the next tick of the countdown runs the free restock.
             setPool(m, {kOtherChest});
             w.harness().clock().advance(400);
             w.harness().advance(1.0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        World w;
        city* c = w.open(Character{});
        ASSERT_NE(c, nullptr);
        PlayerClass& m = w.model();
        const ItemObjectOpen* chest = m.itemCatalog.find(kChest);
        ASSERT_NE(chest, nullptr);
        m.character->money = chest->pricem;
        m.character->shoptime = w.now() + 300;
        setStock(m, {{kChest, 1, 1}});
        ShopView* shop = openShop(w, *c);
        ASSERT_NE(shop, nullptr);
        ShopViewGo* go = openPurchase(w, *shop, kChest);
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->buyButton()->isEnabled());
        // The buy button is not switched off by any of these changes, so the purchase has to check
        // room, balance and stock again when it is tapped.
        k.underThePopup(w, m);
        // The values are noted after the change and not before, so the effects of a lowered
        // balance or a restock are not taken for effects of the purchase.
        const int money = m.character->money, gold = m.character->gold, stock = chest->countshop;
        const size_t records = m.store.size();
        ASSERT_TRUE(w.harness().tap(go->buyButton()));
        EXPECT_EQ(w.toast(), text(w, k.message));
        EXPECT_EQ(m.character->money, money);
        EXPECT_EQ(m.character->gold, gold);
        EXPECT_EQ(m.store.size(), records);
        EXPECT_EQ(owned(m, kChest, 1), 0);
        EXPECT_EQ(chest->countshop, stock);
        // The popup also closes on a refusal, because the figures it shows may no longer hold.
        EXPECT_EQ(shop->purchase(), nullptr);
        EXPECT_FALSE(m.quests.find(4)->isok);
        EXPECT_TRUE(w.harness().tap(shop->refreshButton())) << "the shop is on again";
    }
}

TEST(Shop, PlusStopsBelowAStockThatARestockLoweredUnderThePopup) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    ItemObjectOpen* chest = m.itemCatalog.find(kChest);
    ASSERT_NE(chest, nullptr);
    // The balance covers far more than the stock, so only the stock can limit the count here.
    m.character->money = 100 * chest->pricem;
    // Two seconds ahead is not yet due at the opening, but it runs out while the popup is open.
    m.character->shoptime = w.now() + 2;
    setShopHouse(m, 0);
    setStock(m, {{kChest, 3, 1}});
    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    ShopViewGo* go = openPurchase(w, *shop, kChest);
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(w.harness().tap(go->plusButton()));
    ASSERT_TRUE(w.harness().tap(go->plusButton()));
    ASSERT_EQ(go->count(), 3);

    // The countdown's free restock under the popup leaves one chest: the
    // first draw takes it (its level roll next), the seven others the other chest.
    setPool(m, {kOtherChest, kChest});
    // The pool keeps catalogue order, the other chest first. 0.9 picks the chest and 0.0 rolls its
    // level 1; the next two zeros pick the other chest and roll its level, and six more fill the
    // remaining slots. The chest keeps its level, so the count alone makes the popup stale.
    for (double r : {0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}) w.harness().random().queueUniform(r);
    w.harness().advance(3.0);
    ASSERT_EQ(chest->countshop, 1);
    ASSERT_EQ(shop->purchase(), go) << "the popup is still open";
    EXPECT_FALSE(w.harness().tap(shop->refreshButton())) << "the restock leaves the shop off under the popup";

    // The popup still holds the 3 chosen before the restock, and minus takes one step to 2, not
    // straight to the new stock. Plus must therefore compare with less than the stock; a test for
    // equality would let the count run on from here.
    ASSERT_TRUE(w.harness().tap(go->minusButton()));
    EXPECT_EQ(go->count(), 2);
    EXPECT_FALSE(go->plusButton()->isEnabled()) << "2 is already above the stock of 1";
    const int money = m.character->money;
    // Two are asked for and one is left. The purchase is refused whole and does not sell the
    // single chest.
    ASSERT_TRUE(w.harness().tap(go->buyButton()));
    EXPECT_EQ(w.toast(), text(w, ShopView::kStaleText));
    EXPECT_EQ(m.character->money, money);
    EXPECT_EQ(chest->countshop, 1);
    EXPECT_EQ(owned(m, kChest, 1), 0);
}

TEST(Shop, APaidRefreshChargesTwentyAndKeepsTheRestockTime) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.money = 20});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    // A restock time still ahead keeps the opening from drawing, so the paid refresh is the only
    // thing that can change the stock.
    const uint32_t restock = w.now() + 100;
    m.character->shoptime = restock;
    setShopHouse(m, 0);
    setStock(m, {{kChest, 1, 1}});
    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->stockTotal(), 1);

    ASSERT_TRUE(w.harness().tap(shop->refreshButton()));
    const std::string ask = text(w, ShopView::kSpendText) + " 20 " + text(w, ShopView::kAskRefreshText);
    ASSERT_TRUE(shows(c->getChildByTag(city::kDialogTag), ask));
    EXPECT_FALSE(w.harness().tap(shop->closeButton())) << "the shop waits for the answer";
    // Answers yes in the way the dialog does: the city passes the answer on to the shop by its
    // tag.
    c->buttonDelegate(ShopView::kTag, 0, 0);
    // The 20 money are exactly the price, so the full balance must be enough.
    EXPECT_EQ(m.character->money, 0);
    // The paid draw changes the stock only. Were the time moved as well, paying would push the
    // next free restock away.
    EXPECT_EQ(m.character->shoptime, restock) << "the countdown goes on";
    EXPECT_EQ(shop->stockTotal(), 8) << "a new stock of 8";
    // The charge is on disk already, so a restart cannot give the money back.
    EXPECT_EQ(w.reread()->character->money, 0);
    EXPECT_TRUE(w.harness().tap(shop->guideButton())) << "the shop is on again";

    // Without 20 money: the one-button message, and nothing changes.
    m.character->money = 19;
    ASSERT_TRUE(w.harness().tap(shop->refreshButton()));
    EXPECT_TRUE(shows(c->getChildByTag(city::kDialogTag), text(w, ShopView::kPoorText)));
    // This message has a single button and is closed, not answered. The shop has to come back on
    // this path as well.
    c->closeDelegate(ShopView::kTag, 0, 0);
    EXPECT_EQ(m.character->money, 19);
    EXPECT_EQ(shop->stockTotal(), 8);
    EXPECT_TRUE(w.harness().tap(shop->guideButton()));
}

TEST(Shop, AConfirmAfterTheCountdownsFreeRestockChargesNothing) {
    NEED_ASSETS();
    World w;
    // The money would pay for the refresh twice over, so an unchanged balance cannot come from a
    // refusal for lack of it.
    city* c = w.open(Character{.money = 40});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.character->shoptime = w.now() + 2;
    setStock(m, {{kChest, 1, 1}});
    ShopView* shop = openShop(w, *c);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(w.harness().tap(shop->refreshButton()));
    ASSERT_NE(c->getChildByTag(city::kDialogTag), nullptr);
    // Three seconds run past the restock time two seconds ahead while the question is still open.
    w.harness().advance(3.0);
    const uint32_t restock = m.character->shoptime;
    // The new time was set 600 ahead during the wait, and up to about two seconds have passed
    // since, hence 598.
    EXPECT_GE(restock, w.now() + 598) << "the free restock ran under the question";
    c->buttonDelegate(ShopView::kTag, 0, 0);
    EXPECT_EQ(m.character->money, 40);
    EXPECT_EQ(m.character->shoptime, restock);
    // The player asked for a new stock and has just got one for free, so the shop says so and does
    // not charge for a second one.
    EXPECT_EQ(w.toast(), text(w, ShopView::kRestockedText));
    EXPECT_TRUE(w.harness().tap(shop->guideButton())) << "the shop is on again";
}

TEST(Shop, ClosingReopeningAndARestartLeaveTheCountdownWhereItWas) {
    NEED_ASSETS();
    World w;
    city* c = w.open(Character{.money = 100});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.character->shoptime = 0;
    ShopView* shop = openShop(w, *c, 1.0);
    ASSERT_NE(shop, nullptr);
    const uint32_t restock = m.character->shoptime;
    ASSERT_GT(restock, w.now());
    ASSERT_TRUE(w.harness().tap(shop->closeButton()));
    w.harness().advance(1.0);
    ASSERT_EQ(shopOf(*c), nullptr);
    ASSERT_TRUE(c->isEnable());

    // 100 seconds are well within the 600 of the countdown, so reopening must not count as a
    // reason to restock.
    w.harness().clock().advance(100);
    // The countdown label stays empty until its first tick, so this opening runs for more than a
    // second.
    shop = openShop(w, *c, 1.2);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(m.character->shoptime, restock) << "no new restock on reopening";
    EXPECT_EQ(m.character->money, 100);
    // The expected time is worked out from the stored restock time and the present clock: what
    // counts is when the restock is due, not how long the shop has been open.
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCountdownTag),
              text(w, ShopView::kCountdownText) + ": " + Countdown::minutes(restock - w.now()));
    EXPECT_EQ(w.reread()->character->shoptime, restock) << "a restart reads the same restock time";

    // Past the restock time while closed: the next opening restocks for free.
    ASSERT_TRUE(w.harness().tap(shop->closeButton()));
    w.harness().advance(1.0);
    // Together with the earlier 100 seconds this passes the restock time. A closed shop has no
    // countdown running, so the overdue restock must be noticed at the opening.
    w.harness().clock().advance(600);
    shop = openShop(w, *c, 1.0);
    ASSERT_NE(shop, nullptr);
    EXPECT_GE(m.character->shoptime, w.now() + 599);
    EXPECT_EQ(m.character->money, 100);
}

TEST(Shop, ARestartFindsTheStockItsRestockAndPurchasesLeft) {
    NEED_ASSETS();
    World w;
    // The stock is a real random draw, and its first card may sell for money or for gold, so the
    // character has plenty of both.
    city* c = w.open(Character{.money = 100000, .gold = 100000});
    ASSERT_NE(c, nullptr);
    PlayerClass& m = w.model();
    m.character->shoptime = 0;
    ShopView* shop = openShop(w, *c, 1.0);
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->cards().empty());
    const int bought = shop->cards().front()->id;
    ShopViewGo* go = openPurchase(w, *shop, bought);
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(w.harness().tap(go->buyButton()));
    c->removeChildByTag(city::kDialogTag, true);
    // The part of a catalogue entry that makes up the stock. The defaulted comparison lets two
    // whole lists be compared at once.
    struct Stock {
        int id, count, level;
        bool operator==(const Stock&) const = default;
    };
    // The entries are collected in catalogue order, which is the same before and after the
    // restart, so the lists need no sorting.
    auto stockOf = [](const PlayerClass& p) {
        std::vector<Stock> out;
        for (const auto& e : p.itemCatalog)
            if (e->isshop) out.push_back({e->id, e->countshop, e->lvshop});
        return out;
    };
    const std::vector<Stock> before = stockOf(m);
    ASSERT_FALSE(before.empty());
    const int total = shop->stockTotal();
    EXPECT_EQ(total, 7) << "eight drawn, one bought";
    const uint32_t restock = m.character->shoptime;
    const int money = m.character->money;
    ASSERT_TRUE(w.harness().tap(shop->closeButton()));
    w.harness().advance(1.0);

    // A restart reads the catalogue again from its copy, as every start does.
    LoadClass(w.harness().files()).setPlayer(nullptr, &m);
    // The stock lives in fields of the catalogue itself, and a start reads the catalogue anew.
    // Without saved counts and levels the purchased unit would be back on sale.
    EXPECT_EQ(stockOf(m), before) << "entries, counts and levels as they were";
    w.harness().clock().advance(60);
    shop = openShop(w, *c, 1.0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(m.character->shoptime, restock) << "no redraw before the restock time";
    EXPECT_EQ(m.character->money, money);
    EXPECT_EQ(shop->stockTotal(), total);
    EXPECT_EQ(labelText(shop->panel(), ShopView::kCounterTag), text(w, ShopView::kStockText) + ": 7/8");
    // Sold-out entries count too: if the purchase took the only unit, its card is still there.
    EXPECT_EQ(shop->cards().size(), before.size());
    AppObject* card = shop->cardOf(bought);
    ASSERT_NE(card, nullptr);
    const auto it = std::find_if(before.begin(), before.end(), [bought](const Stock& s) { return s.id == bought; });
    ASSERT_NE(it, before.end());
    // An entry bought down to 0 shows the sold-out picture, so its number is compared only while
    // units are left.
    if (it->count > 0) EXPECT_EQ(labelText(card, ShopView::kStockTag), std::to_string(it->count));
}

}  // namespace

namespace {

TEST(Shop, TheShopAndItsPurchasePopupAreReachedFromTheTitleByTaps) {
    NEED_ASSETS();
    World w;
    eng::Harness& h = w.harness();
    ASSERT_EQ(w.root().currentModel(), ModelNumber::kTitle);
    // The tap goes to a screen position and its result is not looked at; a miss shows in the
    // assertions that follow. The second of waiting covers the scene changes and popups, and also
    // the 0.6 s before the first restock.
    auto tap = [&h](float x, float y, double wait = 1.0) {
        h.tapAt({x, y});
        h.advance(wait);
    };
    tap(500, 190);  // the title: on to the character slots
    tap(680, 50);   // start the first slot
    city* c = w.scene();
    ASSERT_NE(c, nullptr);
    tap(60, 60);    // the feature panel
    tap(250, 350);  // its shop button; the first opening restocks
    // The shop must be there with cards, or the next tap would have no buy button to hit.
    ShopView* shop = shopOf(*c);
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->cards().empty());
    tap(150, 232);  // the first card's buy button
    ShopViewGo* go = shop->purchase();
    ASSERT_NE(go, nullptr);
    // The popup must be for the card that was tapped, not merely be open.
    EXPECT_EQ(go->entry()->id, shop->cards().front()->id);
    tap(553, 407);  // the purchase popup's close
    EXPECT_EQ(shop->purchase(), nullptr);
    tap(700, 411);  // the shop's close
    EXPECT_EQ(shopOf(*c), nullptr);
    // After both popups are closed by their own buttons the city must take taps again.
    EXPECT_TRUE(c->isEnable());
}

}  // namespace
