#include "scene/NineSliceSprite.h"

#include <algorithm>
#include <cmath>

#include "scene/DrawList.h"

namespace eng {

RefPtr<NineSliceSprite> NineSliceSprite::create(const std::string& frameName, Rect centre) {
    return makeRef<NineSliceSprite>(frameName, centre);
}

bool NineSliceSprite::init(const std::string& frameName, Rect centre) {
    Sprite::init(frameName);
    Size fs = spriteFrame() ? spriteFrame()->size() : Size();
    if (centre.empty()) {
        // Whole pixels: a cut inside a pixel leaves a seam where the pieces meet.
        const float x = std::floor(fs.width / 3), y = std::floor(fs.height / 3);
        centre = Rect(x, y, fs.width - 2 * x, fs.height - 2 * y);
    }
    // Keep the centre inside the frame.
    float x0 = std::clamp(centre.minX(), 0.0f, fs.width), y0 = std::clamp(centre.minY(), 0.0f, fs.height);
    float x1 = std::clamp(centre.maxX(), x0, fs.width), y1 = std::clamp(centre.maxY(), y0, fs.height);
    centre_ = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

void NineSliceSprite::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    SpriteFrame* f = spriteFrame();
    if (!f) {
        Sprite::drawSelf(list, world, opacity);
        return;
    }
    Size fs = f->size();
    Size s = contentSize();
    // Source cuts, in frame pixels (x right, y down from the frame's top).
    float sx[4] = {0, centre_.minX(), centre_.maxX(), fs.width};
    float sy[4] = {0, centre_.minY(), centre_.maxY(), fs.height};
    // Destination widths: fixed borders, shrunk together when the size is smaller than both.
    float left = sx[1], right = fs.width - sx[2], top = sy[1], bottom = fs.height - sy[2];
    float kx = (left + right > s.width && left + right > 0) ? s.width / (left + right) : 1;
    float ky = (top + bottom > s.height && top + bottom > 0) ? s.height / (top + bottom) : 1;
    float dx[4] = {0, left * kx, s.width - right * kx, s.width};
    // Destination y is up: the frame's top row goes to the top of the box.
    float dy[4] = {s.height, s.height - top * ky, bottom * ky, 0};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            float sw = sx[c + 1] - sx[c], sh = sy[r + 1] - sy[r];
            float dw = dx[c + 1] - dx[c], dh = dy[r] - dy[r + 1];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            DrawQuad q;
            q.texture = f->texture();
            q.source = Rect(f->rect().minX() + sx[c], f->rect().minY() + sy[r], sw, sh);
            q.corners[0] = world.apply({dx[c], dy[r + 1]});
            q.corners[1] = world.apply({dx[c + 1], dy[r + 1]});
            q.corners[2] = world.apply({dx[c + 1], dy[r]});
            q.corners[3] = world.apply({dx[c], dy[r]});
            q.tint = color();
            q.opacity = opacity;
            list.addQuad(std::move(q));
        }
    }
}

}  // namespace eng
