#pragma once
// A sprite whose subtree (its own picture and every descendant) is drawn
// only inside a rectangle of its own space, intersected with any clip in
// force; without a rectangle it draws as a plain sprite. Unlike a clipping
// node it needs no stencil and keeps its children its own, so a bar whose
// icons slide in from outside can hide them until they cross its edge.
// Touches outside the rectangle miss its descendants. Held like any node.

#include <optional>
#include <string>

#include "scene/Sprite.h"

namespace eng {

class ClippedSprite : public Sprite {
public:
    // A clipped sprite showing the named frame of the director's cache.
    static RefPtr<ClippedSprite> create(const std::string& frameName);
    const char* typeName() const override { return "ClippedSprite"; }

    // Draws the subtree only inside `local` (in this sprite's own space,
    // origin at its bottom-left corner).
    void setClip(const Rect& local) { clip_ = local; }
    // Draws the subtree unclipped again.
    void clearClip() { clip_.reset(); }
    // The rectangle in force, if any.
    const std::optional<Rect>& clip() const { return clip_; }

    bool clipRect(Rect& window) const override;
    void visit(DrawList& list, const Affine& parentWorld, uint8_t inherited) const override;

private:
    std::optional<Rect> clip_;
};

}  // namespace eng
