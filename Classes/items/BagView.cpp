/*
 * Shows the war bag beside the store and moves items between the two lists of the player. iniItem
 * embeds the store picker, builds the slots, loads the bag and fills it; updateItemIn then moves
 * one record at a time and refreshes both sides. Moves change memory only and set the movedIn_ and
 * movedOut_ marks, and closing the popup calls commitMoves, which saves both lists. The slots are
 * a picture of the list, rebuilt after each move, with the item's instance id as the link back.
 */
#include "items/BagView.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStep.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemSlot.h"
#include "widgets/ItemView.h"
#include "widgets/OpenBag.h"
#include "widgets/WidgetStyle.h"

namespace {
constexpr float kCounterLeft = 300;
}  // namespace

eng::RefPtr<BagView> BagView::create(eng::Random& random) { return eng::makeRef<BagView>(random); }

bool BagView::init(eng::Random& random) {
    if (!eng::Sprite::init()) return false;
    random_ = &random;
    return true;
}

int BagView::capacityFor(int houseLevel) {
    // A level below zero still gives the base capacity, and a high one stops at the number of
    // slots that are built.
    return std::clamp(kBaseCapacity + houseLevel, kBaseCapacity, kSlotCount);
}

void BagView::setPlayer(PlayerClass* player) {
    // The panel doubles as the built mark; a second build would append a second set of slots to
    // slots_.
    if (frame_.panel()) {
        ENG_LOGW("war bag: already built");
        return;
    }
    player_ = player;
    OpenBag::buildHostPanel(frame_, this, textOf(delegate_, kTitleText));

    eng::RefPtr<eng::MenuItem> guide = eng::MenuItem::createWithFrames(
        "btguide.png", "", "", [this](eng::MenuItem* s) { menuGuideCallback(s); });
    guide->setPosition(540, 380);
    eng::Vec2 closeAt{650, 391};
    buttons_ = frame_.addMenu({guide, frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt)},
                              kButtonMenuTag, 5);

    iniItem();
    frame_.open();
}

void BagView::iniItem() {
    eng::Sprite* panel = frame_.panel();
    picker_ = OpenBag::embed(panel, delegate_, player_, ItemViewCode::kStoreBesideBag, {430, 355}, {480, 180});

    const HouseObjectOpen* house = player_ ? player_->houses.find(kHouseId) : nullptr;
    if (!house) ENG_LOGW("war bag: the character has no house %d; the bag keeps %d slots", kHouseId, kBaseCapacity);
    capacity_ = capacityFor(house ? house->lv : 0);

    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        // Rows 63 apart, so that the sixth stands clear of the panel's bottom rim.
        float x = 51.0f + 65.0f * float(i % kPerRow);
        float y = 370.0f - 63.0f * float(i / kPerRow);
        eng::RefPtr<ControlObject> slot = ItemSlot::make(i, ItemSlot::kEmptyFrame, ItemSlot::kEmptyFrame, "", x, y, 50,
                                                         [this](eng::MenuItem* s) { menuPlaceCallback(s); });
        // Slots past the capacity are built too, with a lock on them. updateBagIn stops short of
        // them, so a refresh leaves the lock in place.
        if (i >= capacity_) {
            eng::RefPtr<eng::Sprite> lock = WidgetStyle::getSprite(eng::Node::kNoTag, "mvitemlock.png", 30, 30);
            slot->addChild(lock, -2);
            slot->overlay = lock.get();
        }
        slotMenu->addChild(slot, 0, i);
        slots_.push_back(slot);
    }
    panel->addChild(slotMenu, 100, kSlotMenuTag);
    slotMenu_ = slotMenu.get();

    // The bag must be loaded before updateBagIn fills the slots from it. The counter is made last
    // and takes its first text from the count that fill leaves in used_.
    loadItemIn();
    updateBagIn();
    eng::RefPtr<WidgetLabel> counter = WidgetStyle::leftLabel("", kCounterLeft, 380);
    panel->addChild(counter, 1600, kCounterTag);
    counter_ = counter.get();
    updateCountWar(0);
}

void BagView::loadItemIn() {
    // The loaded mark lives on the player, so opening the popup again does not read the file over
    // the list in memory.
    if (!player_ || player_->warBagLoaded) return;
    if (loader_) loader_(*player_);
    // Without a read file the bag could not be written back: moves in are refused.
    if (!player_->warBagLoaded) ENG_LOGE("war bag: its file could not be read; nothing can be put in");
}

void BagView::updateBagIn() {
    for (int i = 0; i < capacity_ && i < static_cast<int>(slots_.size()); ++i) ItemSlot::clear(*slots_[i], ItemSlot::kEmptyFrame);
    used_ = 0;
    if (!player_) return;
    for (const auto& item : player_->warBag) {
        // Items past the capacity stay in the list without a slot, so used_ counts filled slots
        // and not the length of the list.
        if (used_ >= capacity_ || used_ >= kSlotCount) break;
        // A null entry takes no slot, which keeps the filled slots packed from the front.
        if (!item) continue;
        ControlObject& slot = *slots_[used_++];
        slot.id = item->idrd;
        ItemSlot::show(slot, *item, false);
    }
}

void BagView::updateCountWar(int delta) {
    // Callers that have just run updateBagIn pass 0, because the count is already right and only
    // the text and colour need redrawing.
    used_ += delta;
    if (!counter_) return;
    const char* caption = textOf(delegate_, kCounterText);
    counter_->setString(WidgetStyle::line("%s: %d/%d", caption, used_, capacity_));
    counter_->setColor(used_ < capacity_ ? eng::Color3B{0, 255, 0} : eng::Color3B{255, 0, 0});
}

bool BagView::drawInstanceId(const std::vector<std::shared_ptr<ItemObject>>& target, int& out) {
    for (int i = 0; i < kIdTries; ++i) {
        // Spreads the roll over ids from 1 up: a roll of 0.5 gives 500000. An id already used in
        // the target list is rolled again, up to kIdTries times.
        int id = static_cast<int>(random_->uniform() * 999999.0f + 1.0f);
        if (!ItemLists::byIdrd(target, id)) {
            out = id;
            return true;
        }
    }
    return false;
}

// Every check and the id roll come before the first change, so a false result means both lists and
// the record are as they were.
bool BagView::updateItemIn(ItemObject* item, int code) {
    if (!player_ || !item || (code != kMoveIn && code != kMoveOut)) return false;
    auto& from = code == kMoveIn ? player_->store : player_->warBag;
    auto& to = code == kMoveIn ? player_->warBag : player_->store;
    // The shared handle keeps the record alive while it changes lists, and a null one shows that
    // the item is not in the list it should leave.
    std::shared_ptr<ItemObject> record = ItemLists::handle(from, item);
    if (!record) {
        ENG_LOGW("war bag: move %d of an item that is not in its list; nothing moved", code);
        return false;
    }
    // These limits apply to moves in alone; a move out needs no free slot and no loaded mark.
    if (code == kMoveIn) {
        if (!player_->warBagLoaded) return false;
        if (used_ >= capacity_) {
            if (delegate_) delegate_->openMessage(delegate_->getText(kFullText));
            return false;
        }
        // The war-bag file keeps the count alone: parked or worn units could not come back.
        if (item->reserved > 0 || item->status != 0) {
            ENG_LOGW("war bag: item %d is worn or has units in the forge; it stays", item->idrd);
            return false;
        }
    }
    int idrd = 0;
    // The id is checked against the receiving list only, so the item takes a new one on each move.
    // An id remembered from before the move no longer finds it.
    if (!drawInstanceId(to, idrd)) {
        ENG_LOGW("war bag: no free instance id after %d tries; nothing moved", kIdTries);
        return false;
    }
    record->idrd = idrd;
    to.push_back(record);
    ItemLists::erase(from, record.get());
    (code == kMoveIn ? movedIn_ : movedOut_) = true;
    // updateBagIn counts used_ afresh from the list, which is why the counter is then updated with
    // 0 and not with plus or minus one.
    updateBag();
    updateBagIn();
    updateCountWar(0);
    return true;
}

void BagView::updateBag() {
    if (picker_) picker_->viewItemReload();
}

void BagView::commitMoves() {
    // Without a delegate the marks stay set, so the moves still count as unsaved.
    if (!moved() || !delegate_) return;
    // Both files are written in one step; where the scene writes file by
    // file, the order makes a kill in between leave a moved stack in both
    // files rather than in neither.
    const bool storeFirst = movedOut_ && !movedIn_;
    movedIn_ = movedOut_ = false;
    SaveStep step(delegate_);
    // With moves out alone the store is the receiving list and is written first. With a move in,
    // or moves both ways, the war bag goes first.
    delegate_->actionDelegate(storeFirst ? kSaveItems : kSaveWarBag, 0);
    delegate_->actionDelegate(storeFirst ? kSaveWarBag : kSaveItems, 0);
}

void BagView::menuPlaceCallback(eng::MenuItem* sender) {
    auto* slot = dynamic_cast<ControlObject*>(sender);
    // Drawn ids start at 1, so a lower id marks a slot with no item to view.
    if (!slot || slot->id < 1 || !delegate_) return;
    ItemObject* item = getItemInByIdrd(slot->id);
    if (item) delegate_->viewItem(ItemViewCode::kWarBagSlot, item, true);
}

void BagView::menuGuideCallback(eng::MenuItem*) {
    if (!delegate_) return;
    const HouseObjectOpen* house = player_ ? player_->houses.find(kHouseId) : nullptr;
    if (house) delegate_->openMessage(house->des.c_str());
}

void BagView::menuCloseCallback(eng::MenuItem*) {
    // A second tap during the closing would otherwise close the frame and report again.
    if (closing_) return;
    closing_ = true;
    setEnable(false);
    // The moves are saved before the frame starts to close, and so before the scene hears that the
    // popup is done.
    commitMoves();
    frame_.close(CloseReport::toScene(delegate_, kTag));
}

void BagView::setEnable(bool on) {
    // Each part is checked because this can be called before setPlayer has built them.
    if (buttons_) buttons_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
    if (picker_) picker_->setEnable(on);
}

ItemObject* BagView::getItemInByIdrd(int idrd) const {
    return player_ ? ItemLists::byIdrd(player_->warBag, idrd) : nullptr;
}
