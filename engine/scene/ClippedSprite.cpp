/*
 * Wraps the plain sprite's drawing in a clip given in window space; a rotated rectangle clips to
 * its axis-aligned bounds.
 */
#include "scene/ClippedSprite.h"

#include "scene/DrawList.h"

namespace eng {

RefPtr<ClippedSprite> ClippedSprite::create(const std::string& frameName) {
    return makeRef<ClippedSprite>(frameName);
}

bool ClippedSprite::clipRect(Rect& window) const {
    if (!clip_) return false;
    window = nodeToWorld().applyRect(*clip_);
    return true;
}

void ClippedSprite::visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const {
    if (!isVisible()) return;
    if (!clip_) {
        Sprite::visit(list, parentWorld, inherited);
        return;
    }
    const Rect window = (parentWorld * nodeToParent()).applyRect(*clip_);
    // Nothing in the subtree is drawn when the window is empty or the push is refused. Returning
    // here also keeps popClip paired with successful pushes.
    if (window.empty() || !list.pushClip(window)) return;
    Sprite::visit(list, parentWorld, inherited);
    list.popClip();
}

}  // namespace eng
