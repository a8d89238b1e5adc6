#pragma once
// A container of menu items that turns touches into item call-backs. It
// claims a touch that begins on an enabled, visible item (the front-most
// one) while it is enabled, visible and running. The pressed item shows
// its selected picture; moving onto another enabled item moves the
// selection, moving off every item clears it. On release over the selected
// item it unselects it and calls its call-back, but only if item and menu
// are still enabled, visible and running; after the call it does not touch
// itself again. Disabling the menu changes neither the items' flags nor
// their pictures. It follows one touch at a time. A plain container at
// (0,0) with no size; held like any node.

#include <vector>

#include "scene/MenuItem.h"

namespace eng {

class Menu : public Node {
public:
    // A menu of the items.
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItem>> items = {});
    // Initialises it.
    bool init(std::vector<RefPtr<MenuItem>> items);
    const char* typeName() const override { return "Menu"; }

    // Enables or disables the menu's touch handling.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    // The front-most enabled, visible item under a window point, or null.
    MenuItem* itemAt(Vec2 window) const;

    bool isTouchReceiver() const override { return enabled_; }
    bool touchBegan(const Touch& t) override;
    void touchMoved(const Touch& t) override;
    void touchEnded(const Touch& t) override;
    void touchCancelled(const Touch& t) override;
    void touchAbandoned(const Touch& t) override;
    bool wouldClaim(Vec2 world, Node*& target) const override;

private:
    bool enabled_ = true;
    bool tracking_ = false;  // one touch at a time
    RefPtr<MenuItem> pressed_;
};

}  // namespace eng
