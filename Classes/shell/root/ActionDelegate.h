#pragma once
// A scene's service to the popups and widgets it owns, and the channel
// through which they report upward (action codes, item and skill actions).
// Implemented by the city, the battle scene, the arena scene and the loading
// scene; each popup keeps a plain pointer to its scene, which outlives it.
// Operations stay in this order.

namespace eng {
class Node;
}
struct HeroObject;
struct HeroObjectOpen;
struct ItemObject;
struct ItemObjectOpen;
struct SkillObject;
class PlatformDoor;

class ActionDelegate {
public:
    // Routes an action code with its value (a closed popup reports its tag and 0).
    virtual void actionDelegate(int code, int value) = 0;
    // Entry textId of the text table.
    virtual const char* getText(int textId) = 0;
    // The four-second toast.
    virtual void openMessage(const char* text) = 0;
    // The experience curve.
    virtual int getExp(int level) = 0;
    // A new skeletal animation (kind 0 heroes, otherwise bosses) at (x, y).
    virtual eng::Node* getAnimationDelegate(int kind, int id, float x, float y) = 0;
    // Opens the message (one button) or confirm (two buttons) dialog.
    virtual void viewDialog(int dialogType, int value, const char* text, bool twoButtons) = 0;
    // A new owned hero, or null.
    virtual HeroObject* newHero(HeroObjectOpen* entry) = 0;
    // The new or stacked owned item, or null.
    virtual ItemObject* newItem(ItemObjectOpen* entry, int level, int count, int index, int total) = 0;
    // True when the store has no room for `needed` more records of the type's group.
    virtual bool checkCountItem(int itemType, int needed, int capacity) = 0;
    // True when the owned heroes have no room for `needed` more.
    virtual bool checkCountHero(int needed, int capacity) = 0;
    // Opens or acts on the skill information popup.
    virtual void viewSkill(int code, SkillObject* skill, int level, int bonus, int maxLevel, bool showUpgrade) = 0;
    // Opens the item information popup (view code) or performs an item action.
    virtual void viewItem(int code, ItemObject* item, bool flag) = 0;
    // The door to the app's platform part (a scene without one: PlatformDoor::none()).
    virtual PlatformDoor& platform();

protected:
    ~ActionDelegate() = default;
};

// Entry textId of the text table through a scene that may not be set yet: "" without one.
inline const char* textOf(ActionDelegate* delegate, int textId) { return delegate ? delegate->getText(textId) : ""; }

// The platform door through a scene that may not be set yet: PlatformDoor::none() without one.
PlatformDoor& platformOf(ActionDelegate* delegate);
