/*
 * Builds a popup once from the character's level and cups, then only waits for a tap. init makes
 * the frame; setPlayer adds title, buttons and list, has openlistmap fill the cells and starts the
 * opening, so the delegate must be set by then for the texts. The list doubles as the mark that
 * the popup is built. Both buttons end in a report to the delegate, the duel at once and the close
 * through the frame.
 */
#include "modes/CupView.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/CharObject.h"
#include "shell/model/PlayerClass.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

// The x that the medal, the cup line and both bonus lines of a cell are centred on.
constexpr float kCellCentre = 89.5f;
// A bonus line keeps inside the cell's inner frame.
constexpr float kBonusRoom = 166;

}  // namespace

eng::RefPtr<CupView> CupView::create() { return eng::makeRef<CupView>(); }

bool CupView::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Large);
    return true;
}

const std::vector<eng::RefPtr<AppObject>>& CupView::cells() const {
    return ListApp::rowsOf(list_);
}

void CupView::setPlayer(PlayerClass* player) {
    // A second call would add another title, menu and list to the same frame, so it is turned away
    // before the stored player changes.
    if (list_) {
        ENG_LOGW("medal tiers: already built");
        return;
    }
    player_ = player;
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(text(kTitleText), &titleAt, 100);

    eng::RefPtr<eng::MenuItem> duel = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", text(kDuelText), 610,
                                                              40, [this](eng::MenuItem* s) { menuDuelCallback(s); });
    // Without a player or an open character the level counts as 0, which leaves the duel locked.
    const int level = player_ && player_->character ? player_->character->lv : 0;
    if (level <= kLockedUpToLevel) {
        // The lock is set on the item itself, while setEnable switches the menu as a whole.
        duel->setEnabled(false);
        duel->addChild(WidgetStyle::getSprite(kLockTag, "btoption_lvrq.png", 115, 50), 5, kLockTag);
        eng::RefPtr<WidgetLabel> lock = WidgetLabel::create("05", "fnt_font_white_33.fnt");
        lock->setScale(0.5f);
        lock->setPosition(115, 50);
        duel->addChild(lock, 5, kLockLabelTag);
    }
    eng::Vec2 closeAt{650, 391};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    duel_ = duel.get();
    close_ = close.get();
    menu_ = frame_.addMenu({duel, close}, kMenuTag, 50);

    list_ = frame_.addList(delegate_, kListTag,
                           {.y = 90, .width = 660, .height = 300, .cellWidth = 190, .cellHeight = 300, .vertical = false});
    openlistmap();
    frame_.open();
}

void CupView::openlistmap() {
    list_->clearRows();
    // A missing character is treated as one with 0 cups.
    const int current = CharObject::medalTierOf(player_ && player_->character ? player_->character->thecup : 0);
    for (int t = 1; t <= CharObject::kTopMedalTier; ++t) addShopItem(t, t == current);
    list_->setPro(false);
}

void CupView::addShopItem(int tier, bool current) {
    auto text = [this](int id) { return std::string(textOf(delegate_, id)); };
    eng::RefPtr<AppObject> cell = AppObject::create();
    cell->setPro(current ? "mvhuychuongct.png" : "mvhuychuongct_dis.png", 0, 0);
    cell->id = tier;
    cell->value = current ? 1 : 0;
    cell->addChild(WidgetStyle::getSprite(0, "huychuong" + std::to_string(tier) + ".png", kCellCentre, 230), 15);

    // Cup and number centred together on the cell, 10 apart.
    eng::RefPtr<eng::Sprite> cup = WidgetStyle::getSprite(0, "mvthecup.png", 0, 150);
    eng::RefPtr<WidgetLabel> cups = WidgetLabel::create(std::to_string(threshold(tier)), "fnt_font_white_33.fnt");
    cups->setScale(0.8f);
    // The pair spans w, so the cup starts h left of the centre and the number ends h right of it.
    // With a cup 40 wide and a number 50 wide, w is 100 and h 50: the cup sits at 59.5 and the
    // number at 114.5, leaving the gap of 10 between them.
    const int w = static_cast<int>(cups->scaledWidth() + cup->contentSize().width + 10);
    const int h = w / 2;
    cup->setPosition(kCellCentre - h + cup->contentSize().width / 2, 150);
    cups->setPosition(kCellCentre + h - cups->scaledWidth() / 2, 150);
    cell->addChild(cup, 15);
    cell->addChild(cups, 100, kThresholdTag);

    const int bonus = CharObject::medalBonusOf(tier);
    const struct {
        int textId, tag;
        float y;
    } lines[] = {{kAttack1Text, kBonusTag, 110}, {kAttack2Text, kBonus2Tag, 80}};
    for (const auto& l : lines) {
        eng::RefPtr<WidgetLabel> line =
            WidgetLabel::create(WidgetStyle::line("%s: +%d", text(l.textId).c_str(), bonus));
        line->setScale(0.8f);
        if (line->scaledWidth() > kBonusRoom) line->setScale(0.8f * kBonusRoom / line->scaledWidth());
        line->setPosition(kCellCentre, l.y);
        cell->addChild(line, 100, l.tag);
    }
    list_->rows.push_back(cell);
}

void CupView::setEnable(bool on) {
    // Both pointers are null until setPlayer has run.
    if (menu_) menu_->setEnabled(on);
    if (list_) list_->setEnable(on);
}

void CupView::menuDuelCallback(eng::MenuItem*) {
    // A tap on the duel during the closing is dropped, so the close report is not joined by a
    // second one.
    if (frame_.isClosing()) return;
    // Switched off before the report, because this popup may be gone when the call returns;
    // nothing may touch its members after that.
    setEnable(false);
    // The city removes this popup and opens the duel while handling the report.
    if (delegate_) delegate_->actionDelegate(kTag, 1);
}

void CupView::menuCloseCallback(eng::MenuItem*) {
    frame_.close(CloseReport::toScene(delegate_, kTag), [this] { setEnable(false); });
}
