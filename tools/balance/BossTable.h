#pragma once
// The figures the balance tool's boss mode gathers per character level over
// every seed, for a team without the drain support skill and the same team
// with it: the attempts fought, how many killed the boss, the damage pool
// one attempt leaves (its sum and the best) and the battle seconds; printed
// as one table. Like the other tables it can be written as a line of
// numbers and added from such a line, so seeds run in separate processes
// add up. Owned by the tool's main.

#include <cstdio>
#include <string>
#include <vector>

// The sums of one team kind at one character level.
struct BossFigures {
    long attempts = 0, kills = 0, damage = 0, best = 0, seconds = 0;
};

class BossTable {
public:
    // A table for these character levels, in this order.
    explicit BossTable(std::vector<int> levels);

    // Adds one attempt at a character level of the table.
    void addAttempt(int level, bool drain, bool killed, long damage, int seconds);

    // The sums as one line of numbers.
    std::string serialize() const;
    // Adds the sums of a serialized line; false (nothing added) when it does not fit this table.
    bool add(const std::string& line);

    // Prints the table.
    void print(std::FILE* out) const;

private:
    std::vector<int> levels_;
    std::vector<BossFigures> rows_;  // two per level: without the drain, with it
};
