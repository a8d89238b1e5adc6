/*
 * Interpolates the target's position from where it stands when the run begins to a fixed end
 * point, so begin must come before update.
 */
#include "scene/MoveTo.h"

#include "scene/Node.h"

namespace eng {

RefPtr<MoveTo> MoveTo::create(double duration, Vec2 to) {
    RefPtr<MoveTo> a(new MoveTo(duration));
    a->to_ = to;
    return a;
}

RefPtr<Action> MoveTo::clone() const { return create(duration(), to_); }

void MoveTo::begin() { from_ = target_->position(); }

void MoveTo::update(double t) {
    // Lands on the end point exactly, free of rounding.
    if (t >= 1.0) {
        target_->setPosition(to_);
        return;
    }
    target_->setPosition(from_.x + static_cast<float>((to_.x - from_.x) * t),
                         from_.y + static_cast<float>((to_.y - from_.y) * t));
}

}  // namespace eng
