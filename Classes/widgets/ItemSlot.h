#pragma once
// The item slot of the item grids (store picker, war bag, item chooser and
// forge): a 60×60 ControlObject whose frame shows the item's star ring,
// with the item's icon under the frame and its unit count right-aligned
// near the lower right corner. An empty slot shows the unlocked-slot icon,
// no count, and is disabled. The owner keeps what the slot stands for in
// the ControlObject's cells. Stateless makers; the slots belong to their
// owner's menu.

#include <string>

#include "scene/MenuItem.h"
#include "widgets/ControlObject.h"

struct ItemObject;

class ItemSlot {
public:
    static constexpr float kSize = 60;
    static constexpr int kCountTag = 10;
    static constexpr const char* kEmptyIcon = "mvitemunlock.png";
    static constexpr const char* kEmptyFrame = "mvitem0.png";

    // A disabled, empty slot of the frames (an empty `disabled`: no such
    // picture) at (x, y) with tag `index`, its count's right edge at
    // countRight; the icon child stands at (30, 30) under the frame.
    static eng::RefPtr<ControlObject> make(int index, const std::string& normal, const std::string& selected,
                                           const std::string& disabled, float x, float y, float countRight,
                                           eng::MenuItem::Callback callback);
    // Shows the item: ring "mvitem<star>.png", icon "itemicon<id>_<lv>.png" and
    // its count (a count of 1 only with countOne); enables the slot.
    static void show(ControlObject& slot, const ItemObject& item, bool countOne);
    // Empties the slot: the frame shown, the empty icon, no count, disabled.
    static void clear(ControlObject& slot, const std::string& frame);
};
