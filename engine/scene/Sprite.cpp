/*
 * Resolves frame names through the current director's cache and turns the frame it holds into one
 * tinted quad per draw. setSpriteFrame changes frame, name and content size together, so the box
 * follows the picture. A null frame_ has two meanings, told apart by missing_: a sprite made
 * without a picture draws nothing, while one whose name was not found may draw a mark.
 */
#include "scene/Sprite.h"

#include "base/Log.h"
#include "scene/Director.h"
#include "scene/DrawList.h"

namespace eng {

RefPtr<Sprite> Sprite::create(const std::string& frameName) { return makeRef<Sprite>(frameName); }

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::createWithFrame(const RefPtr<SpriteFrame>& frame) { return makeRef<Sprite>(frame); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& frameName) {
    init();
    name_ = frameName;
    frame_ = lookUp(frameName);
    missing_ = !frame_;
    setContentSize(frame_ ? frame_->size() : Size());
    // Succeeds even for an unknown name, because false would make makeRef destroy the sprite and
    // hand out an empty handle.
    return true;
}

bool Sprite::init(const RefPtr<SpriteFrame>& frame) {
    init();
    setSpriteFrame(frame);
    return true;
}

RefPtr<SpriteFrame> Sprite::lookUp(const std::string& name) {
    Director* d = Director::current();
    if (!d) {
        ENG_LOGE("sprite frame %s: no director", name.c_str());
        return RefPtr<SpriteFrame>();
    }
    RefPtr<SpriteFrame> f = d->frameCache().frame(name);
    if (!f) d->frameCache().noteMissing(name);
    return f;
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    RefPtr<SpriteFrame> f = lookUp(frameName);  // a miss is logged once per name
    if (!f) return false;
    setSpriteFrame(f, frameName);
    return true;
}

void Sprite::setSpriteFrame(const RefPtr<SpriteFrame>& frame, const std::string& name) {
    frame_ = frame;
    name_ = name;
    missing_ = false;
    setContentSize(frame_ ? frame_->size() : Size());
}

void Sprite::drawSelf(DrawList& list, const Affine& world, uint8_t opacity) const {
    Size s = contentSize();
    DrawQuad q;
    q.tint = color();
    q.opacity = opacity;
    if (frame_) {
        q.texture = frame_->texture();
        q.source = frame_->rect();
        // The corners go round the content box from its local origin, so a 32×32 frame in a box
        // set to 64×32 is drawn twice as wide.
        q.corners[0] = world.apply({0, 0});
        q.corners[1] = world.apply({s.width, 0});
        q.corners[2] = world.apply({s.width, s.height});
        q.corners[3] = world.apply({0, s.height});
        list.addQuad(std::move(q));
        return;
    }
    Director* d = Director::current();
    if (missing_ && d && d->missingFrameMarks()) {
        // A small square in window pixels where the picture would be.
        Vec2 c = world.apply({s.width * anchorPoint().x, s.height * anchorPoint().y});
        q.tint = Color3B(255, 0, 255);
        // The offsets are added after the world transform, so the mark stays 8 by 8 at any node
        // scale: around (100, 50) it runs from (96, 46) to (104, 54).
        q.corners[0] = {c.x - 4, c.y - 4};
        q.corners[1] = {c.x + 4, c.y - 4};
        q.corners[2] = {c.x + 4, c.y + 4};
        q.corners[3] = {c.x - 4, c.y + 4};
        list.addQuad(std::move(q));
    }
}

}  // namespace eng
