// The item-received toasts of one reward stand in a row 64 apart, centred on 400.

#include <gtest/gtest.h>

#include <vector>

#include "widgets/DialogItemGet.h"

namespace {

// Positions count from 1 and follow 400 + 64 * (i - (total + 1) / 2). The first of two stands at
// 400 - 32 = 368, the first of eight at 400 - 224 = 176.
TEST(DialogItemGet, RowPositionsByCount) {
    struct Case {
        int total;
        std::vector<float> xs;
    };
    const std::vector<Case> cases = {
        {1, {400}},
        {2, {368, 432}},
        {3, {336, 400, 464}},
        {8, {176, 240, 304, 368, 432, 496, 560, 624}},
    };
    for (const Case& c : cases)
        for (int i = 1; i <= c.total; ++i)
            EXPECT_FLOAT_EQ(DialogItemGet::rowX(i, c.total), c.xs[i - 1]) << i << " of " << c.total;
}

// The first toast waits one second and each later one 0.15 more, so the eighth waits 2.05.
TEST(DialogItemGet, LaterToastsWaitLonger) {
    EXPECT_DOUBLE_EQ(DialogItemGet::waitSeconds(1), 1.0);
    EXPECT_DOUBLE_EQ(DialogItemGet::waitSeconds(8), 1.0 + 0.15 * 7);
}

}  // namespace
