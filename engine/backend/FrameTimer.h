#pragma once
// The time source the frame pacer measures and sleeps with: a monotonic
// clock in seconds and a way to wait. The real one reads SDL's performance
// counter and sleeps; the manual one moves only when told (or when asked to
// sleep), so pacing rules can be checked without waiting. Owned by whoever
// owns the pacer, for at least as long.

namespace eng {

class FrameTimer {
public:
    virtual ~FrameTimer() = default;
    // Monotonic seconds from an arbitrary start.
    virtual double now() = 0;
    // Waits about the given number of seconds (positive).
    virtual void sleep(double seconds) = 0;
};

// The machine's monotonic clock.
class SystemFrameTimer final : public FrameTimer {
public:
    // Seconds of the steady clock.
    double now() override;
    // Sleeps the thread.
    void sleep(double seconds) override;
};

// A clock that moves only through advance() and sleep(); it keeps a record
// of the sleeps asked of it.
class ManualFrameTimer final : public FrameTimer {
public:
    // The clock's present reading (it starts at 100 s).
    double now() override { return now_; }
    // Sleeping moves the clock on by exactly the asked time.
    void sleep(double seconds) override {
        slept_ += seconds;
        ++sleeps_;
        now_ += seconds;
    }
    // Moves the clock on, as work done during a frame would.
    void advance(double seconds) { now_ += seconds; }
    // Total seconds slept so far.
    double slept() const { return slept_; }
    // Number of sleeps so far.
    int sleeps() const { return sleeps_; }

private:
    double now_ = 100.0;
    double slept_ = 0;
    int sleeps_ = 0;
};

}  // namespace eng
