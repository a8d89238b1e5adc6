/*
 * Works out the boss event's schedule by plain arithmetic on the fields of a local time. check
 * builds on identity: zero means no window is open, and a value other than the stored one means a
 * window not yet reset.
 */
#include "modes/BossWindow.h"

#include <algorithm>

#include "modes/BossObject.h"
#include "shell/model/CharObject.h"

bool BossWindow::isOpen(int hour) { return hour == 12 || hour == 15 || hour == 21; }

int BossWindow::secondsLeft(const eng::LocalTime& t) {
    const int m = std::clamp(t.minute, 0, 59), s = std::clamp(t.second, 0, 59);
    if (isOpen(t.hour)) return 3599 - 60 * m - s;
    // next is the last hour before a window opens, so 11:30:00 gives 0 + 29·60 + 59 = 1799.
    int next = 35;  // 22:00 to 23:59: 12:00 of the next day
    if (t.hour <= 11) next = 11;
    else if (t.hour <= 14) next = 14;
    else if (t.hour <= 20) next = 20;
    return (next - t.hour) * 3600 + (59 - m) * 60 + (59 - s);
}

uint32_t BossWindow::identity(const eng::LocalTime& t) {
    if (!isOpen(t.hour)) return 0;
    return static_cast<uint32_t>(t.year) * 1000000u + static_cast<uint32_t>(t.month) * 10000u +
           static_cast<uint32_t>(t.day) * 100u + static_cast<uint32_t>(t.hour);
}

bool BossWindow::check(CharObject& c, std::vector<std::shared_ptr<BossObject>>& ranking, const eng::LocalTime& t) {
    const uint32_t window = identity(t);
    if (window == 0) {
        c.isboss = false;
        return false;
    }
    c.isboss = true;
    // Returning here keeps the attempts and damage gathered so far in this window.
    if (c.timeboss == window) return false;
    c.timeboss = window;
    c.bosscount = 0;
    c.bosshp = 0;
    for (auto& row : ranking)
        if (row) row->clear();
    return true;
}
