/*
 * Adds a growing share of by_ to the rotation read in begin, so begin must come before update:
 * from 30 with by_ 90, t 0.5 gives 75.
 */
#include "scene/RotateBy.h"

#include "scene/Node.h"

namespace eng {

RefPtr<RotateBy> RotateBy::create(double duration, float degrees) {
    RefPtr<RotateBy> a(new RotateBy(duration));
    a->by_ = degrees;
    return a;
}

RefPtr<Action> RotateBy::clone() const { return create(duration(), by_); }

void RotateBy::begin() { from_ = target_->rotation(); }

void RotateBy::update(double t) { target_->setRotation(from_ + static_cast<float>(by_ * t)); }

}  // namespace eng
