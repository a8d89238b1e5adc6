/*
 * Paints one character's VIP state and carries out the claim of its next level. build makes the
 * nodes once with empty texts and locked slots, and the first refresh fills them from the
 * character's vip and countnap. A tap on the claim button runs claimNext, which grants the gift,
 * raises vip, requests the saves, opens a message and calls refresh again. reachable and gift hold
 * the level rules that the painting, the button test and the claim share, so what is shown and
 * what is granted stay in step.
 */
#include "topup/VipPanel.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ActionCode.h"
#include "shell/codes/SaveRequest.h"
#include "shell/codes/DialogType.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStep.h"
#include "widgets/ControlObject.h"
#include "widgets/WidgetLabel.h"
#include "widgets/WidgetStyle.h"

namespace {

// Quests completed by reaching a VIP level.
int questOfLevel(int level) { return level == 1 ? 6 : level == 3 ? 8 : level == 5 ? 10 : 0; }

const eng::Color3B kRed(255, 0, 0), kGreen(0, 255, 0), kMagenta(255, 0, 255);
// The room a money icon at scale 0.5 takes beside its label.
constexpr float kIconRoom = 20;

// Scales a label of the block to 0.8, or smaller when that would run past
// the block's width; its scaled width.
float fit(WidgetLabel* l) {
    // A label 180 wide would take 144 at 0.8 and keeps that scale; one 250 wide would take 200, so
    // it gets 160 / 250 = 0.64. An empty label takes the 0.8 branch, so there is no division by
    // zero.
    constexpr float kScale = 0.8f, kWidth = 160;
    const float w = l->contentSize().width;
    l->setScale(w * kScale > kWidth ? kWidth / w : kScale);
    return l->scaledWidth();
}

}  // namespace

// Integer division drops the unfinished level: 749 points reach level 2 and 750 reach 3. The clamp
// keeps a negative total at 0 and 5000 points at 9.
int VipPanel::reachable(const CharObject& c) { return std::clamp(c.countnap / kPointsPerLevel, 0, kTopLevel); }

// v is the level held before the claim, so the step from 6 to 7 uses v = 6 and gives 28, 24 and
// 21.
std::array<int, 3> VipPanel::gift(int v) {
    if (v < 0 || v >= kTopLevel) return {0, 0, 0};
    return {28, 24, 19 + v % 4};
}

// Fetched from the player on each call, not cached, so a replaced character is picked up; callers
// must handle null.
CharObject* VipPanel::character() const { return player_ ? player_->character.get() : nullptr; }

eng::RefPtr<eng::MenuItem> VipPanel::build(eng::Sprite* panel, ActionDelegate* delegate, PlayerClass* player,
                                           Style style, std::function<void(bool)> hostEnable) {
    panel_ = panel;
    delegate_ = delegate;
    player_ = player;
    style_ = style;
    hostEnable_ = std::move(hostEnable);

    eng::RefPtr<eng::Sprite> picture = WidgetStyle::getSprite(kPictureTag, "vip0.png", 600, 330);
    panel->addChild(picture, 50, kPictureTag);
    picture_ = picture.get();
    WidgetLabel** labels[] = {&level_, &need_, &points_};
    const int tags[] = {kLevelTag, kNeedTag, kPointsTag};
    for (int i = 0; i < 3; ++i) {
        eng::RefPtr<WidgetLabel> l = WidgetLabel::create("");
        l->setScale(0.8f);
        l->setPosition(600, 280.0f - 30.0f * i);
        panel->addChild(l, 100, tags[i]);
        *labels[i] = l.get();
    }

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < 3; ++i) {
        eng::RefPtr<ControlObject> slot = ControlObject::create();
        slot->setContentSize(eng::Size(60, 60));
        slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        slot->setScale(0.75f);
        // The lambda keeps this, so the VipPanel has to outlive the slots; the same holds for the
        // claim button below.
        slot->setPro(i, "mvitem1.png", "mvitem0.png", nullptr, [this](eng::MenuItem* s) { slotTapped(s); },
                     540.0f + 55.0f * i, 170);
        slot->setDisabledImage(eng::Sprite::create("mvitem0.png"));
        slot->setEnabled(false);
        eng::RefPtr<eng::Sprite> icon = eng::Sprite::create("mvitemlock.png");
        icon->setPosition(30, 30);
        slot->addChild(icon, -5, 10);
        slot->icon = icon.get();
        eng::RefPtr<WidgetLabel> count = WidgetLabel::create("");
        count->setScale(0.8f);
        count->setColor(kMagenta);
        count->setPosition(50, 20);
        slot->addChild(count, 15);
        slot->label = count.get();
        // The order matters: refresh pairs slots_[i] with element i of gift.
        slots_.push_back(slot.get());
        items.push_back(slot);
    }
    eng::RefPtr<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    panel->addChild(menu, 100, kSlotMenuTag);
    slotMenu_ = menu.get();

    // Not added to the panel here: the caller has to put it in a menu, and claim_ stays valid only
    // while something holds the button.
    eng::RefPtr<eng::MenuItem> claim =
        WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", textOf(delegate_, kClaimText), 600,
                                100, [this](eng::MenuItem*) { claimNext(); });
    claim_ = claim.get();
    return claim;
}

void VipPanel::refresh() {
    CharObject* c = character();
    if (!panel_ || !c) return;
    // Clamped because v picks the picture's file name and the branch below; a vip of 12 draws
    // vip9.png and takes the top-level texts.
    const int v = std::clamp(c->vip, 0, kTopLevel);
    const int p = c->countnap;
    auto text = [this](int id) { return textOf(delegate_, id); };
    picture_->setSpriteFrame(WidgetStyle::line("vip%d.png", v));

    if (v >= kTopLevel) {
        level_->setString(text(kTopText));
        fit(level_);
        need_->setString("");
        points_->setString("");
    } else {
        // At level 2 the next level needs 750: 749 points show red and 750 green, the same
        // boundary at which reachable moves to 3.
        const int needed = kPointsPerLevel * (v + 1);
        level_->setString(WidgetStyle::line(style_.colonAfterLevel ? "%s: %d" : "%s %d", text(kLevelText), v + 1));
        fit(level_);
        need_->setString(WidgetStyle::line("%s: %d", text(kNeedText), needed));
        need_->setColor(p < needed ? kRed : kGreen);
        points_->setString(WidgetStyle::line("%s: %d", text(style_.pointsText), p));
        // The money icons follow the two labels' right ends, inside the panel.
        panel_->removeChildByTag(kNeedIconTag, true);
        panel_->removeChildByTag(kPointsIconTag, true);
        // Each label and its icon are centred together on the block.
        const float w1 = fit(need_), w2 = fit(points_);
        // Both labels move left by half the icon's room; a need label 100 wide is placed at x 590
        // and its icon at x 652.
        need_->setPosition(600 - kIconRoom / 2, need_->position().y);
        points_->setPosition(600 - kIconRoom / 2, points_->position().y);
        // The icons are made anew on each refresh because their x depends on the label width;
        // removing the old ones by tag first keeps them from piling up.
        eng::RefPtr<eng::Sprite> i1 =
            WidgetStyle::getSprite(kNeedIconTag, "mvmoney.png", 600 + w1 / 2 + 2, 245);
        eng::RefPtr<eng::Sprite> i2 =
            WidgetStyle::getSprite(kPointsIconTag, "mvmoney.png", 600 + w2 / 2 + 2, 215);
        i1->setScale(0.5f);
        i2->setScale(0.5f);
        panel_->addChild(i1, 10, kNeedIconTag);
        panel_->addChild(i2, 10, kPointsIconTag);
    }

    const std::array<int, 3> items = gift(v);
    for (size_t i = 0; i < slots_.size(); ++i) {
        ControlObject* slot = slots_[i];
        slot->kind = 0;
        // Kept for slotTapped, which looks the item up again by this id.
        slot->id = items[i];
        const ItemObjectOpen* entry = items[i] ? player_->itemCatalog.find(items[i]) : nullptr;
        if (entry) {
            slot->setNormal("mvitem7.png");
            slot->setEnabled(true);
            slot->setIcon(WidgetStyle::line("itemicon%d_1.png", entry->id));
            slot->label->setString("1");
        } else {
            // An id of 0 means no gift and stays silent; a non-zero id without a catalog entry is
            // logged and drawn as a locked slot.
            if (items[i]) ENG_LOGW("vip: gift item %d is not in the item catalog", items[i]);
            slot->setEnabled(false);
            slot->setNormal("mvitem1.png");
            slot->setIcon("mvitemlock.png");
            slot->label->setString("");
        }
        // The count is drawn at scale 0.8, so 0.4 of its width is half its drawn width and, with a
        // centred anchor, its right edge stays at x 50.
        slot->label->setPosition(50 - slot->label->contentSize().width * 0.4f, 20);
    }
    retestClaim();
}

void VipPanel::retestClaim() {
    CharObject* c = character();
    // With 500 points and vip 1 the button is on, since 2 is reachable; at vip 2 it goes off.
    // Without a character it is off.
    if (claim_) claim_->setEnabled(c && c->vip < reachable(*c));
}

void VipPanel::setEnable(bool on) {
    // Acts on the menu alone, so the enabled flag refresh gave each slot is kept.
    if (slotMenu_) slotMenu_->setEnabled(on);
}

void VipPanel::claimNext() {
    CharObject* c = character();
    // Repeats the button's own condition, so a call with no level waiting grants nothing. Every
    // early return comes before the host is switched off, which keeps the two hostEnable_ calls
    // paired.
    if (!c || !delegate_ || c->vip >= reachable(*c)) return;
    if (hostEnable_) hostEnable_(false);
    // The old level is kept because the gift goes by the level before the claim and the quest by
    // the one after: from 0 to 1 grants gift(0) and completes quest 6.
    const int v = c->vip;
    const std::array<int, 3> items = gift(v);
    for (int i = 0; i < 3; ++i)
        if (ItemObjectOpen* entry = player_->itemCatalog.find(items[static_cast<size_t>(i)]))
            delegate_->newItem(entry, 1, 1, i + 1, 3);
    // Raised before the save requests, so the character records they cover already carry the new
    // level.
    c->vip = v + 1;
    delegate_->actionDelegate(ActionCode::kDisplay, DisplayPart::kVipGifts);
    {
        // The gifts, the level and the quest it completes reach the disk together.
        SaveStep step(delegate_);
        delegate_->actionDelegate(SaveRequest::kCharacters, 0);
        delegate_->actionDelegate(SaveRequest::kItems, 0);
        // Levels 2, 4 and 6 to 9 give 0 and complete no quest.
        if (int quest = questOfLevel(c->vip)) delegate_->actionDelegate(ActionCode::kQuestDone, quest);
    }
    const std::string message = WidgetStyle::line("%s %d %s", delegate_->getText(kReachedText), c->vip,
                                                  delegate_->getText(kGiftsText));
    delegate_->viewDialog(DialogType::kMessage, 0, message.c_str(), false);
    // Shows the following level and retests the button; 750 points at level 0 allow three claims,
    // one after another.
    refresh();
    if (hostEnable_) hostEnable_(true);
}

void VipPanel::slotTapped(eng::MenuItem* item) {
    auto* slot = dynamic_cast<ControlObject*>(item);
    if (!slot || !player_ || !delegate_) return;
    if (const ItemObjectOpen* entry = player_->itemCatalog.find(slot->id)) delegate_->openMessage(entry->des.c_str());
}
