/*
 * Keeps one row of running sums per campaign stage and turns them into rates and means only when
 * the table is printed. The caller adds to a row through at() and counts each finished seed with
 * addSeed(), whose total is the divisor for the cleared rate. Because only sums are stored,
 * serialize() in one process and add() in another merge runs by plain addition. Both walk the same
 * field list, so the order of the numbers on the line matches.
 */
#include "BalanceTable.h"

#include <sstream>

namespace {
// The fields of a stage's sums in serialized order.
constexpr long StageFigures::*kFields[] = {
    &StageFigures::freshBattles, &StageFigures::freshWins,    &StageFigures::freshEnemies, &StageFigures::freshSeconds,
    &StageFigures::cardBattles,  &StageFigures::cardWins,     &StageFigures::cardSeconds,
    &StageFigures::reached,      &StageFigures::firstWins,    &StageFigures::attempts,     &StageFigures::wins,
    &StageFigures::cleared,      &StageFigures::progEnemies,  &StageFigures::progSeconds,  &StageFigures::progGold,
    &StageFigures::arrivalLevel, &StageFigures::arrivalGold,  &StageFigures::arrivalHeroes,
};

// A zero divisor gives 0, so a stage that no seed reached prints zeros instead of dividing by
// zero.
double ratio(long a, long b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }
}  // namespace

BalanceTable::BalanceTable(int stages) : stages_(static_cast<size_t>(stages > 0 ? stages : 1)) {}

// Clamps to the table: with 40 stages, 0 lands on stage 1 and 41 on stage 40. The constructor
// keeps at least one row, so the index is valid.
StageFigures& BalanceTable::at(int stage) {
    if (stage < 1) stage = 1;
    if (stage > static_cast<int>(stages_.size())) stage = static_cast<int>(stages_.size());
    return stages_[static_cast<size_t>(stage - 1)];
}

void BalanceTable::addSeed(int goldDraws) {
    ++seeds_;
    goldDraws_ += goldDraws;
}

std::string BalanceTable::serialize() const {
    std::ostringstream out;
    out << stages_.size() << ' ' << seeds_ << ' ' << goldDraws_;
    for (const StageFigures& s : stages_)
        for (auto field : kFields) out << ' ' << s.*field;
    return out.str();
}

bool BalanceTable::add(const std::string& line) {
    std::istringstream in(line);
    size_t stages = 0;
    long seeds = 0, draws = 0;
    if (!(in >> stages >> seeds >> draws) || stages != stages_.size()) return false;
    // Reads the whole line into a scratch copy first, so a line cut short returns false with the
    // sums untouched.
    std::vector<StageFigures> read(stages);
    for (StageFigures& s : read)
        for (auto field : kFields)
            if (!(in >> s.*field)) return false;
    for (size_t i = 0; i < stages; ++i)
        for (auto field : kFields) stages_[i].*field += read[i].*field;
    seeds_ += seeds;
    goldDraws_ += draws;
    return true;
}

void BalanceTable::print(std::FILE* out) const {
    std::fprintf(out,
                 "stage | enemies | fresh win %% | with cards win %% | reached | first-try win %% | win %% of tries | cleared %% | "
                 "mean length s | gold/battle | level at arrival | gold at arrival | heroes\n");
    std::fprintf(out,
                 "------|---------|-------------|-------------------|---------|-----------------|----------------|-----------|"
                 "---------------|-------------|------------------|-----------------|-------\n");
    for (size_t i = 0; i < stages_.size(); ++i) {
        const StageFigures& s = stages_[i];
        const long battles = s.freshBattles + s.cardBattles + s.attempts;
        // Card battles record no enemy count, so they are left out here and out of the divisor
        // below, while the mean length covers all three kinds of battle.
        const long enemies = s.freshEnemies + s.progEnemies;
        std::fprintf(out, "%5zu | %7.2f | %11.0f | %17.0f | %7ld | %15.0f | %14.0f | %9.0f | %13.1f | %11.0f | %16.1f | %15.0f | %6.1f\n",
                     i + 1, ratio(enemies, s.freshBattles + s.attempts), 100.0 * ratio(s.freshWins, s.freshBattles),
                     100.0 * ratio(s.cardWins, s.cardBattles), s.reached,
                     100.0 * ratio(s.firstWins, s.reached), 100.0 * ratio(s.wins, s.attempts),
                     100.0 * ratio(s.cleared, seeds_), ratio(s.freshSeconds + s.cardSeconds + s.progSeconds, battles),
                     ratio(s.progGold, s.attempts), ratio(s.arrivalLevel, s.reached), ratio(s.arrivalGold, s.reached),
                     ratio(s.arrivalHeroes, s.reached));
    }
    std::fprintf(out, "seeds: %ld, gold draws per seed: %.1f\n", seeds_, ratio(goldDraws_, seeds_));
}
