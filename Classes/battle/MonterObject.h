#pragma once
// One battle unit: a hero standing on a place of the field with copies of
// its stats, its hit points, wait counter, skill ready times and status
// effects. Created by the field when a hero is placed; shared by the
// field's side lists, the turn list and the current attack's target list,
// and gone once it has left all of them (it leaves when it dies).

#include <array>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "base/Random.h"
#include "battle/EffectObject.h"
#include "shell/rules/FigureScale.h"

struct MonterObject {
    // The wait counter a unit of speed `speed` gets for its next turn:
    // int(150 − speed − r × 10), at least 30.
    static int waitCounterFor(int speed, eng::Random& random);

    // Refills the wait counter from stat 8 (one draw).
    void refillWait(eng::Random& random);
    // Lays the effect icons out again in one centred row (x only).
    void layoutEffects();
    // Removes every effect whose uses have run out; true when one went.
    bool dropSpentEffects();
    // Number of effects of that kind.
    int countEffects(int kind) const;

    int templateId = 0;  // the hero's catalog id
    int heroIdrd = 0;    // the hero's instance id
    int level = 0;
    int place = 0;       // 1 to 9
    // upc[1] .. upc[14]: copies of the hero's stats; upc[0] is unused.
    std::array<int, 15> upc{};
    int type = 0;        // hero type 1 to 5
    int hp = 0;          // current hit points, not capped at upc[3]
    bool hasTurnIcon = false;
    std::array<int, 6> readyTimes{};  // per skill slot, seconds since the epoch
    std::vector<EffectObject> effects;
    int wait = 0;        // the unit with the smallest counter acts next
    bool own = false;    // true on the player's side
    eng::Vec2 position;  // in field coordinates
    int z = 0;
    // The skeleton's resting scale and its acting pulse's (mirrored on the enemy side).
    float figureScale = FigureScale::kUnit, pulseScale = FigureScale::kUnitPulse;
};

using UnitList = std::vector<std::shared_ptr<MonterObject>>;
