#pragma once
// The war-bag popup: the war bag (the second item list, carried into
// battle) in 24 slots, of which 8 plus the level of house 4 are usable, beside
// an embedded store picker; the only place where stacks move between the
// store and the war bag. Whole stacks move on the item popup's buttons (item
// actions kIntoWarBag and kOutOfWarBag, routed here by the city), each getting a new
// instance id free in its new list. The war-bag file is read the first time
// the popup opens for a character. Moves live in memory until commitMoves,
// which asks the city to write both the war-bag and the item file, so no
// stack is ever in both files or in neither: the close runs it, and so must
// anything that removes the popup without closing it. Held by the city
// under PopupTag::kWarBag from its opening to its report (kWarBag, 0).

#include <functional>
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

class BagView : public eng::Sprite {
public:
    static constexpr int kTag = PopupTag::kWarBag, kZ = 500;
    static constexpr int kSlotCount = 24, kPerRow = 4;
    static constexpr int kBaseCapacity = 8, kHouseId = 4;
    static constexpr int kButtonMenuTag = 222, kSlotMenuTag = 221, kCounterTag = 33;
    static constexpr int kTitleText = 192, kCounterText = 193, kFullText = 195;
    static constexpr int kMoveIn = 11, kMoveOut = 12;
    static constexpr int kSaveWarBag = 32, kSaveItems = 22;
    static constexpr int kIdTries = 5;

    // Reads the war-bag file into the model once per character (sets its loaded flag).
    using Loader = std::function<void(PlayerClass& player)>;

    // An empty popup drawing instance ids from the game's random stream.
    static eng::RefPtr<BagView> create(eng::Random& random);
    // Initialises it.
    bool init(eng::Random& random);
    const char* typeName() const override { return "BagView"; }

    // Stores the city's delegate.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }
    // Stores the reader of the war-bag file; before setPlayer.
    void setLoader(Loader loader) { loader_ = std::move(loader); }
    // Stores the model, builds the popup, reads the war bag and opens.
    void setPlayer(PlayerClass* player);

    // The usable slots for a house-4 level: 8 + level, within 8..24.
    static int capacityFor(int houseLevel);
    // Reads the war-bag file when it has not been read for this character.
    void loadItemIn();
    // Refreshes the slots and the used count from the war bag.
    void updateBagIn();
    // Adds delta to the used count and rewrites the counter.
    void updateCountWar(int delta);
    // Moves a whole stack: 11 store to war bag, 12 war bag to store; true when it moved.
    bool updateItemIn(ItemObject* item, int code);
    // Reloads the embedded store picker.
    void updateBag();
    // Asks the city to write the war-bag and item files when something moved
    // since the last time; the step that keeps the two files in agreement.
    void commitMoves();
    // A war-bag slot was tapped.
    void menuPlaceCallback(eng::MenuItem* sender);
    // Shows house 4's description.
    void menuGuideCallback(eng::MenuItem* sender = nullptr);
    // Writes what moved and closes; the city hears (kTag, 0) at the end.
    void menuCloseCallback(eng::MenuItem* sender = nullptr);
    // Turns the buttons and the slots on or off.
    void setEnable(bool on);
    // The war-bag stack with the instance id, or null (always for 0).
    ItemObject* getItemInByIdrd(int idrd) const;

    int capacity() const { return capacity_; }
    int used() const { return used_; }
    bool moved() const { return movedIn_ || movedOut_; }
    const std::vector<eng::RefPtr<ControlObject>>& slots() const { return slots_; }
    OpenBag* picker() const { return picker_; }
    WidgetLabel* counter() const { return counter_; }
    eng::Sprite* panel() const { return frame_.panel(); }

private:
    void iniItem();
    bool drawInstanceId(const std::vector<std::shared_ptr<ItemObject>>& target, int& out);

    PopupFrame frame_;
    eng::Random* random_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
    PlayerClass* player_ = nullptr;
    Loader loader_;
    int capacity_ = 0;
    int used_ = 0;
    bool movedIn_ = false;
    bool movedOut_ = false;
    bool closing_ = false;
    std::vector<eng::RefPtr<ControlObject>> slots_;
    OpenBag* picker_ = nullptr;
    WidgetLabel* counter_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::Menu* slotMenu_ = nullptr;
};
