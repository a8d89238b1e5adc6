#pragma once
// The arena league's measure of a fight: the damage estimate by which a
// computer entrant's attack is decided (by the heroes' levels alone, with a
// random part the league draws), its mean, and the player's round score,
// which puts the damage its team dealt in a battle on the same measure. The
// league's rules and the battle's result both read it from here. Fixed
// rules; nothing owns it.

#include <cstdint>

struct BoardObjectOpen;

class ArenaEstimate {
public:
    // What one attacking hero adds: a fixed part and the span of a random part.
    struct Weight {
        double fixed, spread;
    };

    // One attacking hero of a level: L·150·a fixed and up to 50·L·a·b more
    // (a = L/5 + 1, b = L/10 + 1, integer divisions).
    static Weight attack(int level);
    // The span of what one defending hero of a level takes off: 20·L.
    static double defence(int level);
    // The estimate's mean (every random part at one half) for attacker
    // against defender, counting filled slots only; never below 0.
    static int64_t mean(const BoardObjectOpen& attacker, const BoardObjectOpen& defender);
    // The player's round score from its battle: the damage its team dealt,
    // counted in the league's measure: taking away as many hit points as the
    // opponent's team had is worth what that opponent scores on average
    // against the player (more damage more, less less), so beating every
    // opponent once is par with the league. 0 when nothing was dealt or the
    // opponent had no hit points; at most the largest int.
    static int roundScore(const BoardObjectOpen& own, const BoardObjectOpen& opponent, int64_t damage,
                          int64_t opponentHp);
};
