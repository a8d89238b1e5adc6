/*
 * Sums season results into one row per configured level and turns the sums into means only when
 * printing. Because the rows hold plain sums, tables filled in separate processes can be joined
 * through serialize() and add() in whatever order. addSeason() and add() both go through merge(),
 * and kFields fixes the field order that writer and reader share, so processes exchanging lines
 * must agree on it.
 */
#include "ArenaTable.h"

#include <algorithm>
#include <sstream>

namespace {
// The fields of a level's sums in serialized order.
constexpr long LevelFigures::*kFields[] = {
    &LevelFigures::seasons,     &LevelFigures::rankSum,       &LevelFigures::upperHalf,
    &LevelFigures::best,        &LevelFigures::worst,         &LevelFigures::playerScore,
    &LevelFigures::computerScore, &LevelFigures::computerEntrants, &LevelFigures::wins,
};
constexpr int kRounds = 23;
constexpr int kUpperHalf = 12;

// A row without seasons prints 0 for its means instead of dividing by zero.
double ratio(long a, long b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }

// Adds b's sums into a, keeping the best and worst ranks.
void merge(LevelFigures& a, const LevelFigures& b) {
    // An empty row's best of 0 would win the minimum, so it takes no part; an empty target
    // likewise takes b's ranks as they are. Ranks 3 and 14 merge to best 3 and worst 14.
    if (b.seasons == 0) return;
    a.best = a.seasons == 0 ? b.best : std::min(a.best, b.best);
    a.worst = a.seasons == 0 ? b.worst : std::max(a.worst, b.worst);
    a.seasons += b.seasons;
    a.rankSum += b.rankSum;
    a.upperHalf += b.upperHalf;
    a.playerScore += b.playerScore;
    a.computerScore += b.computerScore;
    a.computerEntrants += b.computerEntrants;
    a.wins += b.wins;
}
}  // namespace

ArenaTable::ArenaTable(std::vector<int> levels) : levels_(std::move(levels)), rows_(levels_.size()) {}

void ArenaTable::addSeason(int level, int rank, long playerScore, long computerScore, int computerEntrants,
                           int wins) {
    auto it = std::find(levels_.begin(), levels_.end(), level);
    if (it == levels_.end()) return;
    LevelFigures one;
    one.seasons = 1;
    one.rankSum = rank;
    // Adds 1 for ranks up to 12 and 0 from 13 on, so the merged sum counts seasons.
    one.upperHalf = rank <= kUpperHalf;
    one.best = one.worst = rank;
    one.playerScore = playerScore;
    one.computerScore = computerScore;
    one.computerEntrants = computerEntrants;
    one.wins = wins;
    merge(rows_[static_cast<size_t>(it - levels_.begin())], one);
}

std::string ArenaTable::serialize() const {
    std::ostringstream out;
    out << levels_.size();
    for (size_t i = 0; i < levels_.size(); ++i) {
        out << ' ' << levels_[i];
        for (auto field : kFields) out << ' ' << rows_[i].*field;
    }
    return out.str();
}

bool ArenaTable::add(const std::string& line) {
    std::istringstream in(line);
    size_t n = 0;
    if (!(in >> n) || n != levels_.size()) return false;
    // The whole line is parsed into a scratch copy first, so a short or mismatched line returns
    // before rows_ changes.
    std::vector<LevelFigures> read(n);
    for (size_t i = 0; i < n; ++i) {
        int level = 0;
        if (!(in >> level) || level != levels_[i]) return false;
        for (auto field : kFields)
            if (!(in >> read[i].*field)) return false;
    }
    for (size_t i = 0; i < n; ++i) merge(rows_[i], read[i]);
    return true;
}

void ArenaTable::print(std::FILE* out) const {
    std::fprintf(out,
                 "level | seasons | mean rank | upper half %% | best | worst | player round score | "
                 "computer round score | player / computer | battles won %%\n");
    std::fprintf(out,
                 "------|---------|-----------|--------------|------|-------|--------------------|"
                 "----------------------|-------------------|---------------\n");
    for (size_t i = 0; i < levels_.size(); ++i) {
        const LevelFigures& f = rows_[i];
        const double player = ratio(f.playerScore, f.seasons * kRounds);
        // The divisor counts entrants, not seasons: 46 computer entrants over two seasons divide
        // by 46 * 23, a mean per entrant and round that compares with the player's.
        const double computer = ratio(f.computerScore, f.computerEntrants * kRounds);
        std::fprintf(out, "%5d | %7ld | %9.1f | %12.0f | %4ld | %5ld | %18.0f | %20.0f | %17.2f | %14.0f\n",
                     levels_[i], f.seasons, ratio(f.rankSum, f.seasons), 100.0 * ratio(f.upperHalf, f.seasons),
                     f.best, f.worst, player, computer, computer > 0 ? player / computer : 0.0,
                     100.0 * ratio(f.wins, f.seasons * kRounds));
    }
}
