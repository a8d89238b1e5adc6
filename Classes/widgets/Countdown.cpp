/*
 * Formats seconds after raising negatives to 0; 3661 reads 61:01 from minutes and 01:01:01 from
 * hours.
 */
#include "widgets/Countdown.h"

#include <algorithm>

#include "widgets/WidgetStyle.h"

std::string Countdown::minutes(int64_t seconds) {
    const long long s = std::max<int64_t>(seconds, 0);
    return WidgetStyle::line("%02lld:%02lld", s / 60, s % 60);
}

std::string Countdown::hours(int64_t seconds) {
    const long long s = std::max<int64_t>(seconds, 0);
    return WidgetStyle::line("%02lld:%02lld:%02lld", s / 3600, s % 3600 / 60, s % 60);
}
