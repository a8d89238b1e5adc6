/*
 * Keeps both ends of the fade as ints, so a downward fade has a negative difference, and writes
 * one rounded opacity per update.
 */
#include "scene/FadeTo.h"

#include <cmath>

#include "scene/Node.h"

namespace eng {

RefPtr<FadeTo> FadeTo::create(double duration, uint8_t opacity) {
    RefPtr<FadeTo> a(new FadeTo(duration));
    a->to_ = opacity;
    return a;
}

RefPtr<Action> FadeTo::clone() const { return create(duration(), static_cast<uint8_t>(to_)); }

void FadeTo::begin() { from_ = target_->opacity(); }

void FadeTo::update(double t) {
    if (t >= 1.0) {
        target_->setOpacity(static_cast<uint8_t>(to_));
        return;
    }
    // From 255 to 0 at t = 0.5 this is 127.5, which lround turns into 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (to_ - from_) * t)));
}

}  // namespace eng
