/*
 * Runs the forge popup: five tabs share one main slot and six material slots, and each tab pairs a
 * check (cal...) that reads the slots and switches OK with an operation (receiveItem...) that
 * carries it out. setPlayer builds the frame, tabs and picker, setItem then builds the slots, and
 * openTab gives them the kind that steers the checks. A unit put into a slot moves from count to
 * reserved on its store record and comes back on take-out, tab change or exit, unless an operation
 * uses it up. On the split and gem-removal tabs material slots hold computed results, not store
 * units.
 */
#include "items/LorenView.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/codes/ItemViewCode.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/PopupTag.h"
#include "shell/codes/SaveRequest.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemSlot.h"
#include "widgets/OpenBag.h"
#include "widgets/WidgetStyle.h"

namespace {

constexpr eng::Color3B kGreen{0, 255, 0};
constexpr eng::Color3B kRed{255, 0, 0};
constexpr eng::Color3B kCountBlue{0, 144, 255};
constexpr float kLineLeft = 20;
constexpr float kLineRoom = 235;   // from x 20 to the picker's edge
constexpr float kTabRoom = 112;    // the text area of a tab
constexpr float kButtonRoom = 104; // the text area of "btsmall.png"

// One tab button: where it stands and its caption (also OK's caption on that tab).
struct TabFace {
    float x;
    int textId;
};
// Indexed by tab number minus one, not by place: by x the tabs stand 5, 4, 3, 1, 2 from left to
// right.
constexpr TabFace kTabFaces[5] = {{450, 139}, {575, 144}, {325, 133}, {200, 134}, {75, 135}};

// The placeholder a slot of a kind shows while empty.
const char* placeholder(int kind) {
    // Material slots carry the tab number 1 to 5 as their kind and the main slot 10 plus it, so 12
    // is the main slot of the craft tab, the one that takes a recipe.
    switch (kind) {
        case 1:
        case 3: return "itemtype15.png";
        case 2: return "itemtype16.png";
        case 4:
        case 5: return "itemtype19.png";
        case 12: return "itemtype18.png";
        default: return "itemtype1.png";
    }
}

// Type 18 is the recipe that the craft tab asks of its main slot; a type outside these goes to a
// material slot in updateItemStatus.
bool goesToMainSlot(int type) { return (type >= 1 && type <= 9) || type == 18; }

// The stats upc1..upc8 of an item, by index 1..8.
int* stat(ItemObject& item, int k) {
    // Gives the field's address so that gem removal can zero a stat and socketing can write one.
    // The index may come from a gem's upc1, hence null outside 1..8.
    int* stats[8] = {&item.upc1, &item.upc2, &item.upc3, &item.upc4, &item.upc5, &item.upc6, &item.upc7, &item.upc8};
    return k >= 1 && k <= 8 ? stats[k - 1] : nullptr;
}

}  // namespace

eng::RefPtr<LorenView> LorenView::create(eng::Random& random) { return eng::makeRef<LorenView>(random); }

bool LorenView::init(eng::Random& random) {
    if (!eng::Sprite::init()) return false;
    random_ = &random;
    return true;
}

const char* LorenView::text(int id) const { return textOf(delegate_, id); }

// ---- static rules ----

int LorenView::upgradeChance(long long stoneValue, int needed) {
    // Whole percent, rounded down and capped at 100: stones worth 250 against 400 needed give 62.
    // Without stones the answer is 0, which also keeps OK off.
    if (stoneValue <= 0) return 0;
    if (needed < 1) needed = 1;
    long long chance = stoneValue * 100 / needed;
    return static_cast<int>(std::min<long long>(chance, 100));
}

bool LorenView::upgradeSucceeds(int chance, float u) {
    // Rolls 0..99 (u = 1.0 counts as the top roll), so a chance of c wins c times in 100.
    int roll = std::min(static_cast<int>(u * 100.0f), 99);
    return roll < chance;
}

std::vector<LorenView::StoneStack> LorenView::splitRefund(long long total) {
    // Pays out in the largest stones first. For 27 value steps level 10 takes two and leaves 7,
    // level 7 takes one, and the result is {10, 2}, {7, 1}. What is left under level 10 is worth a
    // single stone, so there are two stacks at most; a rest smaller than one step is dropped.
    std::vector<StoneStack> out;
    for (int level = 10; level >= 1; --level) {
        const long long worth = static_cast<long long>(kStoneValueStep) * level;
        const long long q = total / worth;
        total -= worth * q;
        if (q > 0) out.push_back({level, static_cast<int>(std::min<long long>(q, 1000000))});
    }
    return out;
}

int LorenView::matchPieces(const std::vector<int>& needs, const std::vector<int>& pieces) {
    // Works on a copy and strikes out each need once met, so a piece counts for one need: needs
    // {2, 2, 3} with pieces {2, 3, 3} match 2.
    std::vector<int> open = needs;
    int matched = 0;
    for (int level : pieces) {
        auto it = std::find(open.begin(), open.end(), level);
        if (it == open.end()) continue;
        open.erase(it);
        ++matched;
    }
    return matched;
}

// ---- building ----

void LorenView::setPlayer(PlayerClass* player) {
    if (frame_.panel()) {
        ENG_LOGW("forge: already built");
        return;
    }
    player_ = player;
    eng::Sprite* panel = OpenBag::buildHostPanel(frame_, this, text(kTitleText));

    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < 5; ++i) {
        const int tab = i + 1;
        eng::RefPtr<eng::MenuItem> button =
            WidgetStyle::textButton("bttab_dis.png", "bttab.png", WidgetStyle::clip(text(kTabFaces[i].textId)),
                                    kTabFaces[i].x, 380, [this, tab](eng::MenuItem*) { openTab(tab); }, 0.7f);
        if (auto* caption = button->getChildByTag(WidgetStyle::kCaptionTag)) caption->setPosition(72, 28);
        WidgetStyle::fitCaption(button.get(), kTabRoom, 0.7f);
        // Tabs stay off until setItem has built the slots, because openTab returns early without
        // them; openTab then turns on all but its own.
        button->setEnabled(false);
        tabs_[i] = button.get();
        items.push_back(button);
    }
    // The five names in one size: the smallest that lets the longest fit.
    float tabScale = 0.7f;
    for (eng::MenuItem* tab : tabs_)
        if (eng::Node* caption = tab->getChildByTag(WidgetStyle::kCaptionTag))
            tabScale = std::min(tabScale, caption->scaleX());
    for (eng::MenuItem* tab : tabs_)
        if (eng::Node* caption = tab->getChildByTag(WidgetStyle::kCaptionTag)) caption->setScale(tabScale);
    eng::RefPtr<eng::MenuItem> ok = WidgetStyle::textButton("btsmall.png", "btsmall_dis.png", " ", 155, 40,
                                                            [this](eng::MenuItem* s) { menuOkCallback(s); });
    ok->setEnabled(false);
    ok_ = ok.get();
    items.push_back(ok);
    // Up in the corner, clear of the last tab.
    eng::Vec2 closeAt{672, 410};
    eng::RefPtr<eng::MenuItem> close = frame_.makeCloseButton([this](eng::MenuItem* s) { menuCloseCallback(s); }, &closeAt);
    close_ = close.get();
    items.push_back(close);
    menu_ = frame_.addMenu(items, kMenuTag, 5);

    picker_ = OpenBag::embed(panel, delegate_, player_, ItemViewCode::kForgeTabFirst, {430, 360}, {480, 180});
    frame_.open();
}

void LorenView::setItem(ItemObject* item, int tab) {
    eng::Sprite* panel = frame_.panel();
    if (!panel || !slots_.empty()) {
        ENG_LOGW("forge: setItem needs setPlayer first, and only once");
        return;
    }
    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    // Materials stand three to a row, 65 apart: slot 4 comes to x = 90 + 65 = 155 and y = 200 - 65
    // = 135. The main slot is centred above them at 155, 310.
    for (int i = 0; i < kSlotCount; ++i) {
        float x = i == kMainSlot ? 155.0f : 90.0f + 65.0f * float(i % 3);
        float y = i == kMainSlot ? 310.0f : 200.0f - 65.0f * float(i / 3);
        eng::RefPtr<ControlObject> slot = ItemSlot::make(i, ItemSlot::kEmptyFrame, ItemSlot::kEmptyFrame,
                                                         ItemSlot::kEmptyFrame, x, y, 55,
                                                         [this](eng::MenuItem* s) { menuItemControlCallback(s); });
        slot->setIcon("mvitemlock.png");
        // The forge's counts (refund stacks) are blue, in the lower right
        // corner like the picker's: the upper left one holds the level.
        slot->label->setColor(kCountBlue);
        slotMenu->addChild(slot, 0, i);
        slots_.push_back(slot);
    }
    panel->addChild(slotMenu, 100, kSlotMenuTag);
    slotMenu_ = slotMenu.get();

    eng::RefPtr<WidgetLabel> hint = WidgetStyle::leftLabel("", kLineLeft, 260);
    panel->addChild(hint, 0, kHintTag);
    hint_ = hint.get();
    eng::RefPtr<WidgetLabel> status = WidgetStyle::leftLabel("", kLineLeft, 90);
    status->setColor(kGreen);
    panel->addChild(status, 0, kStatusTag);
    status_ = status.get();

    // The tab goes first: openTab gives the slots their kind, which the check needs, and empties
    // them, so an item put in earlier would be thrown out again.
    if (tab >= 1 && tab <= 5) openTab(tab);
    if (item) updateItemStatus(item, 9);
}

// ---- tabs ----

void LorenView::menuTab1Callback(eng::MenuItem*) { openTab(kUpgrade); }
void LorenView::menuTab2Callback(eng::MenuItem*) { openTab(kCraft); }
void LorenView::menuTab3Callback(eng::MenuItem*) { openTab(kSplit); }
void LorenView::menuTab4Callback(eng::MenuItem*) { openTab(kRemoveGems); }
void LorenView::menuTab5Callback(eng::MenuItem*) { openTab(kSocketGems); }

void LorenView::openTab(int tab) {
    if (slots_.empty() || tab < 1 || tab > 5) return;
    tab_ = tab;
    for (int i = 0; i < 5; ++i) tabs_[i]->setEnabled(i + 1 != tab);
    // The picker's item popup offers the put-in button that fits this tab.
    if (player_) player_->battleTarget = ItemViewCode::kForgeTabFirst + tab - 1;
    for (int i = 0; i < kSlotCount; ++i) {
        ControlObject& slot = *slots_[i];
        // Refund and gem slots hold levels and stat indexes, not instance ids.
        if (slot.kind == kSplit || slot.kind == kRemoveGems) slot.id = 0;
        if (slot.id > 0) {
            if (ItemObject* item = getItemByIdrd(slot.id)) {
                // Takes back the stack's whole reservation at once. When three slots hold units of
                // one stack, the first returns 3 and the others then add 0, so nothing is counted
                // twice.
                item->count += item->reserved;
                item->reserved = 0;
            }
        }
        // Set before emptySlot, which picks the placeholder by kind. Tab 2 gives the materials 2
        // and the main slot 12; runCheck brings both back to 2 with kind % 10.
        slot.kind = i == kMainSlot ? 10 + tab : tab;
        emptySlot(slot);
    }
    current_ = nullptr;
    reloadPicker();
    setLine(hint_, tab == kSplit || tab == kRemoveGems ? text(kSplitHintText) : "");
    setLine(status_, tab == kUpgrade ? WidgetStyle::line("%s: %d%c", text(kChanceText), 0, '%') : std::string());
    if (auto* caption = dynamic_cast<WidgetLabel*>(ok_->getChildByTag(WidgetStyle::kCaptionTag))) {
        caption->setString(WidgetStyle::clip(text(kTabFaces[tab - 1].textId)));
        WidgetStyle::fitWidth(caption, kButtonRoom, 0.8f);
    }
    enableOk(false);
}

void LorenView::emptySlot(ControlObject& slot) {
    ItemSlot::clear(slot, ItemSlot::kEmptyFrame);
    slot.setIcon(placeholder(slot.kind));
}

void LorenView::showStack(ControlObject& slot, const ItemObject& item) {
    ItemSlot::show(slot, item, false);
    // A slot holds one unit: no count. The main slot shows the item's
    // upgrade level instead, as the hero screen's equipment cells do, so an
    // upgrade that took is seen on the item itself.
    slot.label->setString(&slot == mainSlot() && item.up > 0 ? WidgetStyle::line("+%d", item.up) : std::string());
}

// ---- items in and out ----

void LorenView::updateItemStatus(ItemObject* item, int code) {
    // Code 9 parks one unit of the stack, count 5 and reserved 0 becoming 4 and 1; any other code
    // takes the unit of the last tapped slot back.
    if (slots_.empty()) return;
    if (code == 9) {
        ItemObjectOpen* entry = item ? getItemOpenById(item->id) : nullptr;
        if (item && entry && ItemLists::contains(player_->store, item) && item->count > 0) {
            ControlObject* target = nullptr;
            if (goesToMainSlot(entry->type)) {
                target = mainSlot();
                // The main slot is replaced, not refused, so its former unit goes back first.
                // Putting in the same stack again goes from 4 free and 1 reserved to 5 and 0, then
                // back to 4 and 1.
                if (ItemObject* old = getItemByIdrd(target->id); old && old->reserved > 0) {
                    old->reserved -= 1;
                    old->count += 1;
                }
                target->value = 0;
            } else {
                for (int i = 0; i < kMaterialSlots && !target; ++i)
                    if (slots_[i]->id == 0) target = slots_[i].get();
                // Six materials at most: a seventh is ignored.
                if (target) target->value = item->upc1;
            }
            if (target) {
                target->id = item->idrd;
                item->reserved += 1;
                item->count -= 1;
                showStack(*target, *item);
                // Runs after the slot holds the item, since the check reads the slots. On the
                // split and gem-removal tabs this is what lists the results.
                runCheck(target->kind);
            }
        } else if (item) {
            ENG_LOGW("forge: item %d has no free unit in the store; not put in", item->idrd);
        }
        reloadPicker();
        return;
    }
    // Take-out: only the current slot's own item, and never a refund or gem slot.
    ControlObject* slot = current_;
    if (item && slot && slot->kind != kSplit && slot->kind != kRemoveGems && slot->id == item->idrd &&
        item->reserved > 0) {
        item->reserved -= 1;
        item->count += 1;
        emptySlot(*slot);
        runCheck(slot->kind);
    }
    reloadPicker();
}

void LorenView::menuItemControlCallback(eng::MenuItem* sender) {
    auto* slot = dynamic_cast<ControlObject*>(sender);
    if (!slot || !delegate_) return;
    // The item popup's take-out arrives later through updateItemStatus, which finds the slot here.
    current_ = slot;
    if (slot->id == 0) return;
    if (slot->kind == kSplit || slot->kind == kRemoveGems) {
        // What the operation will give: shown for information only.
        preview_ = std::make_shared<ItemObject>();
        if (slot->kind == kSplit) {
            preview_->id = kStoneId;
            preview_->lv = slot->id;
            preview_->count = slot->value;
            preview_->star = std::min(slot->id, 6);
        } else {
            // The preview is filled as receiveItemTachD will make the gem: level from the main
            // item's type, upc1 the stat index, upc2 its value.
            preview_->id = kGemId;
            preview_->lv = mainType();
            preview_->count = 1;
            preview_->star = 6;
            preview_->upc1 = slot->id;
            preview_->upc2 = slot->value;
        }
        // The popup gets a bare pointer, so preview_ keeps the record alive after this method
        // returns.
        delegate_->viewItem(ItemViewCode::kForgeSlot, preview_.get(), false);
        return;
    }
    delegate_->viewItem(ItemViewCode::kForgeSlot, getItemByIdrd(slot->id), true);
}

void LorenView::runCheck(int kind) {
    switch (kind % 10) {
        case kUpgrade: calUpItem(); break;
        case kCraft: calKhamItem(); break;
        case kSplit: calTachHTItem(); break;
        case kRemoveGems: calTachDItem(); break;
        case kSocketGems: calEpDItem(); break;
        default: break;
    }
}

// ---- hooks, enabling, closing ----

void LorenView::receiveItemSell(ItemObject*, int) {
    // The registered item action does the sale through ItemProcess; the forge only shows the new
    // counts and turns its controls back on. The merge and box hooks below work the same way.
    reloadPicker();
    setEnable(true);
}

void LorenView::receiveItemGhep(ItemObject*) {
    reloadPicker();
    setEnable(true);
}

void LorenView::receiveItemIdentity(ItemObject*) {
    reloadPicker();
    setEnable(true);
}

void LorenView::setEnable(bool on) {
    // Once closing has begun nothing turns the controls on again, not even the setEnable(true) at
    // the end of an operation or hook.
    if (closing_) on = false;
    if (menu_) menu_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
    if (picker_) picker_->setEnable(on);
}

void LorenView::menuOkCallback(eng::MenuItem*) {
    setEnable(false);
    switch (tab_) {
        case kUpgrade: receiveItemUp(); break;
        case kCraft: receiveItemKham(); break;
        case kSplit: receiveItemTachHT(); break;
        case kRemoveGems: receiveItemTachD(); break;
        case kSocketGems: receiveItemGhepD(); break;
        default: break;
    }
    setEnable(true);
}

void LorenView::menuCloseCallback(eng::MenuItem*) {
    if (closing_) return;
    setEnable(false);
    closing_ = true;
    frame_.close(CloseReport::toScene(delegate_, PopupTag::kForge));
}

void LorenView::onExit() {
    // Done here rather than in the close button, so that removing the popup in another way also
    // frees the parked units.
    giveBackAll();
    eng::Sprite::onExit();
}

void LorenView::giveBackAll() {
    if (givenBack_ || !player_) return;
    givenBack_ = true;
    // Walks the store instead of the slots, so a reservation is returned whichever slot it was
    // made for. The flag lets this run once for each popup.
    for (const auto& item : player_->store) {
        if (!item || item->reserved <= 0) continue;
        item->count += item->reserved;
        item->reserved = 0;
    }
}

// ---- small helpers ----

void LorenView::reloadPicker() {
    if (picker_) picker_->viewItemReload();
}

void LorenView::setLine(WidgetLabel* line, const std::string& value) {
    if (!line) return;
    line->setString(WidgetStyle::clip(value));
    // The lines stay left of the picker.
    WidgetStyle::fitWidth(line, kLineRoom, 0.8f);
}

void LorenView::setStatus(const std::string& value, bool good) {
    setLine(status_, value);
    if (status_) status_->setColor(good ? kGreen : kRed);
}

void LorenView::showReady(bool ready, int textWhenNot) {
    // Ready: the line is emptied, its colour kept; not ready: why, in red.
    if (ready)
        setLine(status_, "");
    else
        setStatus(text(textWhenNot), false);
    enableOk(ready);
}

std::vector<ControlObject*> LorenView::filledMaterials() const {
    std::vector<ControlObject*> filled;
    for (int i = 0; i < kMaterialSlots; ++i)
        if (slots_[i]->id > 0) filled.push_back(slots_[i].get());
    return filled;
}

void LorenView::enableOk(bool on) {
    if (ok_) ok_->setEnabled(on);
}

// Spends the unit a slot had parked: count was lowered at put-in, so only reserved drops now. At 0
// and 0 the record leaves the store, so callers read what they need from the item before this
// call.
void LorenView::useUp(ItemObject* item) {
    if (!item) return;
    if (item->reserved > 0) item->reserved -= 1;
    if (item->count <= 0 && item->reserved <= 0) ItemLists::erase(player_->store, item);
}

bool LorenView::noRoom(int itemType, int records) {
    if (!delegate_ || !delegate_->checkCountItem(itemType, records, kStoreRoom)) return false;
    delegate_->openMessage(text(kNoRoomText));
    return true;
}

void LorenView::saveItems() {
    // The store changed for good: the item file follows at once.
    if (delegate_) delegate_->actionDelegate(SaveRequest::kItems, 0);
}

ItemObject* LorenView::mainItem() const {
    ControlObject* slot = mainSlot();
    return slot && slot->id > 0 ? getItemByIdrd(slot->id) : nullptr;
}

int LorenView::mainType() const {
    ItemObject* item = mainItem();
    const ItemObjectOpen* entry = item ? getItemOpenById(item->id) : nullptr;
    return entry ? entry->type : 0;
}

ItemObject* LorenView::getItemByIdrd(int idrd) const {
    return player_ ? ItemLists::byIdrd(player_->store, idrd) : nullptr;
}

ItemObjectOpen* LorenView::getItemOpenById(int id) const { return player_ ? player_->itemCatalog.find(id) : nullptr; }

// ---- tab 1: upgrade ----

int LorenView::calUpItem() {
    int chance = 0;
    if (ItemObject* item = mainItem()) {
        // Each stone's value was copied from its upc1 at put-in, so the sum needs no lookup.
        // getExp of the present level is the need: 300 against 400 gives 75%.
        long long sum = 0;
        for (int i = 0; i < kMaterialSlots; ++i)
            if (slots_[i]->id > 0) sum += slots_[i]->value;
        chance = upgradeChance(sum, delegate_ ? delegate_->getExp(item->up) : 1);
    }
    setStatus(WidgetStyle::line("%s: %d%c", text(kChanceText), chance, '%'), chance > 0);
    enableOk(chance > 0);
    return chance;
}

bool LorenView::receiveItemUp() {
    ItemObject* item = mainItem();
    if (!item) return false;
    // Taken before the stones are spent, since emptied slots would bring the chance to 0.
    const int chance = calUpItem();
    if (chance <= 0) return false;
    const bool success = upgradeSucceeds(chance, random_->uniform());
    // The stones are spent whether the upgrade takes or not.
    for (int i = 0; i < kMaterialSlots; ++i) {
        ControlObject& slot = *slots_[i];
        if (slot.id <= 0) continue;
        useUp(getItemByIdrd(slot.id));
        emptySlot(slot);
    }
    if (success) {
        item->up += 1;
        // lc grows by 20 a level while the upcup values are set afresh from the level: at +3 they
        // are 6, 6, 30, 3 and 3, and lc has gained 60, which receiveItemTachHT takes off again.
        item->lc += 20;
        item->upcup1 = 2 * item->up;
        item->upcup2 = 2 * item->up;
        item->upcup3 = 10 * item->up;
        item->upcup4 = item->up;
        item->upcup5 = item->up;
        showStack(*mainSlot(), *item);
    }
    calUpItem();
    reloadPicker();
    saveItems();
    return true;
}

// ---- tab 2: crafting from a recipe ----

int LorenView::calKhamItem() {
    // Levels of 0 are unused places: upc3 to upc8 of 2, 2, 0, 3, 0, 0 mean three pieces, of levels
    // 2, 2 and 3. A main item that is not a recipe leaves needs empty.
    std::vector<int> needs;
    ItemObject* recipe = mainItem();
    if (recipe && mainType() == 18)
        for (int level : {recipe->upc3, recipe->upc4, recipe->upc5, recipe->upc6, recipe->upc7, recipe->upc8})
            if (level > 0) needs.push_back(level);
    std::vector<int> pieces;
    for (int i = 0; i < kMaterialSlots; ++i) {
        ItemObject* piece = slots_[i]->id > 0 ? getItemByIdrd(slots_[i]->id) : nullptr;
        if (piece && piece->id == kPieceId) pieces.push_back(piece->lv);
    }
    const int total = static_cast<int>(needs.size());
    const int matched = matchPieces(needs, pieces);
    // A match of 0 out of 0 is not ready; that is the state with no recipe.
    const bool ready = matched > 0 && matched == total;
    setStatus(WidgetStyle::line("%s: %d/%d", text(kPiecesText), matched, total), ready);
    enableOk(ready);
    return matched;
}

bool LorenView::receiveItemKham() {
    ItemObject* recipe = mainItem();
    if (!recipe || mainType() != 18) return false;
    // A recipe keeps the id of its result in upc1 and the result's level in upc2; the needed piece
    // levels follow in upc3 to upc8.
    ItemObjectOpen* result = getItemOpenById(recipe->upc1);
    if (!result) {
        ENG_LOGW("forge: recipe %d makes item %d, which is not in the catalog", recipe->idrd, recipe->upc1);
        return false;
    }
    int needed = 0;
    for (int level : {recipe->upc3, recipe->upc4, recipe->upc5, recipe->upc6, recipe->upc7, recipe->upc8})
        needed += level > 0;
    if (calKhamItem() != needed || needed == 0) return false;
    if (noRoom(result->type, 1)) return false;
    // The new item first: when it cannot be made nothing is spent.
    if (!delegate_->newItem(result, recipe->upc2, 1, 1, 1)) {
        ENG_LOGW("forge: crafting item %d gave nothing; the pieces and the recipe are kept", result->id);
        return false;
    }
    for (int i = 0; i < kMaterialSlots; ++i) {
        ControlObject& slot = *slots_[i];
        if (slot.id <= 0) continue;
        useUp(getItemByIdrd(slot.id));
        emptySlot(slot);
    }
    useUp(recipe);
    emptySlot(*mainSlot());
    reloadPicker();
    calKhamItem();
    saveItems();
    return true;
}

// ---- tab 3: split an upgrade ----

int LorenView::calTachHTItem() {
    for (int i = 0; i < kMaterialSlots; ++i) emptySlot(*slots_[i]);
    std::vector<StoneStack> stacks;
    if (ItemObject* item = mainItem()) {
        long long total = 0;
        // Adds the need of each level gained: +3 sums getExp(0), getExp(1) and getExp(2). If that
        // makes 600, stones worth 100 come back, a sixth.
        for (int n = 0; n < item->up; ++n) total += delegate_ ? delegate_->getExp(n) : 0;
        stacks = splitRefund(total / 6);
    }
    for (size_t i = 0; i < stacks.size() && i < size_t(kMaterialSlots); ++i) {
        ControlObject& slot = *slots_[i];
        // Here id is the stone level and value the count; receiveItemTachHT reads them back in
        // this sense, and openTab zeroes the id so it is not looked up as a stack.
        slot.id = stacks[i].level;
        slot.value = stacks[i].count;
        slot.setNormal(WidgetStyle::line("mvitem%d.png", std::min(stacks[i].level, 6)));
        slot.setIcon(WidgetStyle::line("itemicon%d_%d.png", kStoneId, stacks[i].level));
        slot.label->setString(std::to_string(stacks[i].count));
        slot.filled = true;
        slot.setEnabled(true);
    }
    showReady(!stacks.empty(), kNothingText);
    return static_cast<int>(stacks.size());
}

bool LorenView::receiveItemTachHT() {
    ItemObject* item = mainItem();
    ItemObjectOpen* stone = getItemOpenById(kStoneId);
    if (!item || !stone) return false;
    std::vector<ControlObject*> filled = filledMaterials();
    const int n = static_cast<int>(filled.size());
    if (n == 0 || noRoom(stone->type, n)) return false;
    // Every stack is given before the upgrade is undone; a stack that cannot
    // be given takes back those given before it.
    std::vector<std::pair<ItemObject*, int>> given;
    for (int c = 0; c < n; ++c) {
        ItemObject* got = delegate_->newItem(stone, filled[c]->id, filled[c]->value, c + 1, n);
        if (!got) {
            ENG_LOGW("forge: a refund stack could not be given; the split is undone");
            for (auto [record, count] : given) {
                record->count -= count;
                if (record->count <= 0 && record->reserved <= 0) ItemLists::erase(player_->store, record);
            }
            return false;
        }
        given.emplace_back(got, filled[c]->value);
    }
    // The old level is needed for the subtraction, so lc changes before up is cleared: +3 takes
    // off 60.
    item->lc -= 20 * item->up;
    item->up = 0;
    item->upcup1 = item->upcup2 = item->upcup3 = item->upcup4 = item->upcup5 = 0;
    showStack(*mainSlot(), *item);
    for (ControlObject* slot : filled) emptySlot(*slot);
    reloadPicker();
    saveItems();
    return true;
}

// ---- tab 4: remove gems ----

int LorenView::calTachDItem() {
    for (int i = 0; i < kMaterialSlots; ++i) emptySlot(*slots_[i]);
    int listed = 0;
    if (ItemObject* item = mainItem()) {
        const int type = mainType();
        // Positive stats fill the slots in index order until six are listed. With upc2 = 15 and
        // upc5 = 7, slot 0 gets id 2 and value 15, slot 1 id 5 and value 7.
        for (int k = 1; k <= 8 && listed < kMaterialSlots; ++k) {
            const int value = *stat(*item, k);
            if (value <= 0) continue;
            ControlObject& slot = *slots_[listed++];
            slot.id = k;
            slot.value = value;
            slot.setNormal("mvitem6.png");
            slot.setIcon(WidgetStyle::line("itemicon%d_%d.png", kGemId, type));
            slot.filled = true;
            slot.setEnabled(true);
        }
    }
    showReady(listed > 0, kNothingText);
    return listed;
}

bool LorenView::receiveItemTachD() {
    ItemObject* item = mainItem();
    ItemObjectOpen* gem = getItemOpenById(kGemId);
    if (!item || !gem) return false;
    std::vector<ControlObject*> filled = filledMaterials();
    const int n = static_cast<int>(filled.size());
    if (n == 0 || noRoom(gem->type, n)) return false;
    const int type = mainType();
    bool any = false;
    // Unlike the split, gems are made one by one with no undoing: those already made stay when a
    // later one fails.
    for (int c = 0; c < n; ++c) {
        ControlObject& slot = *filled[c];
        // The gem's level is the item's type, which calEpDItem later compares before letting it
        // into an item.
        ItemObject* made = delegate_->newItem(gem, type, 1, c + 1, n);
        // Only a stat that became a gem leaves the item.
        if (made) {
            made->star = 6;
            made->upc1 = slot.id;
            made->upc2 = slot.value;
            if (int* s = stat(*item, slot.id)) *s = 0;
            any = true;
        } else {
            ENG_LOGW("forge: the gem of stat %d could not be made; the stat stays", slot.id);
        }
        emptySlot(slot);
    }
    reloadPicker();
    if (any) saveItems();
    return any;
}

// ---- tab 5: socket gems ----

int LorenView::calEpDItem() {
    int fits = 0;
    if (mainItem()) {
        const int type = mainType();
        for (int i = 0; i < kMaterialSlots; ++i) {
            ItemObject* gem = slots_[i]->id > 0 ? getItemByIdrd(slots_[i]->id) : nullptr;
            if (!gem) continue;
            // One gem of another item type turns the whole set down: three fitting gems and one
            // wrong give 0, not 3.
            if (gem->lv != type) {
                fits = 0;
                break;
            }
            ++fits;
        }
    }
    showReady(fits > 0, kNoFitText);
    return fits;
}

bool LorenView::receiveItemGhepD() {
    ItemObject* item = mainItem();
    if (!item || calEpDItem() == 0) return false;
    for (int i = 0; i < kMaterialSlots; ++i) {
        ControlObject& slot = *slots_[i];
        ItemObject* gem = slot.id > 0 ? getItemByIdrd(slot.id) : nullptr;
        if (!gem) continue;
        // The reverse of gem removal: upc1 names the stat and upc2 replaces its value, it is not
        // added. Both are read before useUp, which may drop the gem's record.
        if (int* s = stat(*item, gem->upc1)) *s = gem->upc2;
        useUp(gem);
        emptySlot(slot);
    }
    saveItems();
    return true;
}
