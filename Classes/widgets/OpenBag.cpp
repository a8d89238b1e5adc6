/*
 * Shows the store's stacks in tabs, each tab being a range of item types, and sends a tapped stack
 * to the delegate. embed is the usual way in: it sets the delegate and the model's view code, then
 * setPlayer builds tabs and slots and opens the first tab. Every listing goes through
 * viewItemType, which remembers its range so that viewItemReload can repeat it after the store has
 * changed.
 */
#include "widgets/OpenBag.h"

#include "base/Log.h"
#include "shell/root/ActionDelegate.h"
#include "shell/model/PlayerClass.h"
#include "widgets/ItemLists.h"
#include "widgets/ItemSlot.h"
#include "widgets/WidgetStyle.h"

// Caption text id, then the lowest and highest type, both included. The ranges do not overlap, and
// types 10 and 20 fall between them into no tab.
const OpenBag::Tab OpenBag::kTabs[3] = {{14, 21, 35}, {12, 1, 9}, {13, 11, 19}};

eng::RefPtr<OpenBag> OpenBag::create() { return eng::makeRef<OpenBag>(); }

bool OpenBag::init() { return eng::Sprite::init(); }

eng::Sprite* OpenBag::buildHostPanel(PopupFrame& frame, eng::Sprite* popup, const std::string& title) {
    eng::Sprite* panel = frame.build(popup, PanelKind::Large);
    // 400 wide between the host's left-hand slots and the panel's right rim;
    // the picker's tabs and slots (x 290 to 673) stand on it.
    eng::RefPtr<eng::Sprite> back = WidgetStyle::getSprite(eng::Node::kNoTag, "formviewct.png", 480, 185);
    back->setScaleX(400.0f / 430.0f);
    panel->addChild(back, 0);
    eng::Vec2 titleAt{100, 420};
    frame.addTitle(WidgetStyle::clip(title), &titleAt);
    return panel;
}

OpenBag* OpenBag::embed(eng::Node* parent, ActionDelegate* delegate, PlayerClass* player, int viewCode,
                        eng::Size size, eng::Vec2 at) {
    eng::RefPtr<OpenBag> picker = create();
    // Without a parent nobody would hold the picker, so it is given up before the model is
    // touched.
    if (!picker || !parent) return nullptr;
    picker->setContentSize(size);
    picker->setAnchorPoint({0.5f, 0.5f});
    picker->setPosition(at);
    // Must come before setPlayer, which reads the tab captions through the delegate.
    picker->setDelegate(delegate);
    if (player) player->battleTarget = viewCode;
    picker->setPlayer(player);
    parent->addChild(picker, kZ, kTag);
    // The parent now holds the picker; the caller gets a plain pointer that is good only while it
    // stays there.
    return picker.get();
}

void OpenBag::setPlayer(PlayerClass* player) {
    // Filled slots mean the picker is built. A second pass would add another set of tabs and slots
    // on top of the first.
    if (!slots_.empty()) {
        ENG_LOGW("store picker: already built");
        return;
    }
    player_ = player;
    std::vector<eng::RefPtr<eng::MenuItem>> tabItems;
    for (int i = 0; i < 3; ++i) {
        const char* caption = textOf(delegate_, kTabs[i].textId);
        // The open tab is the disabled one, and its disabled picture is the lit one.
        eng::RefPtr<eng::MenuItem> tab = WidgetStyle::textButton(
            "btsmall_dis.png", "btsmall.png", WidgetStyle::clip(caption), 85.0f + 130.0f * float(i), 50,
            [this, i](eng::MenuItem*) { openTab(i); }, 0.8f, 0, kTabLabelTag);
        // A long name is made smaller rather than spill over its tab.
        WidgetStyle::fitCaption(tab.get(), 104, 0.8f);
        tabs_.push_back(tab.get());
        tabItems.push_back(tab);
    }
    eng::RefPtr<eng::Menu> tabMenu = eng::Menu::create(tabItems);
    tabMenu->setPosition(0, 0);
    addChild(tabMenu, 5, kTabMenuTag);
    tabMenu_ = tabMenu.get();

    eng::RefPtr<eng::Menu> slotMenu = eng::Menu::create();
    slotMenu->setPosition(0, 0);
    for (int i = 0; i < kSlotCount; ++i) {
        // Six slots to a row, four rows: slot 23 is column 5 of row 3, so x = 55 + 325 = 380 and y
        // = 310 - 195 = 115.
        float x = 55.0f + 65.0f * float(i % kPerRow);
        float y = 310.0f - 65.0f * float(i / kPerRow);
        eng::RefPtr<ControlObject> slot = ItemSlot::make(i, "mvitem1.png", "mvitem0.png", ItemSlot::kEmptyFrame, x, y,
                                                         55, [this](eng::MenuItem* s) { menuItemCallback(s); });
        slotMenu->addChild(slot, 0, i);
        slots_.push_back(slot);
    }
    addChild(slotMenu, 100, kSlotMenuTag);
    slotMenu_ = slotMenu.get();
    // Left until last because opening a tab walks both the tab buttons and the slots.
    menuType1Callback();
}

void OpenBag::menuType1Callback(eng::MenuItem*) { openTab(0); }
void OpenBag::menuType2Callback(eng::MenuItem*) { openTab(1); }
void OpenBag::menuType3Callback(eng::MenuItem*) { openTab(2); }

// The index goes into kTabs unchecked and must be 0 to 2. Opening tab 1 disables its button and
// enables 0 and 2, so the open tab cannot be tapped again.
void OpenBag::openTab(int index) {
    for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setEnabled(static_cast<int>(i) != index);
    viewItemType(kTabs[index].lower, kTabs[index].upper);
}

bool OpenBag::listed(const ItemObject& item, const ItemObjectOpen* entry, int lower, int upper) {
    // Stacks whose units all sit in forge slots have nothing to offer.
    return entry && item.count > 0 && item.status == 0 && entry->type >= lower && entry->type <= upper;
}

void OpenBag::viewItemType(int lower, int upper) {
    // Stored before the player is checked, so the range survives even when there is nothing to
    // list.
    lower_ = lower;
    upper_ = upper;
    // Every slot is emptied first: going from ten stacks to four would otherwise leave six old
    // ones showing.
    for (const auto& slot : slots_) ItemSlot::clear(*slot, "mvitem1.png");
    if (!player_) return;
    size_t next = 0;
    for (const auto& item : player_->store) {
        // Once all 24 slots are taken, further matching stacks are not shown.
        if (next >= slots_.size()) break;
        if (!item) continue;
        ItemObjectOpen* entry = getItemOpenById(item->id);
        if (!entry && item->count > 0) ENG_LOGW("store picker: item %d has no catalog entry; not shown", item->id);
        if (!listed(*item, entry, lower, upper)) continue;
        ControlObject& slot = *slots_[next++];
        slot.id = item->id;
        // The instance id goes into value and the catalog id into id, the other way round from a
        // reader's first guess; menuItemCallback finds the stack by value, as id is the same for
        // two stacks of one item.
        slot.value = item->idrd;
        ItemSlot::show(slot, *item, false);
    }
}

void OpenBag::setEnable(bool on) {
    // Both menus are null until setPlayer has run, so an earlier call does nothing.
    if (tabMenu_) tabMenu_->setEnabled(on);
    if (slotMenu_) slotMenu_->setEnabled(on);
}

// Repeats the whole listing, so when a stack is used up the later ones move forward to fill its
// slot.
void OpenBag::viewItemReload() { viewItemType(lower_, upper_); }

void OpenBag::menuItemCallback(eng::MenuItem* sender) {
    auto* slot = dynamic_cast<ControlObject*>(sender);
    if (!slot || !delegate_ || !player_) return;
    // The view code is read now: a forge tab may have changed it since the listing.
    delegate_->viewItem(player_->battleTarget, getItemByIdrd(slot->value), true);
}

// Looks in the live store on each call, so the answer follows whatever the store holds at that
// moment.
ItemObject* OpenBag::getItemByIdrd(int idrd) const { return player_ ? ItemLists::byIdrd(player_->store, idrd) : nullptr; }

ItemObjectOpen* OpenBag::getItemOpenById(int id) const { return player_ ? player_->itemCatalog.find(id) : nullptr; }
