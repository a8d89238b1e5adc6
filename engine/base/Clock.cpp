/*
 * Turns epoch seconds into local time, by the machine's zone for one clock and a fixed offset for
 * the other.
 */
#include "base/Clock.h"

#include <cmath>
#include <ctime>

namespace eng {
namespace {

LocalTime fromTm(const std::tm& t) {
    LocalTime lt;
    lt.year = t.tm_year + 1900;
    lt.month = t.tm_mon + 1;
    lt.day = t.tm_mday;
    lt.hour = t.tm_hour;
    lt.minute = t.tm_min;
    lt.second = t.tm_sec;
    lt.weekday = t.tm_wday;
    lt.yearday = t.tm_yday;
    return lt;
}

}  // namespace

int64_t SystemClock::now() const { return static_cast<int64_t>(std::time(nullptr)); }

LocalTime SystemClock::local(int64_t epoch) const {
    std::time_t t = static_cast<std::time_t>(epoch);
    std::tm out{};
    localtime_r(&t, &out);
    return fromTm(out);
}

ManualClock::ManualClock(int64_t epoch, int tzOffsetSeconds) : base_(epoch), tzOffset_(tzOffsetSeconds) {}

int64_t ManualClock::now() const { return base_; }

// Shifting the epoch and reading it as UTC keeps the machine's zone out: with offset 3600, epoch 0
// gives 01:00.
LocalTime ManualClock::local(int64_t epoch) const {
    std::time_t t = static_cast<std::time_t>(epoch + tzOffset_);
    std::tm out{};
    gmtime_r(&t, &out);
    return fromTm(out);
}

void ManualClock::advance(double seconds) {
    // NaN is turned away here too.
    if (!(seconds > 0)) return;
    fraction_ += seconds;
    // Ten steps of 0.1 add up to just under 1; the margin still counts a whole second, and the
    // slightly negative remainder becomes 0.
    double whole = std::floor(fraction_ + 1e-9);
    base_ += static_cast<int64_t>(whole);
    fraction_ -= whole;
    if (fraction_ < 0) fraction_ = 0;
}

void ManualClock::set(int64_t epoch) {
    base_ = epoch;
    fraction_ = 0;
}

}  // namespace eng
