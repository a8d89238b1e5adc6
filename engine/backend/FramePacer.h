#pragma once
// Paces the desktop frame loop: waits until the next frame is due (one
// interval, 1/60 s by default, after the previous frame began), measures the
// time since that frame began and hands it out as the frame's dt, clamped to
// at most 0.25 s so a stall (a debugger, a dragged window) never becomes one
// huge step. After the loop was stopped and started again, reset() makes the
// next dt exactly one interval. A frame that starts late does not try to
// catch up; the one after is due an interval later.
//
// Owned by the desktop runner's loop; it borrows the time source.

#include "backend/FrameTimer.h"

namespace eng {

class FramePacer {
public:
    // A pacer on the time source, aiming at one frame per interval and
    // clamping dt to maxDt (both in seconds).
    explicit FramePacer(FrameTimer& timer, double interval = 1.0 / 60.0, double maxDt = 0.25);

    // Waits for the next frame and returns its dt.
    double nextFrame();
    // Forgets the time since the last frame: the next dt is one interval,
    // taken without waiting.
    void reset() { fresh_ = true; }
    // The nominal frame interval.
    double interval() const { return interval_; }
    // The dt clamp.
    double maxDt() const { return maxDt_; }

private:
    FrameTimer& timer_;
    double interval_;
    double maxDt_;
    bool fresh_ = true;
    double lastStart_ = 0;
};

}  // namespace eng
