#pragma once
// The time left on a screen's clock as the player reads it: minutes and
// seconds ("09:59", the minutes uncapped: "60:00") or hours, minutes and
// seconds ("03:01:01"), each part at least two digits; time already past
// reads as zero. Stateless; every function is static.

#include <cstdint>
#include <string>

class Countdown {
public:
    // "MM:SS" of the seconds left (0 when none are).
    static std::string minutes(int64_t seconds);
    // "HH:MM:SS" of the seconds left (0 when none are).
    static std::string hours(int64_t seconds);
};
