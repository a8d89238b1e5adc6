/*
 * Fills in a new frame before handing it out, as there are no setters afterwards.
 */
#include "scene/SpriteFrame.h"

namespace eng {

RefPtr<SpriteFrame> SpriteFrame::create(std::string texture, Rect rect, Size textureSize) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture_ = std::move(texture);
    f->rect_ = rect;
    f->textureSize_ = textureSize;
    return f;
}

}  // namespace eng
