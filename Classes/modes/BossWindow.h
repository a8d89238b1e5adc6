#pragma once
// The clock of the boss event: three windows a day, from 12:00, 15:00 and
// 21:00 local time for one hour each, the seconds left in a window or until
// the next one, and the window check that gives every window a fresh pool
// of damage and three fresh attempts. A window is known by its local date
// and hour (yyyymmddhh, kept in the character's `timeboss`), so a window
// is reset exactly once, however the windows and the openings of the boss
// popup fall and across restarts. Stateless; every function is static.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/Clock.h"

struct BossObject;
struct CharObject;

class BossWindow {
public:
    // Attempts a window allows.
    static constexpr int kAttempts = 3;

    // Whether a local hour lies in a window.
    static bool isOpen(int hour);
    // In a window the seconds to its end less one (3599 at h:00:00); outside
    // the seconds to the next window's start less one.
    static int secondsLeft(const eng::LocalTime& t);
    // The window a local time lies in, as yyyymmddhh; 0 outside every window.
    static uint32_t identity(const eng::LocalTime& t);
    // The window check: in a window the character's `isboss` is set, and the
    // first check of a window not seen before sets attempts and pool to 0,
    // stores the window and clears every row of the boss ranking (true is
    // returned then); outside every window `isboss` is cleared.
    static bool check(CharObject& c, std::vector<std::shared_ptr<BossObject>>& ranking, const eng::LocalTime& t);
};
