/*
 * Turns elapsed time into progress for update() and reports the time left over when the duration
 * is reached.
 */
#include "scene/IntervalAction.h"

namespace eng {

void IntervalAction::start(Node* target, const RunState* state) {
    Action::start(target, state);
    elapsed_ = 0;
    begin();
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    // A zero duration finishes here on its first step, before the division below.
    if (elapsed_ >= duration_ - kEpsilon) {
        update(1.0);
        double left = elapsed_ - duration_;
        return left > 0 ? left : 0.0;
    }
    update(elapsed_ / duration_);
    return kNotDone;
}

}  // namespace eng
