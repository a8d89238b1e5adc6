#pragma once
// The forge: a city popup in which the player works one owned item with
// materials from the store, in five tabs (1 upgrade, 2 craft from a recipe,
// 3 split an upgrade, 4 remove gems, 5 socket gems) over one main slot and
// six material slots, beside an embedded store picker. Items come in and go
// out through the item information popup's put-in and take-out buttons
// (ItemAction::kIntoForgeSlot and kOutOfForgeSlot, routed here by the city). A unit in a slot is
// parked in its stack's reserved count, so the picker no longer offers it
// and the item file still saves it; a tab switch, the forge's removal and a
// new main item give parked units back. After every change of its slots the
// open tab's check shows the odds or the outcome and turns OK on only when
// the operation can do something; OK runs the operation whole or not at all,
// with the game's random stream for the odds, and asks the city to write
// the item file. Held by the city under PopupTag::kForge from its opening to its
// report (kForge, 0).

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"
#include "shell/codes/PopupTag.h"
#include "widgets/ControlObject.h"
#include "widgets/PopupFrame.h"
#include "widgets/WidgetLabel.h"

class ActionDelegate;
class OpenBag;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;

class LorenView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kForge, kZ = 500;
    static constexpr int kMaterialSlots = 6, kMainSlot = 6, kSlotCount = 7;
    static constexpr int kMenuTag = 22, kSlotMenuTag = 21, kHintTag = 16, kStatusTag = 17;
    static constexpr int kTitleText = 199, kChanceText = 154, kPiecesText = 156, kNoFitText = 157;
    static constexpr int kSplitHintText = 158, kNothingText = 159, kNoRoomText = 197;
    static constexpr int kStoneId = 15, kPieceId = 16, kGemId = 29;
    static constexpr int kStoreRoom = 24;
    static constexpr int kStoneValueStep = 50;  // a level-L stone is worth 50 × L

    // The five tabs.
    enum Tab { kUpgrade = 1, kCraft = 2, kSplit = 3, kRemoveGems = 4, kSocketGems = 5 };

    // One stack of refund stones: its level and how many.
    struct StoneStack {
        int level, count;
        bool operator==(const StoneStack&) const = default;
    };

    // An empty forge drawing its odds from the game's random stream.
    static eng::RefPtr<LorenView> create(eng::Random& random);
    // Initialises it.
    bool init(eng::Random& random);
    const char* typeName() const override { return "LorenView"; }

    // Stores the city's delegate; before setPlayer, which takes texts from it.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the model and builds the popup (tabs, OK, close, picker) and opens it.
    void setPlayer(PlayerClass* player);
    // Builds the slots and the lines, opens the tab (1 to 5) and puts the item in (when given).
    void setItem(ItemObject* item, int tab);
    // ItemAction::kIntoForgeSlot puts one unit of the item into a slot, kOutOfForgeSlot takes the current slot's unit out.
    void updateItemStatus(ItemObject* item, int code);
    // The city's hooks after a sale, merge or box opening: reload the picker, turn on.
    void receiveItemSell(ItemObject* item, int count);
    void receiveItemGhep(ItemObject* item);
    void receiveItemIdentity(ItemObject* item);
    // Turns the tabs, OK, close and the slots on or off.
    void setEnable(bool on);

    // The tab buttons.
    void menuTab1Callback(eng::MenuItem* sender = nullptr);
    void menuTab2Callback(eng::MenuItem* sender = nullptr);
    void menuTab3Callback(eng::MenuItem* sender = nullptr);
    void menuTab4Callback(eng::MenuItem* sender = nullptr);
    void menuTab5Callback(eng::MenuItem* sender = nullptr);
    // Runs the open tab's operation.
    void menuOkCallback(eng::MenuItem* sender = nullptr);
    // Closes; the city hears (kTag, 0) at the end of the closing.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    // A slot was tapped: it becomes the current slot and shows its item.
    void menuItemControlCallback(eng::MenuItem* sender);

    // The checks, one per tab: status line, OK, outputs; each returns its count
    // (chance, pieces matched, refund stacks, gems, fitting gems).
    int calUpItem();
    int calKhamItem();
    int calTachHTItem();
    int calTachDItem();
    int calEpDItem();
    // The operations, one per tab; true when something was done.
    bool receiveItemUp();
    bool receiveItemKham();
    bool receiveItemTachHT();
    bool receiveItemTachD();
    bool receiveItemGhepD();

    // The chance in percent that stones worth `stoneValue` raise an item whose
    // next upgrade needs `needed`, at most 100.
    static int upgradeChance(long long stoneValue, int needed);
    // Whether a roll of u (0..1) succeeds at the chance: exactly `chance` of
    // the 100 rolls succeed.
    static bool upgradeSucceeds(int chance, float u);
    // The refund of an upgrade worth `total`: a sixth of it as stones of
    // level 10 down to 1, highest first; what is left below 50 is not paid.
    static std::vector<StoneStack> splitRefund(long long total);
    // How many of the recipe's needed piece levels the pieces (their levels, in
    // slot order) meet, each piece meeting at most one need.
    static int matchPieces(const std::vector<int>& needs, const std::vector<int>& pieces);

    // The store stack with the instance id, or null (always for 0).
    ItemObject* getItemByIdrd(int idrd) const;
    // The item catalog entry with the id, or null.
    ItemObjectOpen* getItemOpenById(int id) const;

    // The open tab (0 before setItem).
    int tab() const { return tab_; }
    // The slots: 0 to 5 the material slots, 6 the main slot.
    const std::vector<eng::RefPtr<ControlObject>>& slots() const { return slots_; }
    ControlObject* mainSlot() const { return slots_.size() > kMainSlot ? slots_[kMainSlot].get() : nullptr; }
    // The slot tapped last, or null.
    ControlObject* currentSlot() const { return current_; }
    const std::array<eng::MenuItem*, 5>& tabButtons() const { return tabs_; }
    eng::MenuItem* okButton() const { return ok_; }
    eng::MenuItem* closeButton() const { return close_; }
    WidgetLabel* hintLine() const { return hint_; }
    WidgetLabel* statusLine() const { return status_; }
    OpenBag* picker() const { return picker_; }
    eng::Sprite* panel() const { return frame_.panel(); }

    // Leaving the tree (the close, a removal by the city, the city's end)
    // gives every parked unit back.
    void onExit() override;

private:
    void openTab(int tab);
    void emptySlot(ControlObject& slot);
    void showStack(ControlObject& slot, const ItemObject& item);
    void runCheck(int kind);
    void reloadPicker();
    void setLine(WidgetLabel* line, const std::string& text);
    void setStatus(const std::string& text, bool good);
    void enableOk(bool on);
    void showReady(bool ready, int textWhenNot);
    std::vector<ControlObject*> filledMaterials() const;
    void useUp(ItemObject* item);
    void giveBackAll();
    bool noRoom(int itemType, int records);
    void saveItems();
    ItemObject* mainItem() const;
    int mainType() const;
    const char* text(int id) const;

    PopupFrame frame_;
    eng::Random* random_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    int tab_ = 0;
    bool closing_ = false;
    bool givenBack_ = false;
    ControlObject* current_ = nullptr;
    std::vector<eng::RefPtr<ControlObject>> slots_;
    std::array<eng::MenuItem*, 5> tabs_{};
    eng::MenuItem* ok_ = nullptr;
    eng::MenuItem* close_ = nullptr;
    eng::Menu* menu_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
    WidgetLabel* hint_ = nullptr;
    WidgetLabel* status_ = nullptr;
    OpenBag* picker_ = nullptr;
    // The made-up record a refund stack or a gem to come shows in the item popup.
    std::shared_ptr<ItemObject> preview_;
};
