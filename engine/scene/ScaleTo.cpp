/*
 * Blends each axis in a straight line from the scale read in begin to its target.
 */
#include "scene/ScaleTo.h"

#include "scene/Node.h"

namespace eng {

RefPtr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    RefPtr<ScaleTo> a(new ScaleTo(duration));
    a->toX_ = sx;
    a->toY_ = sy;
    return a;
}

RefPtr<Action> ScaleTo::clone() const { return create(duration(), toX_, toY_); }

void ScaleTo::begin() {
    fromX_ = target_->scaleX();
    fromY_ = target_->scaleY();
}

void ScaleTo::update(double t) {
    // The end sets the targets themselves, because the float sum below can miss them by a rounding
    // error.
    if (t >= 1.0) {
        target_->setScale(toX_, toY_);
        return;
    }
    target_->setScale(fromX_ + static_cast<float>((toX_ - fromX_) * t), fromY_ + static_cast<float>((toY_ - fromY_) * t));
}

}  // namespace eng
