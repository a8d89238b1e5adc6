#pragma once
// The figures the balance tool gathers per campaign stage over every seed:
// the fresh starter's battles, the starter's with its hero cards opened, the progressed team's arrival, attempts and
// clears, and the battles' lengths and gold; printed as one table. It can
// be written as a line of numbers and added from such a line, so runs of
// seeds in separate processes add up to one table. Owned by the tool's main.

#include <cstdio>
#include <string>
#include <vector>

// The sums for one stage.
struct StageFigures {
    long freshBattles = 0, freshWins = 0, freshEnemies = 0, freshSeconds = 0;
    long cardBattles = 0, cardWins = 0, cardSeconds = 0;
    long reached = 0, firstWins = 0, attempts = 0, wins = 0, cleared = 0;
    long progEnemies = 0, progSeconds = 0, progGold = 0;
    long arrivalLevel = 0, arrivalGold = 0, arrivalHeroes = 0;
};

class BalanceTable {
public:
    // A table for stages 1..stages.
    explicit BalanceTable(int stages);

    // The sums of a stage (1-based; the last stage for anything beyond).
    StageFigures& at(int stage);
    // Counts one seed run, with its gold draws.
    void addSeed(int goldDraws);

    // The sums as one line of numbers.
    std::string serialize() const;
    // Adds the sums of a serialized line; false (nothing added) when it does not fit this table.
    bool add(const std::string& line);

    // Prints the table and the totals.
    void print(std::FILE* out) const;

private:
    std::vector<StageFigures> stages_;
    long seeds_ = 0;
    long goldDraws_ = 0;
};
