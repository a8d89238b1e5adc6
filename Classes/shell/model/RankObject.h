#pragma once
// One entry of the ranking of simulated rivals: name, combat power, level,
// cups, five heroes and the time of its next aging step. Rows 1 to 30 come
// from the shared ranking file; the ranking popup adds the player's own
// entry with id 0 in memory. A plain record held by the ranking list of the
// PlayerClass until the next character start.

#include <cstdint>
#include <string>


struct RankObject {
    static constexpr size_t kNameBytes = 44;
    // The in-memory combat power is the file's lowered by this per empty hero slot.
    static constexpr int kEmptySlotPenalty = 5000;

    int id = 0;
    std::string name;
    int lc = 0;
    int lv = 0;
    int cup = 0;
    int hero1 = 0, hero2 = 0, hero3 = 0, hero4 = 0, hero5 = 0;
    uint32_t timeupdate = 0;

    // Field-by-field equality.
    bool operator==(const RankObject&) const = default;

    // Number of hero slots that are 0.
    int emptyHeroSlots() const;
};
