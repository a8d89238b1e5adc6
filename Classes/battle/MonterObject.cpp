/*
 * Computes a unit's wait counter and maintains its effect list, from counting and removing entries
 * to spacing their icons.
 */
#include "battle/MonterObject.h"

#include <algorithm>

#include "battle/BattleMath.h"

int MonterObject::waitCounterFor(int speed, eng::Random& random) {
    float r = random.uniform();
    // Wide: a huge stored speed must not overflow the subtraction.
    int w = battle::truncToInt(static_cast<float>(150LL - speed) - r * 10.0f);
    // Speed 80 with a draw of 0.5 waits 65; speeds from 120 up always get 30.
    return w < 30 ? 30 : w;
}

void MonterObject::refillWait(eng::Random& random) { wait = waitCounterFor(upc[8], random); }

void MonterObject::layoutEffects() {
    int n = static_cast<int>(effects.size());
    for (int i = 0; i < n; ++i) effects[i].x = EffectObject::layoutX(i, n);
}

bool MonterObject::dropSpentEffects() {
    auto spent = std::remove_if(effects.begin(), effects.end(), [](const EffectObject& e) { return e.uses <= 0; });
    bool any = spent != effects.end();
    // The remaining effects keep their order but also their old x until layoutEffects runs.
    effects.erase(spent, effects.end());
    return any;
}

int MonterObject::countEffects(int kind) const {
    return static_cast<int>(std::count_if(effects.begin(), effects.end(), [kind](const EffectObject& e) { return e.kind == kind; }));
}
