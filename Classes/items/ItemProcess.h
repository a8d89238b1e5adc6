#pragma once
// The three actions of the item information popup that work on one stack
// of the store in place: opening a box, selling units and merging four units
// into one of the next level. The city makes one for each such action, gives
// it its ActionDelegate (texts, toasts, room checks, new items, the header
// refresh) and the model, calls one operation and drops it; it keeps nothing
// between calls. The actions change only the store and the gold in memory
// and ask for no save. A refused action changes nothing: no room shows the
// bag-full toast, anything else a log line.

#include "base/Random.h"

class ActionDelegate;
class PlayerClass;
struct ItemObject;
struct ItemObjectOpen;

class ItemProcess {
public:
    // Room in a group of the store, in stacks.
    static constexpr int kStoreRoom = 24;
    static constexpr int kNoRoomText = 197;
    static constexpr int kMergeUnits = 4;

    // A processor drawing box contents from the game's random stream.
    explicit ItemProcess(eng::Random& random);

    // Stores the model.
    void setPlayer(PlayerClass* player) { player_ = player; }
    // Stores the city's delegate.
    void setDelegate(ActionDelegate* delegate) { delegate_ = delegate; }

    // Opens one box of the stack; true when an item was given and the box used.
    bool receiveItemIdentity(ItemObject* box);
    // Sells `count` units of the stack for its selling price each; true when sold.
    bool receiveItemSell(ItemObject* item, int count);
    // Merges four units of the stack into one of the next level; true when merged.
    bool receiveItemGhep(ItemObject* item);

    // The level a new item gets from a box: the box's own level when the
    // box fixes it and it is not 0, else one drawn from the entry's range.
    int boxLevel(bool ownLevel, int boxLevel, const ItemObjectOpen& picked);

private:
    // The catalog entry of a store stack, or null (logged) when the stack is
    // not in the store or its entry is missing.
    ItemObjectOpen* entryOfStoreItem(ItemObject* item, const char* action) const;
    // Takes the stack out of the store when neither free nor parked units are left.
    void eraseWhenEmpty(ItemObject* item);
    // Shows the bag-full toast.
    void noRoom();

    eng::Random& random_;
    PlayerClass* player_ = nullptr;
    ActionDelegate* delegate_ = nullptr;
};
