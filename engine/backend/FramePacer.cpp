/*
 * Turns timer readings into frame steps. The clock is read again after the sleep, so a sleep that
 * runs long counts in the returned dt and moves the next due time.
 */
#include "backend/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace eng {

FramePacer::FramePacer(FrameTimer& timer, double interval, double maxDt)
    : timer_(timer), interval_(interval), maxDt_(maxDt) {
    // The negated comparison also catches NaN, along with zero and negative values.
    if (!(interval_ > 0) || !std::isfinite(interval_)) {
        ENG_LOGW("frame interval %g is not usable; using 1/60 s", interval);
        interval_ = 1.0 / 60.0;
    }
    if (!(maxDt_ >= interval_) || !std::isfinite(maxDt_)) {
        ENG_LOGW("frame clamp %g is below the interval; using 0.25 s", maxDt);
        // An interval of 0.5 s gives a clamp of 0.5 s, because a smaller one would cut every
        // normal frame short.
        maxDt_ = std::max(0.25, interval_);
    }
}

double FramePacer::nextFrame() {
    if (fresh_) {
        fresh_ = false;
        lastStart_ = timer_.now();
        return interval_;
    }
    double due = lastStart_ + interval_;
    double now = timer_.now();
    if (now < due) {
        timer_.sleep(due - now);
        now = timer_.now();
    }
    double dt = now - lastStart_;
    lastStart_ = now;
    // A clock that went backwards gives no negative step.
    return std::clamp(dt, 0.0, maxDt_);
}

}  // namespace eng
