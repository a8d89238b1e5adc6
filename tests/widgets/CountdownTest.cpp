#include "widgets/Countdown.h"

#include <gtest/gtest.h>

namespace {

// The clocks of the shop, the recruit, the manuals, the duel, the arena and
// the battle read minutes and seconds; the silver draw, the houses, the boss
// and the recruit's money draw read hours too.
TEST(Countdown, EachPartHasTwoDigitsTheLeadingPartIsUncappedAndPastTimeReadsZero) {
    struct Case {
        int64_t seconds;
        const char* minutes;
        const char* hours;
    };
    const Case cases[] = {
        {0, "00:00", "00:00:00"},          {-4, "00:00", "00:00:00"},         {59, "00:59", "00:00:59"},
        {61, "01:01", "00:01:01"},         {599, "09:59", "00:09:59"},        {3599, "59:59", "00:59:59"},
        {3600, "60:00", "01:00:00"},       {6000, "100:00", "01:40:00"},      {3 * 3600 + 61, "181:01", "03:01:01"},
        {86400, "1440:00", "24:00:00"},    {100 * 3600, "6000:00", "100:00:00"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Countdown::minutes(k.seconds), k.minutes) << k.seconds;
        EXPECT_EQ(Countdown::hours(k.seconds), k.hours) << k.seconds;
    }
}

}  // namespace
