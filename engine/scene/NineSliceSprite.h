#pragma once
// A sprite whose frame is cut into nine pieces by insets (the centre
// rectangle, in frame pixels; by default a third of each side) and
// stretched to a set size: corners keep their size, edges stretch along
// one axis, the centre along both. Used for backgrounds such as the edit
// box's. Anchor (0.5,0.5); held like any node.

#include <string>

#include "scene/Sprite.h"

namespace eng {

class NineSliceSprite : public Sprite {
public:
    // A nine-slice of the named frame at the frame's size; insets of zero
    // size mean a third of each side.
    static RefPtr<NineSliceSprite> create(const std::string& frameName, Rect centre = Rect());
    // Initialises it.
    bool init(const std::string& frameName, Rect centre);
    const char* typeName() const override { return "NineSliceSprite"; }
    // The centre rectangle in frame pixels.
    Rect centre() const { return centre_; }
    void drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const override;

private:
    Rect centre_;
};

}  // namespace eng
