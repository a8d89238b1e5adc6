/*
 * Runs a popup that turns one item type into a chosen stack and a unit count for whoever asked.
 * The delegate has to be set before setPlayer, which reads its captions through it and builds the
 * fixed buttons; openWorld comes after that and fills the slots. Taps and the plus and minus
 * buttons change selected_ and count_, and updateChange brings the labels and buttons into line
 * with them. OK and close share answered_, so whichever acts first shuts out the other.
 */
#include "widgets/ItemViewSelect.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/root/NaptheDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemSlot.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr eng::Color3B kMagenta{255, 0, 255};
constexpr eng::Color3B kRed{255, 0, 0};
// Halfway between the minus button at x 130 and the plus button at x 285: (130 + 285) / 2 = 207.5.
constexpr float kMiddle = 207.5f;
constexpr float kLineLeft = 40;
}  // namespace

eng::RefPtr<ItemViewSelect> ItemViewSelect::create() { return eng::makeRef<ItemViewSelect>(); }

bool ItemViewSelect::init() {
    if (!eng::Sprite::init()) return false;
    frame_.build(this, PanelKind::Medium);
    return true;
}

const char* ItemViewSelect::text(int id) const { return textOf(delegate_, id); }

void ItemViewSelect::setPlayer(PlayerClass* player) {
    // menu_ is set last, so it marks a finished build. Returning here also keeps the first player,
    // whose stacks the slots and selected_ refer to.
    if (menu_) {
        ENG_LOGW("item chooser: already built");
        return;
    }
    player_ = player;
    eng::Vec2 titleAt{100, 420};
    frame_.addTitle(WidgetStyle::clip(text(kTitleText)), &titleAt);

    eng::RefPtr<eng::MenuItem> ok = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png",
                                                            WidgetStyle::clip(text(kOkText)), 212.5f, 40,
                                                            [this](eng::MenuItem* s) { menuNap1Callback(s); });
    eng::RefPtr<eng::MenuItem> guide = eng::MenuItem::createWithFrames(
        "btguide.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    guide->setPosition(320, 40);
    eng::RefPtr<eng::MenuItem> add = eng::MenuItem::createWithFrames(
        "btadd.png", "", "btadd_dis.png", [this](eng::MenuItem* s) { menuAddCallback(s); });
    add->setPosition(285, 170);
    eng::RefPtr<eng::MenuItem> down = eng::MenuItem::createWithFrames(
        "btdown.png", "", "btdown_dis.png", [this](eng::MenuItem* s) { menuDownCallback(s); });
    down->setPosition(130, 170);
    eng::Vec2 closeAt{366, 392};
    eng::RefPtr<eng::MenuItem> close =
        frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    WidgetStyle::fitCaption(ok.get(), 104, 0.8f);
    // These plain pointers rely on the menu holding the buttons once the local references end.
    ok_ = ok.get();
    guide_ = guide.get();
    add_ = add.get();
    down_ = down.get();
    close_ = close.get();
    menu_ = frame_.addMenu({ok, guide, add, down, close}, kMenuTag, 150);
}

// The entry is tested first because its type is read last; a stack with no catalog entry is never
// listed.
bool ItemViewSelect::listed(const ItemObject& item, const ItemObjectOpen* entry, int itemType) {
    return entry && item.count > 0 && item.status == 0 && entry->type == itemType;
}

void ItemViewSelect::openWorld(int itemType) {
    if (!menu_ || !slots_.empty()) {
        ENG_LOGW("item chooser: openWorld needs setPlayer first, and only once");
        return;
    }
    eng::Sprite* panel = frame_.panel();
    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        // Five slots to a row: slot 7 is column 2 of row 1, so x = 75 + 130 = 205 and y = 338 - 65
        // = 273.
        float x = 75.0f + 65.0f * float(i % kPerRow);
        // The top row stands just below the close button in the corner.
        float y = 338.0f - 65.0f * float(i / kPerRow);
        eng::RefPtr<ControlObject> slot = ItemSlot::make(i, "mvitem1.png", "mvitem0.png", ItemSlot::kEmptyFrame, x, y,
                                                         55, [this](eng::MenuItem* s) { menuItemCallback(s); });
        eng::RefPtr<eng::Sprite> mark = WidgetStyle::getSprite(eng::Node::kNoTag, "mvitem0select.png", 30, 30);
        mark->setVisible(false);
        slot->addChild(mark, 5);
        // The slot remembers its mark so that a later tap can move the highlight without searching
        // the children.
        slot->overlay = mark.get();
        slotMenu->addChild(slot, 0, i);
        slots_.push_back(slot);
    }
    panel->addChild(slotMenu, 100, kSlotMenuTag);
    slotMenu_ = slotMenu.get();

    size_t next = 0;
    if (player_) {
        for (const auto& item : player_->store) {
            // Stacks that match after the tenth are left out; store order decides which ones are
            // seen.
            if (next >= slots_.size()) break;
            if (!item) continue;
            ItemObjectOpen* entry = getItemOpenById(item->id);
            if (!entry && item->count > 0) ENG_LOGW("item chooser: item %d has no catalog entry; not shown", item->id);
            if (!listed(*item, entry, itemType)) continue;
            ControlObject& slot = *slots_[next++];
            // The slot carries the instance id, not the catalog id, because two stacks of the same
            // item must stay distinct when tapped and answered.
            slot.id = item->idrd;
            slot.value = item->count;
            ItemSlot::show(slot, *item, true);
        }
    }

    // Both labels have to exist before the branch below: each path writes to them, and
    // updateChange gives up without a count label.
    eng::RefPtr<WidgetLabel> count = WidgetLabel::create("", "fnt_font_white_33.fnt");
    count->setScale(0.8f);
    count->setPosition(kMiddle, 170);
    panel->addChild(count, 5, kCountTag);
    countLabel_ = count.get();
    panel->addChild(WidgetStyle::getSprite(eng::Node::kNoTag, "mvline.png", kMiddle, 120), 5);
    eng::RefPtr<WidgetLabel> value = WidgetStyle::leftLabel("", kLineLeft, 100);
    panel->addChild(value, 5, kValueTag);
    valueLabel_ = value.get();

    if (next == 0) {
        // A count of 0 with no stack is the state that makes OK answer CancelNap and the guide
        // button show a message.
        count_ = 0;
        selected_ = nullptr;
        countLabel_->setString("0");
        setValueLine(WidgetStyle::clip(text(kNothingText)), kRed, true);
        add_->setEnabled(false);
        down_->setEnabled(false);
    } else {
        panel->addChild(WidgetStyle::leftLabel(WidgetStyle::clip(text(kHintText)), kLineLeft, 220), 5, kHintTag);
        slots_[0]->overlay->setVisible(true);
        // The slot holds only an id, so the stack itself is looked up in the store again;
        // selected_ points at the store's own object.
        selected_ = getItemByIdrd(slots_[0]->id);
        count_ = 1;
        updateChange();
        // The skill line must follow updateChange, which would otherwise overwrite it and enable
        // plus again for a stack of several books.
        if (isSkillBook()) showSkillLine();
    }
    frame_.open();
}

bool ItemViewSelect::isSkillBook() const {
    const ItemObjectOpen* entry = selected_ ? getItemOpenById(selected_->id) : nullptr;
    return entry && entry->type == kSkillBook;
}

// Needs a chosen stack, which isSkillBook has already proved. For a book upc1 is looked up as a
// skill id, while updateChange treats the same field as the worth of one unit. An unknown skill
// leaves just the caption.
void ItemViewSelect::showSkillLine() {
    // A book teaches one skill: its count stays 1 and the line names the skill.
    add_->setEnabled(false);
    down_->setEnabled(false);
    const SkillObject* skill = player_ ? player_->skillCatalog.find(selected_->upc1) : nullptr;
    if (!skill) ENG_LOGW("item chooser: skill book %d names no skill (%d)", selected_->id, selected_->upc1);
    std::string line = skill ? WidgetStyle::line("%s: %s", text(kSkillText), skill->name.c_str())
                             : WidgetStyle::clip(text(kSkillText));
    setValueLine(line, kMagenta, false);
}

void ItemViewSelect::setValueLine(const std::string& line, eng::Color3B colour, bool centred) {
    valueLabel_->setString(line);
    // Long skill names are made smaller rather than run off the panel.
    WidgetStyle::fitWidth(valueLabel_, 345, 0.8f);
    valueLabel_->setColor(colour);
    // Anchor and position change together: a centred line hangs on its middle at 207.5, any other
    // starts at x 40. Setting both each time lets the one label switch between the two forms.
    valueLabel_->setAnchorPoint({centred ? 0.5f : 0.0f, 0.5f});
    valueLabel_->setPosition(centred ? kMiddle : kLineLeft, 100);
}

void ItemViewSelect::menuItemCallback(eng::MenuItem* sender) {
    auto* slot = dynamic_cast<ControlObject*>(sender);
    if (!slot) return;
    ItemObject* item = getItemByIdrd(slot->id);
    // A slot whose id matches no stack leaves the present choice, count and mark as they were.
    if (!item) return;
    for (const auto& s : slots_) s->overlay->setVisible(false);
    slot->overlay->setVisible(true);
    selected_ = item;
    // The count starts again at 1 because the old one may exceed the new stack, for example 8
    // units carried over to a stack of 3.
    count_ = 1;
    updateChange();
    if (isSkillBook()) showSkillLine();
}

void ItemViewSelect::updateChange() {
    if (!selected_ || !countLabel_) return;
    // The buttons go dead at the ends of the range 1 to the stack's count. With 3 units, minus is
    // off at 1, both are on at 2 and plus is off at 3; a stack of 1 turns both off.
    down_->setEnabled(count_ != 1);
    add_->setEnabled(count_ != selected_->count);
    countLabel_->setString(std::to_string(count_));
    // Widened before multiplying, since the product can pass the 32-bit range: 100000 units worth
    // 50000 each make 5000000000.
    long long worth = static_cast<long long>(count_) * selected_->upc1;
    setValueLine(WidgetStyle::line("%s: %lld", text(kValueText), worth), kMagenta, false);
}

void ItemViewSelect::menuAddCallback(eng::MenuItem*) {
    if (!selected_ || count_ >= selected_->count) return;
    ++count_;
    updateChange();
}

void ItemViewSelect::menuDownCallback(eng::MenuItem*) {
    if (!selected_ || count_ <= 1) return;
    --count_;
    updateChange();
}

void ItemViewSelect::menuNap1Callback(eng::MenuItem*) {
    // Without an asker nothing is marked as answered, so the close button still works.
    if (answered_ || !napthe_) return;
    // Set before the call because the chooser may be gone when the call returns.
    answered_ = true;
    // The asker removes this chooser inside the answer: nothing is touched after it.
    if (count_ != 0 && selected_)
        napthe_->OkNap(selected_->idrd, count_);
    else
        napthe_->CancelNap();
}

void ItemViewSelect::menuGuideCallback(eng::MenuItem*) {
    if (!delegate_) return;
    if (count_ != 0 && selected_)
        delegate_->viewItem(kGuideViewCode, selected_, false);
    else
        delegate_->openMessage(text(kNothingText));
}

void ItemViewSelect::menuCloseCallback(eng::MenuItem*) {
    if (answered_) return;
    answered_ = true;
    // The cancel is left to the frame's closing report instead of being sent here, and the
    // callback turns off both menus so that neither takes further taps.
    frame_.close(CloseReport::toParent(napthe_), [this] {
        if (menu_) menu_->setEnabled(false);
        if (slotMenu_) slotMenu_->setEnabled(false);
    });
}

ItemObject* ItemViewSelect::getItemByIdrd(int idrd) const {
    return player_ ? ItemLists::byIdrd(player_->store, idrd) : nullptr;
}

ItemObjectOpen* ItemViewSelect::getItemOpenById(int id) const {
    return player_ ? player_->itemCatalog.find(id) : nullptr;
}
