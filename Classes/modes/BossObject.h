#pragma once
// One row of the boss event's damage ranking: a simulated rival (its name
// drawn from the rival-name list, id = that name's index + 1) or, only
// while the ranking is being listed, the player's own row. A plain record
// held by the boss ranking list of the PlayerClass for the whole run of
// the app: neither saved nor cleared by a character start; a new boss
// window clears every row.

#include <cstdint>
#include <string>

struct BossObject {
    int id = 0;              // rival-name index + 1; 0 for a cleared row and for the player's row
    std::string name;        // the rival's name, or the character's
    int score = 0;           // damage dealt in the current window; the sort key
    int hits = 0;            // score draws the rival has had; it draws only below 3
    uint32_t nextTime = 0;   // epoch second from which the rival may draw again
    bool own = false;        // the player's row

    // Back to a cleared row.
    void clear() { *this = BossObject(); }
};
