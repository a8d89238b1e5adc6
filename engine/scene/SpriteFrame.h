#pragma once
// One named picture: a rectangle of a texture (x, y its top-left corner in
// image pixels, y down) and the texture's path and size. Sprites hold their
// frame, so a picture stays drawable after its sheet is removed from the
// cache. Shared by reference counting; immutable.

#include <string>

#include "base/Geometry.h"
#include "scene/Ref.h"
#include "scene/RefPtr.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // A frame of a texture.
    static RefPtr<SpriteFrame> create(std::string texture, Rect rect, Size textureSize = Size());
    // The texture's asset-relative path.
    const std::string& texture() const { return texture_; }
    // The rectangle in texture pixels (top-left origin).
    const Rect& rect() const { return rect_; }
    // The picture's size.
    Size size() const { return rect_.size; }
    // The whole texture's size (from the sheet's metadata).
    Size textureSize() const { return textureSize_; }

private:
    SpriteFrame() = default;
    std::string texture_;
    Rect rect_;
    Size textureSize_;
};

}  // namespace eng
