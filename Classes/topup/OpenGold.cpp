/*
 * Shows six card values in two rows and credits the open character when a card has been accepted.
 * setPlayer builds the popup once; setOpenGold then puts the card entry popup on top as a child,
 * and that child answers through OkNap, OpenMess or CancelNap. One index from 0 to 5 ties together
 * a card's amount, picture, cell and double-bonus flag. The flags live in the character, so
 * drawing the cells and crediting a card read the same state.
 */
#include "topup/OpenGold.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/SaveRequest.h"
#include "shell/model/PlayerClass.h"
#include "topup/OpenGoldNapthe.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

// The order is fixed: the position also picks the flag in doubleFlag and the picture, where index
// 0 uses number 1.
const int kAmounts[] = {10000, 20000, 50000, 100000, 200000, 500000};

}  // namespace

// The 0 for a bad index serves as the mark for no such card, which setOpenGold tests.
int OpenGold::amount(int index) { return index >= 0 && index < kCardValues ? kAmounts[index] : 0; }

// A mark goes in wherever the number of digits still to come is a multiple of three: 10000 has
// three left at i = 2 and becomes "10.000" or "10,000". The test i > 0 keeps a six-digit amount
// from starting with a mark.
std::string OpenGold::grouped(int amount, int language) {
    const char mark = language == 1 ? '.' : ',';
    // Widened before the sign is turned, because the smallest int has no positive counterpart in
    // int.
    const std::string digits = std::to_string(amount < 0 ? -static_cast<long long>(amount) : amount);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

std::string OpenGold::amountText(int amount, int language) { return grouped(amount, language) + " VND"; }

// The pointer leads into the character itself, so writing through it spends or restores the bonus,
// and it must not outlive the character.
bool* OpenGold::doubleFlag(CharObject& c, int index) {
    bool* flags[] = {&c.isnap1, &c.isnap2, &c.isnap3, &c.isnap4, &c.isnap5, &c.isnap6};
    return index >= 0 && index < kCardValues ? flags[index] : nullptr;
}

eng::RefPtr<OpenGold> OpenGold::create() { return eng::makeRef<OpenGold>(); }

bool OpenGold::init() { return eng::Sprite::init(); }

// The list marks the popup as built. The panel is made here and not in init, so panel() has
// nothing to offer until this has run.
void OpenGold::setPlayer(PlayerClass* player) {
    if (list_) {
        ENG_LOGW("card top-up: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = frame_.build(this, PanelKind::Large);
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(textOf(delegate_, kTitleText), &titleAt);

    eng::RefPtr<eng::MenuItem> claim = vip_.build(panel, delegate_, player_, VipPanel::Style{false, 132},
                                                  [this](bool on) { setEnable(on); });
    eng::Vec2 closeAt{650, 391};
    menu_ = frame_.addMenu({claim, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                           kMenuTag, 5);

    list_ = frame_.addList(delegate_, kListTag, {.width = 490, .height = 375, .cellWidth = 490, .cellHeight = 170});
    openlistmap();
    vip_.refresh();
    frame_.open();
}

// Can be run again: it empties the list and takes the old cells apart before filling both anew.
// cells_ holds references of its own, so clearing the rows alone would not let the cells go.
void OpenGold::openlistmap() {
    list_->clearRows();
    for (auto& cell : cells_) {
        cell->removeAllChildren(true);
        cell->removeFromParent(true);
    }
    cells_.clear();
    for (int index = 0; index < kCardValues; ++index) {
        // Indexes 0 and 3 start a new row, and the columns stand at x = 80, 240 and 400.
        if (index % 3 == 0) list_->rows.push_back(AppObject::create());
        addShopItem(list_->rows.back().get(), index, static_cast<float>(80 + 160 * (index % 3)), 88);
    }
    list_->setPro(false);
}

void OpenGold::addShopItem(AppObject* row, int index, float x, float y) {
    CharObject* c = player_ ? player_->character.get() : nullptr;
    bool* flag = c ? doubleFlag(*c, index) : nullptr;

    eng::RefPtr<AppObject> cell = AppObject::create();
    cell->setPro("mvshop1.png", static_cast<int>(x), static_cast<int>(y));
    cell->setContentSize({150, 144});
    cell->setAnchorPoint({0.5f, 0.5f});
    // receiveNapthe uses this id to find the flag behind the cell's badge, so it has to stay the
    // card value index.
    cell->id = index;
    cell->value2 = amount(index);
    eng::RefPtr<WidgetLabel> label = WidgetLabel::create(amountText(amount(index), player_ ? player_->languge : 0));
    // Made smaller when needed, to keep a margin on the card's light face.
    WidgetStyle::fitWidth(label.get(), kAmountRoom, 0.8f);
    label->setColor(eng::Color3B(0, 255, 0));
    label->setPosition(75, 45);
    cell->addChild(label, 100, 11);
    eng::RefPtr<eng::Sprite> picture = WidgetStyle::getSprite(10, WidgetStyle::line("napthe%d.png", index + 1), 75, 90);
    cell->addChild(picture, 10, 10);
    cell->extra = picture.get();
    // Without a character flag is null and the card is drawn without a badge.
    if (flag && *flag) cell->addChild(WidgetStyle::getSprite(kBadgeTag, "mvx2.png", 40, 122), 12, kBadgeTag);
    cell->buttonEnabled = true;
    cell->setDelegate(delegate_, kCardCode);
    cell->addButton("btsmall.png", "btsmall_dis.png", kTitleText, 75, 5, true);
    cell->setButtonScale(0.8f);
    row->addChild(cell);
    cells_.push_back(cell);
}

void OpenGold::setEnable(bool on) {
    if (menu_) menu_->setEnabled(on);
    vip_.setEnable(on);
    if (list_) list_->setEnable(on);
    for (auto& cell : cells_) cell->setEnable(on);
    if (auto* entry = dynamic_cast<OpenGoldNapthe*>(getChildByTag(kEntryTag))) entry->setEnable(on);
}

// Refuses an index outside the table, and also a second entry popup while one is open, since both
// would share kEntryTag.
void OpenGold::setOpenGold(int index) {
    if (amount(index) == 0 || getChildByTag(kEntryTag)) {
        ENG_LOGW("card top-up: card value %d cannot be opened now", index);
        return;
    }
    // Comes before the child is added: setEnable also reaches a child under kEntryTag, and calling
    // it later would switch off the new entry popup as well.
    setEnable(false);
    eng::RefPtr<OpenGoldNapthe> entry = OpenGoldNapthe::create();
    if (!entry) {
        setEnable(true);
        return;
    }
    entry->setDelegate(delegate_);
    entry->setNaptheDelegate(this);
    entry->setServices(services_);
    // setPlayer has to precede setValue, which reads the character's flag and the language and
    // writes into the tip label built there.
    entry->setPlayer(player_);
    entry->setValue(index);
    addChild(entry, kEntryZ, kEntryTag);
}

void OpenGold::OkNap(int carrier, int amountVnd) {
    setEnable(false);
    receiveNapthe(carrier, amountVnd);
}

void OpenGold::OpenMess(const char* text) {
    if (delegate_) delegate_->openMessage(text);
}

void OpenGold::CancelNap() {
    removeChildByTag(kEntryTag, true);
    setEnable(true);
}

// Runs inside the entry popup's own answer handler. Removing that popup here is possible because
// the handler holds a reference to it until it returns.
void OpenGold::receiveNapthe(int, int amountVnd) {
    removeChildByTag(kEntryTag, true);
    CharObject* c = player_ ? player_->character.get() : nullptr;
    if (!c || amountVnd <= 0) {
        ENG_LOGW("card top-up: a card of %d VND reported with no character open; nothing credited", amountVnd);
        setEnable(true);
        return;
    }
    // One unit per 100 VND: a card of 50000 gives n = 500.
    const int n = amountVnd / 100;
    bool doubled = false;
    // The reported amount, not the cell that was tapped, decides which bonus is spent. For 50000
    // the match is index 2: if its flag is set the credit is 1000 and the flag is cleared, so the
    // next such card gives 500. An amount that matches no card value is credited without doubling.
    for (int index = 0; index < kCardValues; ++index) {
        if (amount(index) / 100 != n) continue;
        bool* flag = doubleFlag(*c, index);
        doubled = *flag;
        *flag = false;
        break;
    }
    const int credit = doubled ? 2 * n : n;
    c->money += credit;
    c->countnap += credit;
    ENG_LOGI("card top-up: %d money credited", credit);

    auto text = [this](int id) { return textOf(delegate_, id); };
    // The toast names the undoubled n even when twice that was credited; the doubled piece of text
    // carries the x2.
    const std::string toast = std::string(text(kToastTopUp)) + std::to_string(amountVnd) + text(kToastDone) +
                              text(kToastGot) + std::to_string(n) + text(doubled ? kToastDoubled : kToastPlain);
    OpenMess(toast.c_str());
    // Only badges are taken off, by the flags as they now stand, so the list need not be rebuilt.
    for (auto& cell : cells_) {
        bool* flag = doubleFlag(*c, cell->id);
        if (flag && !*flag) cell->removeChildByTag(kBadgeTag, true);
    }
    if (delegate_) {
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kPurse);
    }
    if (player_) player_->adsOn = false;
    // Follows the credit, so the block is refreshed with the new countnap in place.
    vip_.refresh();
    setEnable(true);
}

void OpenGold::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
