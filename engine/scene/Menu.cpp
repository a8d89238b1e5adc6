/*
 * Tracks one touch from begin to end and keeps the item under it selected. tracking_ says that a
 * touch is owned, while pressed_ is the item now selected and may be empty during tracking, when
 * the finger has slid off every item. All exits clear both, so the next touch can be claimed.
 */
#include "scene/Menu.h"

#include "scene/Touch.h"

namespace eng {
namespace {

// Tests the node itself and every ancestor, since a visible node under a hidden parent is not
// shown.
bool shownInTree(const Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItem>> items) { return makeRef<Menu>(std::move(items)); }

bool Menu::init(std::vector<RefPtr<MenuItem>> items) {
    for (auto& item : items)
        if (item) addChild(item, 0, item->tag());
    return true;
}

MenuItem* Menu::itemAt(Vec2 window) const {
    const auto& kids = children();
    // Walks the children from last to first, so where two items overlap the later one wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->hitTest(window)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& t) {
    // While one finger is tracked, a second is refused and may go to a receiver behind.
    if (tracking_ || !enabled_ || !isRunning() || !shownInTree(this)) return false;
    MenuItem* item = itemAt(t.location);
    if (!item) return false;
    tracking_ = true;
    pressed_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& t) {
    MenuItem* item = itemAt(t.location);
    // Also covers a move outside all items when none is selected, as both sides are then null.
    if (item == pressed_.get()) return;
    if (pressed_) pressed_->unselected();
    pressed_ = item;
    if (pressed_) pressed_->selected();
}

void Menu::touchEnded(const Touch& t) {
    tracking_ = false;
    // Emptying pressed_ before the call-back leaves the menu ready for a new touch, while the
    // local reference keeps the item alive.
    RefPtr<MenuItem> item = std::move(pressed_);
    if (!item) return;
    item->unselected();
    // Only a release over the pressed item accepts it.
    if (itemAt(t.location) != item.get()) return;
    // Checked again because unselected state says nothing of changes during the touch: the item
    // may have moved to another parent, or an ancestor may be hidden.
    bool live = item->isEnabled() && item->isRunning() && shownInTree(item.get()) && item->parent() == this &&
                enabled_ && isRunning();
    if (!live) return;
    RefPtr<Menu> keep(this);
    item->activate();
    // The call-back may have removed this menu: nothing more happens here.
}

void Menu::touchCancelled(const Touch& t) {
    tracking_ = false;
    if (pressed_) pressed_->unselected();
    pressed_.reset();
}

void Menu::touchAbandoned(const Touch& t) { touchCancelled(t); }

bool Menu::wouldClaim(Vec2 world, Node*& target) const {
    if (tracking_ || !enabled_ || !isRunning() || !shownInTree(this)) return false;
    MenuItem* item = itemAt(world);
    target = item;
    return item != nullptr;
}

}  // namespace eng
