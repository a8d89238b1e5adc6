/*
 * Lets the player settle on a count of one shop entry and hands that choice to the shop. The
 * delegates are set first, setPlayer then builds the buttons, and openWorld fills the panel for
 * one catalogue id and starts the opening. After that plus and minus change only count_, and
 * updateCount redraws the figures and sets the buttons from the stock and balance of that moment.
 * The entry is a pointer into the player's catalogue, so the model has to outlive the popup.
 */
#include "items/ShopViewGo.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr const char* kNumberFont = "fnt_font_white_33.fnt";
// From the name's left edge to the close button.
constexpr float kNameWidth = 200;

// The same ismoney flag picks the balance in ownOf; both have to agree, or the icon would show
// another currency than the one compared.
const char* currencyIcon(const ItemObjectOpen& entry) { return entry.ismoney ? "mvmoney.png" : "mvgold.png"; }

}  // namespace

int64_t ShopViewGo::totalOf(const ItemObjectOpen& entry, int count) {
    // The price is widened before the multiplication, so the product is formed in 64 bits:
    // 50,000,000 times 50 gives 2,500,000,000, which a 32-bit int can't hold.
    return static_cast<int64_t>(entry.pricem) * count;
}

int64_t ShopViewGo::ownOf(const CharObject& character, const ItemObjectOpen& entry) {
    return entry.ismoney ? character.money : character.gold;
}

eng::RefPtr<ShopViewGo> ShopViewGo::create() { return eng::makeRef<ShopViewGo>(); }

bool ShopViewGo::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

std::string ShopViewGo::text(int id) const { return textOf(delegate_, id); }

void ShopViewGo::setPlayer(PlayerClass* player) {
    // menu_ is set at the very end of the build and so marks it as done; a second call would add
    // another title and set of buttons.
    if (menu_) {
        ENG_LOGW("shop purchase: already built");
        return;
    }
    player_ = player;
    eng::Vec2 titleAt{80, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    eng::RefPtr<eng::MenuItem> buy = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kBuyText), 212.5f,
                                                             40, [this](eng::MenuItem* s) { menuNap1Callback(s); });
    eng::RefPtr<eng::MenuItem> guide = eng::MenuItem::createWithFrames(
        "btguide.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    guide->setPosition(320, 40);
    eng::RefPtr<eng::MenuItem> plus = eng::MenuItem::createWithFrames(
        "btadd.png", "", "btadd_dis.png", [this](eng::MenuItem* s) { menuAddCallback(s); });
    plus->setPosition(285, 225);
    eng::RefPtr<eng::MenuItem> minus = eng::MenuItem::createWithFrames(
        "btdown.png", "", "btdown_dis.png", [this](eng::MenuItem* s) { menuDownCallback(s); });
    minus->setPosition(130, 225);
    eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    // The members are plain pointers and the RefPtr locals end with this function, so the buttons
    // live on only through the menu that holds them.
    buy_ = buy.get();
    plus_ = plus.get();
    minus_ = minus.get();
    close_ = close.get();
    menu_ = frame_.addMenu({buy, guide, plus, minus, close}, kMenuTag);
}

bool ShopViewGo::openWorld(int id) {
    eng::Sprite* panel = frame_.panel();
    // entry_ is never cleared, so one popup shows one entry in its life; another entry needs a new
    // ShopViewGo. Both refusals return before anything is added to the panel.
    if (entry_ || !panel || !menu_) {
        ENG_LOGW("shop purchase: shown twice or not built");
        return false;
    }
    const ItemObjectOpen* entry = player_ ? player_->itemCatalog.find(id) : nullptr;
    if (!entry) {
        ENG_LOGW("shop purchase: the item catalogue has no entry %d", id);
        return false;
    }
    // Set before the labels are built, because ownCurrency and updateCount give nothing useful
    // while entry_ is null.
    entry_ = entry;
    // The cap serves the frame picture and the name colour, while the item icon keeps the raw
    // level: lvshop 8 asks for an icon ending in _8 but for the frame mvitem6.png.
    const int level = std::min(entry->lvshop, 6);
    const std::string icon = currencyIcon(*entry);

    panel->addChild(WidgetStyle::getSprite(0, "itemicon" + std::to_string(entry->id) + "_" +
                                                  std::to_string(entry->lvshop) + ".png", 70, 360),
                    100);
    panel->addChild(WidgetStyle::getSprite(0, "mvitem" + std::to_string(std::max(level, 0)) + ".png", 70, 360), 150);

    eng::RefPtr<WidgetLabel> name = WidgetStyle::leftLabel(entry->name, 130, 385);
    name->setColor(WidgetStyle::starColor(level));
    // A long name shrinks to stay clear of the close button.
    if (name->scaledWidth() > kNameWidth) name->setScale(0.8f * kNameWidth / name->scaledWidth());
    panel->addChild(name, 5, 1);

    eng::RefPtr<WidgetLabel> price =
        WidgetStyle::leftLabel(WidgetStyle::line("%s: %d", text(kPriceText).c_str(), entry->pricem), 130, 350);
    price->setColor({0, 255, 0});
    panel->addChild(price, 5, 2);
    eng::RefPtr<eng::Sprite> priceIcon = WidgetStyle::getSprite(0, icon, price->contentSize().width + 150, 345);
    priceIcon->setScale(0.5f);
    panel->addChild(priceIcon, 5);

    panel->addChild(
        WidgetStyle::leftLabel(WidgetStyle::line("%s: %d", text(kOwnText).c_str(), entry->countshop), 40, 300), 5, 2);
    panel->addChild(WidgetStyle::leftLabel(text(kChooseText), 40, 270), 5, 2);

    eng::RefPtr<WidgetLabel> countLabel = WidgetLabel::create("1", kNumberFont);
    countLabel->setScale(0.8f);
    countLabel->setPosition(207.5f, 225);
    panel->addChild(countLabel, 5, kCountTag);
    panel->addChild(WidgetStyle::getSprite(0, "mvline.png", 207.5f, 180), 5);

    eng::RefPtr<WidgetLabel> own = WidgetStyle::leftLabel(
        WidgetStyle::line("%s: %lld", text(kOwnText).c_str(), static_cast<long long>(ownCurrency())), 40, 150);
    panel->addChild(own, 5, 2);
    eng::RefPtr<eng::Sprite> ownIcon = WidgetStyle::getSprite(0, icon, own->scaledWidth() + 60, 145);
    ownIcon->setScale(0.5f);
    panel->addChild(ownIcon, 5);

    // Left empty here: updateCount finds the label and its icon by their tags, writes the text and
    // moves the icon behind it. Both must therefore be on the panel before the call below.
    eng::RefPtr<WidgetLabel> total = WidgetStyle::leftLabel("", 40, 120);
    total->setColor({255, 0, 255});
    panel->addChild(total, 5, kTotalTag);
    eng::RefPtr<eng::Sprite> totalIcon = WidgetStyle::getSprite(kTotalIconTag, icon, 60, 115);
    totalIcon->setScale(0.5f);
    panel->addChild(totalIcon, 5, kTotalIconTag);

    count_ = 1;
    updateCount();
    frame_.open();
    return true;
}

int64_t ShopViewGo::ownCurrency() const {
    const CharObject* c = player_ ? player_->character.get() : nullptr;
    // Read from the character at each call, not kept, so the buy button follows a balance that
    // changes while the popup is open.
    return c && entry_ ? ownOf(*c, *entry_) : 0;
}

void ShopViewGo::updateCount() {
    eng::Sprite* panel = frame_.panel();
    if (!entry_ || !panel) return;
    if (auto* l = dynamic_cast<WidgetLabel*>(panel->getChildByTag(kCountTag))) l->setString(std::to_string(count_));
    const int64_t total = totalOf(*entry_, count_);
    if (auto* l = dynamic_cast<WidgetLabel*>(panel->getChildByTag(kTotalTag))) {
        l->setString(WidgetStyle::line("%s: %lld", text(kTotalText).c_str(), static_cast<long long>(total)));
        if (eng::Node* icon = panel->getChildByTag(kTotalIconTag)) icon->setPosition(l->scaledWidth() + 60, 115);
    }
    minus_->setEnabled(count_ > 1);
    // Below the stock, not merely unequal to it: a restock may have left less than the count.
    plus_->setEnabled(count_ < entry_->countshop);
    // Money limits buy but not plus. With a price of 30, a balance of 100 and a stock of 5, count
    // 3 costs 90 and can be bought; count 4 costs 120 and turns buy off, yet plus stays on up to
    // 5.
    buy_->setEnabled(ownCurrency() >= total);
}

void ShopViewGo::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
}

void ShopViewGo::menuAddCallback(eng::MenuItem*) {
    // The stock is tested again because it may have changed since updateCount last set the button.
    if (!entry_ || count_ >= entry_->countshop) return;
    ++count_;
    updateCount();
}

void ShopViewGo::menuDownCallback(eng::MenuItem*) {
    if (count_ <= 1) return;
    --count_;
    updateCount();
}

void ShopViewGo::menuNap1Callback(eng::MenuItem*) {
    // Must stay the last statement: the shop removes this popup in its answer, so no member may be
    // touched after the call.
    if (napthe_ && entry_) napthe_->OkNap(entry_->id, count_);
}

void ShopViewGo::menuGuideCallback(eng::MenuItem*) {
    if (delegate_ && entry_) delegate_->openMessage(entry_->des.c_str());
}

void ShopViewGo::menuCloseCallback(eng::MenuItem*) {
    // The function handed over turns off the whole menu, buy included, so a closing popup can't
    // also answer with a purchase.
    frame_.close(CloseReport::toParent(napthe_), [this] { setEnable(false); });
}
