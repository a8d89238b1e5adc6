/*
 * Works out the medal tier for a cup count.
 */
#include "shell/model/CharObject.h"

#include <algorithm>

// Division drops the remainder: 249 cups give 1, 250 give 2, 3750 or more give 16.
int CharObject::medalTierOf(int cups) { return std::clamp(cups / kCupsPerTier + 1, 1, kTopMedalTier); }

