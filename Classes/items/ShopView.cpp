/*
 * Runs a shop whose stock is a random draw from the player's item catalogue, renewed free once a
 * stored restock time passes, or at once for a price. setPlayer builds the popup and either shows
 * the stock the catalogue already holds or schedules a draw. A restock goes through beginLoad,
 * receiveGetShop and openlistmap, which rebuilds the cards from the stock fields of the catalogue
 * entries. A purchase runs from checkBuyItem through a child popup to OkNap and sendBuyItem, which
 * tests stock, balance and room before paying. These paths end in settle, which decides whether
 * the buttons may come back on.
 */
#include "items/ShopView.h"

#include <algorithm>

#include "base/Log.h"
#include "items/ShopViewGo.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/DialogType.h"
#include "shell/root/GameServices.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStep.h"
#include "widgets/Countdown.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kCountdownKey = "updateSecond";
constexpr const char* kOpeningKey = "updateBegin";
constexpr const char* kSoldOut = "mvitememptyvong.png";
// The width inside an item card's border that its price and currency icon share.
constexpr float kPriceRoom = 128;
// Quest 4: the first purchase in the shop.
constexpr int kBuyQuest = 4;

}  // namespace

// A house level adds that many slots to the base, held between kBaseSlots and kMostSlots; level 0,
// or a negative one, gives the base.
int ShopView::slotCount(int houseLevel) { return std::clamp(houseLevel + kBaseSlots, kBaseSlots, kMostSlots); }

eng::RefPtr<ShopView> ShopView::create() { return eng::makeRef<ShopView>(); }

bool ShopView::init() { return eng::Sprite::init(); }

// The scheduled callbacks capture this, so none may outlive the shop.
ShopView::~ShopView() { unscheduleAll(); }

std::string ShopView::text(int id) const { return textOf(delegate_, id); }

CharObject* ShopView::character() const { return player_ ? player_->character.get() : nullptr; }

// Time decisions compare against this stored reading, so a method that depends on the present
// moment calls this first. Without services the clock reads 0.
void ShopView::readTime() { clock_ = services_ ? services_->clock.now() : 0; }

// Null when the entry has no card, as when it was not in stock at the last openlistmap.
AppObject* ShopView::cardOf(int id) const {
    for (const auto& card : cards_)
        if (card->id == id) return card.get();
    return nullptr;
}

ShopViewGo* ShopView::purchase() const { return dynamic_cast<ShopViewGo*>(getChildByTag(kChildTag)); }

// Builds the popup once; a built list marks it as done, and a second call changes nothing. The
// delegate has to be set before, since the texts are taken and the list is built with it here.
void ShopView::setPlayer(PlayerClass* player) {
    if (list_) {
        ENG_LOGW("shop: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.build(this, PanelKind::Large);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    eng::RefPtr<WidgetLabel> cost = WidgetLabel::create(WidgetStyle::line("%s %d", text(kCostText).c_str(), kRefreshPrice));
    cost->setScale(0.8f);
    cost->setPosition(340, 390);
    panel->addChild(cost, 100, 1);
    eng::RefPtr<eng::Sprite> money = WidgetStyle::getSprite(0, "mvmoney.png", 430, 385);
    money->setScale(0.5f);
    panel->addChild(money, 15);

    eng::RefPtr<eng::MenuItem> refresh = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kRefreshText), 500, 385, [this](eng::MenuItem* s) { menuRefreshCallback(s); });
    refresh->setScale(0.8f);
    eng::RefPtr<eng::MenuItem> guide =
        eng::MenuItem::createWithFrames("btguide.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    guide->setPosition(580, 385);
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    refresh_ = refresh.get();
    guide_ = guide.get();
    close_ = close.get();
    menu_ = frame_.addMenu({refresh, guide, close}, kMenuTag, 5);

    const HouseObjectOpen* house = player_ ? player_->houses.find(kSlotHouse) : nullptr;
    if (!house) ENG_LOGW("shop: the character has no house %d; the shop keeps %d slots", kSlotHouse, kBaseSlots);
    // A missing house counts as level 0. The number is fixed for this opening and serves both as
    // the number of draws and as the counter's maximum.
    slots_ = slotCount(house ? house->lv : 0);

    panel->addChild(WidgetStyle::leftLabel("", 20, 40), 1600, kCounterTag);

    // 290 high under the header, so the second row of cards shows down to its
    // price and its buy buttons wait below the edge, whole, for a scroll.
    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 70, .width = 650, .height = 290, .cellWidth = 650, .cellHeight = 170});

    eng::RefPtr<WidgetLabel> left = WidgetStyle::leftLabel("", 20, 390);
    left->setColor({255, 0, 0});
    panel->addChild(left, 0, kCountdownTag);

    readTime();
    CharObject* c = character();
    // A restock is never further away than one restock period; a later time
    // comes from a damaged file or a clock set back.
    if (c && clock_ + kRestockEvery < static_cast<int64_t>(c->shoptime)) {
        ENG_LOGW("shop: the restock time lies %lld s ahead; it is brought back to %d s",
                 static_cast<long long>(c->shoptime - clock_), kRestockEvery);
        c->shoptime = static_cast<uint32_t>(clock_ + kRestockEvery);
    }
    // Before the restock time the stock in the catalogue is still valid and is only displayed.
    // From that second on, or without a character, the buttons stay off and updateBegin is left to
    // start the draw after a short wait.
    if (c && clock_ < static_cast<int64_t>(c->shoptime)) {
        showCountdown();
        scheduleCountdown();
        openlistmap();
    } else {
        setEnable(false);
        scheduleOnce(kOpeningKey, kOpeningWait, [this](float) { updateBegin(); });
    }
    frame_.open();
}

void ShopView::showCountdown() {
    CharObject* c = character();
    auto* left = dynamic_cast<WidgetLabel*>(panel() ? panel()->getChildByTag(kCountdownTag) : nullptr);
    if (!c || !left) return;
    left->setString(
        WidgetStyle::line("%s: %s", text(kCountdownText).c_str(), Countdown::minutes(c->shoptime - clock_).c_str()));
}

// Dropping the old timer first keeps one countdown running: a paid refresh gets here while the
// previous one is still ticking.
void ShopView::scheduleCountdown() {
    unschedule(kCountdownKey);
    schedule(kCountdownKey, 1.0, [this](float) { updateSecond(); });
}

void ShopView::updateBegin() {
    unscheduleAll();
    beginLoad(false);
}

// One tick of the countdown. While time remains it only redraws the line; at zero it stops the
// timers, blanks the line and starts a free restock, whose receiveGetShop starts the countdown
// again. This can happen under an open question or purchase popup, which is why sendRefreshItem
// and sendBuyItem test again.
void ShopView::updateSecond() {
    readTime();
    CharObject* c = character();
    if (!c) return;
    if (clock_ < static_cast<int64_t>(c->shoptime)) {
        showCountdown();
        return;
    }
    unscheduleAll();
    if (auto* left = dynamic_cast<WidgetLabel*>(panel()->getChildByTag(kCountdownTag))) left->setString("");
    beginLoad(false);
}

// Settles what the restock costs, then draws it. A paid one takes the price and relies on
// sendRefreshItem having checked the balance and read the clock; a free one moves the restock time
// instead. The buttons go off here and come back through the settle at the end of openlistmap.
void ShopView::beginLoad(bool paid) {
    CharObject* c = character();
    if (!c) return;
    setEnable(false);
    if (paid) {
        // The restock time stays: the countdown goes on towards the free restock.
        c->money = sat::add(c->money, -kRefreshPrice, sat::kAmount);
        if (delegate_) delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    } else {
        readTime();
        // Counted from now and not from the old restock time, so a shop left unopened for several
        // periods owes one restock, not several.
        c->shoptime = static_cast<uint32_t>(clock_ + kRestockEvery);
    }
    receiveGetShop();
}

// Replaces the whole stock: clears the stock fields of the catalogue, draws once per slot, asks
// for the save and rebuilds the cards. Draws are made with replacement, so the units add up to the
// number of slots even when fewer different items appear.
void ShopView::receiveGetShop() {
    CharObject* c = character();
    if (!player_ || !c) return;
    if (clock_ < static_cast<int64_t>(c->shoptime)) scheduleCountdown();
    std::vector<int> pool;
    for (const auto& entry : player_->itemCatalog) {
        // Entries below kFirstType are cleared too, although they cannot be drawn, so no old stock
        // mark survives a restock.
        entry->countshop = 0;
        entry->isshop = false;
        if (entry->type >= kFirstType) pool.push_back(entry->id);
    }
    if (pool.empty()) ENG_LOGW("shop: the item catalogue has no entry of type %d or above; the stock stays empty", kFirstType);
    eng::Random* random = services_ ? &services_->random : nullptr;
    for (int slot = 0; slot < slots_ && !pool.empty() && random; ++slot) {
        const int n = static_cast<int>(pool.size());
        // A roll in 0..1 is scaled to an index: 0.37 over 10 entries gives 3. A roll of exactly 1,
        // or one rounded up to it, would give 10, one past the end, so the next line sends it to
        // 0.
        int k = static_cast<int>(random->uniform() * static_cast<float>(n));
        if (k >= n || k < 0) k = 0;
        ItemObjectOpen* entry = player_->itemCatalog.find(pool[static_cast<size_t>(k)]);
        if (!entry) continue;
        // An entry drawn again gains a unit and keeps the level of its first draw, because an
        // entry has a single lvshop for its whole stock.
        if (entry->isshop) {
            entry->countshop = sat::add(entry->countshop, 1, sat::kAmount);
            continue;
        }
        entry->countshop = 1;
        // Both ends of the level range can be drawn: 2 to 4 gives a span of 3, and a roll of 0.5
        // gives 1, so level 3. A range with its ends reversed counts as one level, lvmin.
        const int span = std::max(entry->lvmax - entry->lvmin + 1, 1);
        int level = static_cast<int>(random->uniform() * static_cast<float>(span));
        if (level >= span || level < 0) level = 0;
        entry->lvshop = level + entry->lvmin;
        entry->isshop = true;
    }
    if (delegate_) {
        // The new stock and the restock time (and a paid refresh's price) together.
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kShopStock, 0);
    }
    openlistmap();
}

// Rebuilds the cards and the unit total from the catalogue. Sold-out entries keep isshop until the
// next restock, so they still get a card, with the sold-out picture and a disabled button.
void ShopView::openlistmap() {
    if (!list_ || !player_) return;
    list_->clearRows();
    for (auto& card : cards_) {
        card->removeAllChildren(true);
        card->removeFromParent(true);
    }
    cards_.clear();
    stockTotal_ = 0;
    int c = 0;
    for (const auto& entry : player_->itemCatalog) {
        if (!entry->isshop) continue;
        // A new row starts at every fourth card, so card 5 (c = 4) opens the second row at x = 80.
        // Within a row the centres lie at 80, 240, 400 and 560.
        if (c % 4 == 0) list_->rows.push_back(AppObject::create());
        addShopItem(list_->rows.back().get(), *entry, 80.0f + 160.0f * static_cast<float>(c % 4), 88);
        stockTotal_ = sat::add(stockTotal_, entry->countshop, sat::kAmount);
        ++c;
    }
    list_->setPro(false);
    // A change of 0 only redraws the counter from the total just summed.
    updateCountWar(0);
    settle();
}

void ShopView::addShopItem(AppObject* row, const ItemObjectOpen& entry, float x, float y) {
    eng::RefPtr<AppObject> card = AppObject::create();
    card->setPro("mvshop1.png", static_cast<int>(x), static_cast<int>(y));
    card->setContentSize({150, 144});
    card->setAnchorPoint({0.5f, 0.5f});
    // The card carries the catalogue id, by which cardOf finds it after a purchase.
    card->id = entry.id;
    // Only the background picture is limited to levels 0 to 6; the item icon below uses the level
    // as it stands.
    const int level = std::clamp(entry.lvshop, 0, 6);
    card->addChild(WidgetStyle::getSprite(0, "mvitem" + std::to_string(level) + ".png", 75, 90), 10);
    card->addChild(WidgetStyle::getSprite(0, "itemicon" + std::to_string(entry.id) + "_" +
                                                 std::to_string(entry.lvshop) + ".png", 75, 90),
                   5);
    const bool inStock = entry.countshop >= 1;
    // The count label and the sold-out picture share one tag, so sendBuyItem can replace whichever
    // is there without knowing which it is.
    if (inStock)
        card->addChild(WidgetStyle::rightLabel(std::to_string(entry.countshop), 95, 85), 100, kStockTag);
    else
        card->addChild(WidgetStyle::getSprite(kStockTag, kSoldOut, 75, 90), 8, kStockTag);
    card->buttonEnabled = inStock;

    eng::RefPtr<WidgetLabel> price =
        WidgetLabel::create(WidgetStyle::line("%s %d", text(kPriceText).c_str(), entry.pricem));
    eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(0, entry.ismoney ? "mvmoney.png" : "mvgold.png", 0, 40);
    icon->setScale(0.5f);
    const float labelW = price->contentSize().width, iconW = icon->contentSize().width;
    // Label and icon side by side, centred on the card; a long price shrinks to stay inside its border.
    float scale = 0.8f;
    // The price starts at 0.8 and shrinks only when label, half-size icon and a gap of 10 exceed
    // the room. A label 200 wide with an icon 40 wide needs 160 + 20 + 10 = 190, over 128, so the
    // scale becomes (128 - 20 - 10) / 200 = 0.49.
    if (labelW > 0 && labelW * scale + iconW * 0.5f + 10 > kPriceRoom) scale = (kPriceRoom - iconW * 0.5f - 10) / labelW;
    price->setScale(scale);
    // Half the width of the whole group, by which label and icon are placed from the card's middle
    // at 75. In the example above h is 64: the label's centre falls at 60 and the icon's at 129,
    // leaving the gap of 10 between them.
    const int h = static_cast<int>(labelW * scale + iconW * 0.5f + 10) / 2;
    price->setPosition(75 - static_cast<float>(h) + labelW * scale / 2, 45);
    icon->setPosition(75 + static_cast<float>(h) - iconW * 0.25f, 40);
    card->addChild(price, 100, 1);
    card->addChild(icon, 15);

    card->setDelegate(delegate_, kBuyCode);
    card->addButton("btsmall.png", "btsmall_dis.png", kBuyText, 75, 5, inStock);
    card->setButtonScale(0.8f);
    row->addChild(card);
    cards_.push_back(card);
}

// Keeps the running total in step with the stock. The counter is red while every slot's unit is
// unsold and green once some are gone: with 8 slots and 2 units sold it reads 6/8 in green.
void ShopView::updateCountWar(int delta) {
    stockTotal_ = sat::add(stockTotal_, delta, sat::kAmount);
    auto* counter = dynamic_cast<WidgetLabel*>(panel() ? panel()->getChildByTag(kCounterTag) : nullptr);
    if (!counter) return;
    counter->setString(WidgetStyle::line("%s: %d/%d", text(kStockText).c_str(), stockTotal_, slots_));
    counter->setColor(stockTotal_ < slots_ ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 0, 0));
}

// Turning the shop on also ends a pending question, so code that must respect one calls settle
// instead. Turning it off leaves asking_ as it is.
void ShopView::setEnable(bool on) {
    if (on) asking_ = false;
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
    for (auto& card : cards_) card->setEnable(on);
}

// Turns the buttons on unless a question is pending, the purchase popup is open or the frame is
// closing. A restock that finishes under one of these therefore cannot wake the buttons beneath
// it.
void ShopView::settle() {
    if (asking_ || getChildByTag(kChildTag) || frame_.isClosing()) {
        const bool keep = asking_;
        setEnable(false);
        asking_ = keep;
        return;
    }
    setEnable(true);
}

void ShopView::menuRefreshCallback(eng::MenuItem*) {
    CharObject* c = character();
    if (!c || !delegate_) return;
    setEnable(false);
    asking_ = true;
    // The restock time identifies the stock the question is about; sendRefreshItem compares it to
    // notice a restock that ran before the answer.
    askedAt_ = c->shoptime;
    if (c->money >= kRefreshPrice) {
        std::string ask = WidgetStyle::line("%s %d %s", text(kSpendText).c_str(), kRefreshPrice,
                                            text(kAskRefreshText).c_str());
        delegate_->viewDialog(kTag, 0, ask.c_str(), true);
    } else {
        delegate_->viewDialog(kTag, 0, text(kPoorText).c_str(), false);
    }
}

// Carries out a confirmed refresh. The tests run from the cheapest outcome for the player to the
// paid one: already restocked, free restock due, too little money, then the paid draw. The
// question is marked as answered first, or settle would keep the buttons off.
void ShopView::sendRefreshItem() {
    CharObject* c = character();
    asking_ = false;
    if (!c) return;
    readTime();
    if (c->shoptime != askedAt_) {
        // The countdown ran its free restock under the question: the stock the
        // player wanted replaced is gone already, so nothing is charged.
        if (delegate_) delegate_->openMessage(text(kRestockedText).c_str());
        settle();
        return;
    }
    // The restock time has passed but the one-second tick has not acted on it yet, so the player
    // gets the free restock instead of paying for it.
    if (clock_ >= static_cast<int64_t>(c->shoptime)) {
        unscheduleAll();
        beginLoad(false);
        return;
    }
    if (c->money < kRefreshPrice) {
        setEnable(false);
        asking_ = true;
        if (delegate_) delegate_->viewDialog(kTag, 0, text(kPoorText).c_str(), false);
        return;
    }
    beginLoad(true);
}

void ShopView::menuGuideCallback(eng::MenuItem*) {
    const HouseObjectOpen* house = player_ ? player_->houses.find(kSlotHouse) : nullptr;
    if (house && delegate_) delegate_->openMessage(house->des.c_str());
}

void ShopView::menuCloseCallback(eng::MenuItem*) {
    // A restock running into the closing would turn the buttons on again.
    unscheduleAll();
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}

// Opens the purchase popup for a card's entry. One popup at a time is allowed, and none during the
// closing. The popup is attached and the shop turned off only after openWorld accepts the entry,
// so a refusal leaves the shop as it was.
void ShopView::checkBuyItem(int id) {
    if (getChildByTag(kChildTag) || frame_.isClosing()) return;
    const ItemObjectOpen* entry = player_ ? player_->itemCatalog.find(id) : nullptr;
    if (!entry || !entry->isshop || entry->countshop < 1) {
        ENG_LOGW("shop: entry %d is not in stock; no purchase opened", id);
        return;
    }
    eng::RefPtr<ShopViewGo> go = ShopViewGo::create();
    if (!go) return;
    go->setDelegate(delegate_);
    go->setNaptheDelegate(this);
    go->setPlayer(player_);
    if (!go->openWorld(id)) return;
    setEnable(false);
    addChild(go, kChildZ, kChildTag);
}

void ShopView::CancelNap() {
    // Removed before settle, which would otherwise find the popup and leave the buttons off.
    removeChildByTag(kChildTag, true);
    settle();
}

void ShopView::OpenMess(const char* message) {
    setEnable(false);
    asking_ = true;
    // Under the shop's own dialog type, so that closing the message turns the shop on again.
    if (delegate_) delegate_->viewDialog(kTag, 0, message ? message : "", false);
}

// The popup goes before the purchase runs, since every outcome of sendBuyItem ends in settle,
// which keeps the shop off while the popup is attached. The id and count are passed by value and
// so survive its removal.
void ShopView::OkNap(int id, int count) {
    setEnable(false);
    removeChildByTag(kChildTag, true);
    sendBuyItem(id, count);
}

// Buys count units or changes nothing: the tests come before the payment, and a failed hand-over
// is repaid. Stock, counter and card change only once the store has taken the units, so a failure
// has nothing but the purse to restore.
void ShopView::sendBuyItem(int id, int count) {
    CharObject* c = character();
    ItemObjectOpen* entry = player_ ? player_->itemCatalog.find(id) : nullptr;
    if (!c || !entry || !delegate_) {
        ENG_LOGW("shop: no entry %d or no character; nothing bought", id);
        settle();
        return;
    }
    // The purchase popup showed the stock and the balance of its opening; a
    // restock may have run under it since. Test them again before paying.
    if (count < 1 || !entry->isshop || entry->countshop < count) {
        delegate_->openMessage(text(kStaleText).c_str());
        settle();
        return;
    }
    const int64_t total = ShopViewGo::totalOf(*entry, count);
    if (ShopViewGo::ownOf(*c, *entry) < total) {
        delegate_->openMessage(text(kPoorText).c_str());
        settle();
        return;
    }
    // A true answer means the units do not fit, so the purchase stops before any money moves.
    if (delegate_->checkCountItem(entry->type, count, 24)) {
        delegate_->openMessage(text(kNoRoomText).c_str());
        settle();
        return;
    }
    // A reference to the character's own field, chosen by the entry's currency, so the payment and
    // a possible repayment reach the same purse. A total of 360 takes 500 to 140, and a failed
    // newItem brings it back to 500.
    int& purse = entry->ismoney ? c->money : c->gold;
    purse = sat::add(purse, -total, sat::kAmount);
    if (!delegate_->newItem(entry, entry->lvshop, count, 1, 1)) {
        // The store could not take the units (no free instance id): the money goes back.
        purse = sat::add(purse, total, sat::kAmount);
        ENG_LOGE("shop: entry %d could not be given; the price is returned", id);
        settle();
        return;
    }
    delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    entry->countshop = sat::add(entry->countshop, -count, sat::kAmount);
    updateCountWar(-count);
    if (AppObject* card = cardOf(id)) {
        if (entry->countshop < 1) {
            card->removeChildByTag(kStockTag, true);
            card->addChild(WidgetStyle::getSprite(kStockTag, kSoldOut, 75, 90), 8, kStockTag);
            card->setDisable("btsmall_dis.png");
            card->buttonEnabled = false;
        } else if (auto* stock = dynamic_cast<WidgetLabel*>(card->getChildByTag(kStockTag))) {
            stock->setString(std::to_string(entry->countshop));
        }
    }
    {
        // The purchase and the quest it completes reach the disk together.
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kShopStock, 0);
        delegate_->actionDelegate(ActionCode::kQuestDone, kBuyQuest);
    }
    // The message below is not opened under the shop's own dialog type, so the buttons are turned
    // on here and do not wait for it to close.
    settle();
    std::string bought = WidgetStyle::line("%s %d %s", text(kBoughtText).c_str(), count, entry->name.c_str());
    delegate_->viewDialog(DialogType::kMessage, 0, bought.c_str(), false);
}
