#pragma once
// The tappable slot of the game's grids and bars (formation places, item
// slots, skill buttons, drop slots): a menu item with a normal and an
// optional selected picture, a tap call-back from its owner, five cells in
// which the owner keeps what the slot stands for, and three child slots
// for the pictures and text the owner draws on it. A new button is a plain
// node (anchor (0,0), no picture) and ignores taps until its owner enables
// it. Held by the menu it sits in; it decides nothing itself.

#include <string>

#include "scene/MenuItem.h"
#include "scene/Sprite.h"

class WidgetLabel;

class ControlObject : public eng::MenuItem {
public:
    // A fresh button: anchor (0,0), no picture, disabled.
    static eng::RefPtr<ControlObject> create();
    // Initialises it as a plain node.
    bool init();
    const char* typeName() const override { return "ControlObject"; }

    // Sets tag, normal picture, the selected picture when a frame is named (an
    // empty name: none), the tap call-back and the position; target is unused.
    virtual void setPro(int tag, const std::string& normal, const std::string& selected, void* target,
                        Callback callback, float x, float y);
    // Shows another frame in the normal picture (none yet: nothing).
    virtual void setNormal(const std::string& frame);
    // Shows another frame in the selected picture (none: nothing).
    virtual void setSelected(const std::string& frame);
    // Shows another frame in the owner's icon child (none: nothing).
    virtual void setIcon(const std::string& frame);

    int kind = 0;        // the slot's index or state in its owner
    int id = 0;          // instance id of what occupies the slot, 0 when empty
    int value = 0;       // a further number of the owner's
    bool filled = false; // the slot holds something
    bool flag = false;   // a second flag for the owner
    eng::Sprite* icon = nullptr;     // the owner's picture child, not owned
    eng::Node* overlay = nullptr;    // a second child of the owner's, not owned
    WidgetLabel* label = nullptr;    // the owner's text child, not owned
};
