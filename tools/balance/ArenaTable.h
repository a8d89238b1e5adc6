#pragma once
// The figures the balance tool's arena mode gathers per character level over
// every seed: the seasons played, the player's final ranks (their sum, how
// many in the upper half, the best and the worst), the player's and the
// computer entrants' mean round scores and the player's battles won; printed
// as one table. Like BalanceTable it can be written as a line of numbers and
// added from such a line, so seeds run in separate processes add up. Owned
// by the tool's main.

#include <cstdio>
#include <string>
#include <vector>

// The sums for one character level.
struct LevelFigures {
    long seasons = 0, rankSum = 0, upperHalf = 0, best = 0, worst = 0;
    long playerScore = 0, computerScore = 0, computerEntrants = 0, wins = 0;
};

class ArenaTable {
public:
    // A table for these character levels, in this order.
    explicit ArenaTable(std::vector<int> levels);

    // Adds one season played at a character level of the table.
    void addSeason(int level, int rank, long playerScore, long computerScore, int computerEntrants, int wins);

    // The sums as one line of numbers.
    std::string serialize() const;
    // Adds the sums of a serialized line; false (nothing added) when it does not fit this table.
    bool add(const std::string& line);

    // Prints the table.
    void print(std::FILE* out) const;

private:
    std::vector<int> levels_;
    std::vector<LevelFigures> rows_;
};
