/*
 * Leaves inner_ as a template that is never started here and plays clones of it: start makes the
 * first round_, and step feeds it time and swaps in a new clone when one finishes. Since step
 * returns kNotDone on every path, the run ends only by being stopped.
 */
#include "scene/RepeatForever.h"

#include <limits>

#include "base/Log.h"

namespace eng {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<Action> inner) {
    if (!inner) {
        ENG_LOGE("RepeatForever::create: no inner action");
        return RefPtr<RepeatForever>();
    }
    return RefPtr<RepeatForever>(new RepeatForever(std::move(inner)));
}

RefPtr<Action> RepeatForever::clone() const { return create(inner_->clone()); }

double RepeatForever::duration() const { return std::numeric_limits<double>::infinity(); }

void RepeatForever::start(Node* target, const RunState* state) {
    Action::start(target, state);
    round_ = inner_->clone();
    round_->start(target, state);
}

double RepeatForever::step(double dt) {
    RefPtr<Action> self(this);
    // A zero-length round hands back all of dt, so without this test the loop would never use up
    // its time.
    const bool instant = inner_->duration() <= kEpsilon;
    while (!held()) {
        double left = round_->step(dt);
        if (left < 0 || held()) {
            // A round that ended just as the node left starts afresh on its return.
            if (left >= 0 && !cancelled()) {
                round_ = inner_->clone();
                round_->start(target_, state_);
            }
            return kNotDone;
        }
        // If the round returns 0.3 of a dt of 0.5, the new one gets that 0.3 in this same call.
        round_ = inner_->clone();
        round_->start(target_, state_);
        if (instant) return kNotDone;  // once per frame
        dt = left;
    }
    return kNotDone;
}

}  // namespace eng
