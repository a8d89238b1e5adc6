/*
 * Builds the store popup on one panel and keeps it in step with the player's model. setPlayer does
 * the one-time build: title, VIP block, menu, then the package list, which openlistmap fills row
 * by row through addShopItem. A buy press leaves as a report carrying the package number, and
 * setOpenGoldPurchace hands that number to the platform without changing the popup. updateRechage
 * later compares the cells with the character's double flags, so the flags must be up to date
 * before it is called. The delegate must be set before setPlayer, because the texts and the cells'
 * reports take it during the build.
 */
#include "topup/OpenGoldPurchace.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/PlatformDoor.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {
// The diamonds' line at the card's top and the picture under it, apart.
constexpr float kTopLineY = 131, kPictureY = 88;

// Indexed by package minus one, so package 4 costs 10; the last entry is the advertisement
// package.
const int kPrices[] = {1, 2, 5, 10, 20, 50, 1};
const char* const kNumberFont = "fnt_font_white_33.fnt";

// The money a package pays, "X2" while its double bonus is still there.
std::string moneyText(int package, bool doubled) {
    // Package 3 costs 5 and gives 500, shown as "500X2" while doubled: the mark is added to the
    // text and the number stays undoubled.
    return WidgetStyle::line(doubled ? "%dX2" : "%d", OpenGoldPurchace::price(package) * 100);
}

}  // namespace

int OpenGoldPurchace::price(int package) { return package >= 1 && package <= 7 ? kPrices[package - 1] : 0; }

// The result points into the character itself, so it reads the live flag and is valid only while
// that character exists.
bool* OpenGoldPurchace::doubleFlag(CharObject& c, int package) {
    bool* flags[] = {&c.isnappc1, &c.isnappc2, &c.isnappc3, &c.isnappc4, &c.isnappc5, &c.isnappc6};
    return package >= 1 && package <= 6 ? flags[package - 1] : nullptr;
}

eng::RefPtr<OpenGoldPurchace> OpenGoldPurchace::create() { return eng::makeRef<OpenGoldPurchace>(); }

bool OpenGoldPurchace::init() { return eng::Sprite::init(); }

void OpenGoldPurchace::setPlayer(PlayerClass* player) {
    // The list doubles as the mark of a finished build; a second pass would put another set of
    // widgets on the panel.
    if (list_) {
        ENG_LOGW("store: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return textOf(delegate_, id); };
    eng::Sprite* panel = frame_.build(this, PanelKind::Large);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 96.5f);

    // The VIP block hands back its claim button to join the popup's one menu, and takes setEnable
    // so that it can switch the whole popup.
    eng::RefPtr<eng::MenuItem> claim = vip_.build(panel, delegate_, player_, VipPanel::Style{true, 143},
                                                  [this](bool on) { setEnable(on); });
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> card = WidgetStyle::textButton(
        "btsmall.png", "btsmall_dis.png", text(kCardText), 270, 420, [this](eng::MenuItem* s) { menuNapthe2Callback(s); });
    menu_ = frame_.addMenu({claim, card, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                           kMenuTag, 5);

    list_ = frame_.addList(delegate_, kListTag, {.width = 490, .height = 375, .cellWidth = 490, .cellHeight = 170});
    openlistmap();
    vip_.refresh();
    frame_.open();
}

void OpenGoldPurchace::openlistmap() {
    // Both the rows and cells_ hold references to the cells, so a rebuild has to empty both.
    list_->clearRows();
    for (auto& cell : cells_) {
        cell->removeAllChildren(true);
        cell->removeFromParent(true);
    }
    cells_.clear();
    for (int package = 1; package <= kAdsPackage; ++package) {
        if (package == kAdsPackage && !(player_ && player_->adsOn)) continue;
        const int placed = static_cast<int>(cells_.size());
        // Places count the cells made, three to a row at x 80, 240 and 400. Six packages fill two
        // rows, and the seventh, when offered, starts a third at x 80.
        if (placed % 3 == 0) list_->rows.push_back(AppObject::create());
        addShopItem(list_->rows.back().get(), package, static_cast<float>((placed % 3) * 160 + 80), 88);
    }
    list_->setPro(false);
}

void OpenGoldPurchace::addShopItem(AppObject* row, int package, float x, float y) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    bool* flag = c ? doubleFlag(*c, package) : nullptr;
    const bool doubled = flag && *flag;

    eng::RefPtr<AppObject> cell = AppObject::create();
    cell->setPro("mvshop1.png", static_cast<int>(x), static_cast<int>(y));
    cell->setContentSize({150, 144});
    cell->setAnchorPoint({0.5f, 0.5f});
    cell->id = package;
    cell->value = price(package);

    eng::RefPtr<WidgetLabel> priceLabel = WidgetLabel::create(std::to_string(price(package)), kNumberFont);
    priceLabel->setScale(0.75f);
    priceLabel->setColor(eng::Color3B(0, 255, 0));
    priceLabel->setPosition(75, 40);
    cell->addChild(priceLabel, 100);
    eng::RefPtr<eng::Sprite> dollar =
        WidgetStyle::getSprite(kPictureTag, "mvdolla.png", priceLabel->contentSize().width / 2 + 80, 40);
    dollar->setScale(0.5f);
    cell->addChild(dollar, 10, kPictureTag);

    if (package != kAdsPackage) {
        eng::RefPtr<WidgetLabel> money = WidgetLabel::create(moneyText(package, doubled), kNumberFont);
        // At half scale, a quarter of the full width is half the drawn width. With a centred
        // anchor the right edge therefore stays at 115, beside the icon: a width of 80 puts the
        // centre at 95.
        money->setScale(0.5f);
        // The top line of the card, above the picture's highest gem.
        money->setPosition(115 - money->contentSize().width * 0.25f, kTopLineY);
        cell->addChild(money, 100, kMoneyLabelTag);
        eng::RefPtr<eng::Sprite> icon = WidgetStyle::getSprite(kPictureTag, "mvmoney.png", 128, kTopLineY);
        icon->setScale(0.5f);
        cell->addChild(icon, 10, kPictureTag);
        if (doubled) cell->addChild(WidgetStyle::getSprite(kBadgeTag, "mvx2.png", 25, kTopLineY), 12, kBadgeTag);
    }
    eng::RefPtr<eng::Sprite> picture =
        WidgetStyle::getSprite(kPictureTag, WidgetStyle::line("napthe%d.png", package), 75, kPictureY);
    cell->addChild(picture, 10, kPictureTag);
    // The dollar and money icons carry the same tag as the picture, so a lookup by tag could find
    // one of them instead.
    cell->extra = picture.get();

    cell->buttonEnabled = true;
    cell->setDelegate(delegate_, kBuyCode);
    cell->addButton("btsmall.png", "btsmall_dis.png", kBuyText, 75, 5, true);
    cell->setButtonScale(0.8f);
    row->addChild(cell);
    cells_.push_back(cell);
}

void OpenGoldPurchace::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    vip_.setEnable(on);
    if (list_) list_->setEnable(on);
    for (auto& cell : cells_) cell->setEnable(on);
}

void OpenGoldPurchace::setOpenGoldPurchace(int package) { platformOf(delegate_).addBuy(package); }

void OpenGoldPurchace::updateRechage(int value) {
    setEnable(true);
    // No price equals 7, so that value can stand for the advertisement package. The buttons are
    // already on again here, but badges and VIP block stay as they were.
    if (value == 0 || value == kAdsPackage) return;
    CharObject* c = player_ ? player_->character.get() : nullptr;
    for (auto& cell : cells_) {
        bool* flag = c ? doubleFlag(*c, cell->id) : nullptr;
        // Cells are chosen by their flag, not by the value passed in: a badge goes once its flag
        // is false. Cells without a flag or a badge are passed over.
        if (!flag || *flag || !cell->getChildByTag(kBadgeTag)) continue;
        cell->removeChildByTag(kBadgeTag, true);
        // The money label loses its double mark with the badge.
        if (auto* money = dynamic_cast<WidgetLabel*>(cell->getChildByTag(kMoneyLabelTag))) {
            money->setString(moneyText(cell->id, false));
            money->setPosition(115 - money->contentSize().width * 0.25f, 125);
        }
    }
    // The credit's top-up points: the VIP block shows them and what they reach.
    vip_.refresh();
}

void OpenGoldPurchace::menuNapthe2Callback(eng::MenuItem*) {
    // Switched off before the report, so that no second press can follow while the card top-up
    // opens.
    setEnable(false);
    if (delegate_) delegate_->actionDelegate(kTag, kCardValue);
}

void OpenGoldPurchace::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
