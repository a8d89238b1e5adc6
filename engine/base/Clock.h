#pragma once
// The wall clock: seconds since the epoch and broken-down local time. The
// game reads it through this interface so tests and scripted runs can use a
// manual clock that moves only when told. Owned by the application (or a
// test) for the whole run.

#include <cstdint>

namespace eng {

struct LocalTime {
    int year = 1970;   // e.g. 2026
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int hour = 0;      // 0..23
    int minute = 0;    // 0..59
    int second = 0;    // 0..59
    int weekday = 4;   // 0 = Sunday
    int yearday = 0;   // 0..365
};

class Clock {
public:
    virtual ~Clock() = default;
    // Whole seconds since the epoch.
    virtual int64_t now() const = 0;
    // The local time of an epoch second.
    virtual LocalTime local(int64_t epoch) const = 0;
    // The local time now.
    LocalTime localNow() const { return local(now()); }
};

// The machine's clock and time zone.
class SystemClock final : public Clock {
public:
    int64_t now() const override;
    LocalTime local(int64_t epoch) const override;
};

// A clock that moves only when advanced; its time zone is a fixed offset
// from UTC in seconds. The frame loop advances it with the frame time.
class ManualClock final : public Clock {
public:
    // A clock standing at the epoch second, in a zone offset seconds east of UTC.
    explicit ManualClock(int64_t epoch = 1767225600, int tzOffsetSeconds = 0);
    int64_t now() const override;
    LocalTime local(int64_t epoch) const override;
    // Moves the clock on by a (possibly fractional) number of seconds.
    void advance(double seconds);
    // Jumps to an epoch second (forgetting any fraction).
    void set(int64_t epoch);
    // Changes the time-zone offset.
    void setTimeZoneOffset(int seconds) { tzOffset_ = seconds; }

private:
    int64_t base_;
    double fraction_ = 0;
    int tzOffset_;
};

}  // namespace eng
