/*
 * Sums boss attempts in two rows per character level, plain team then drain team, and derives the
 * rates and means at printing. A row is found by the level's position in the list, so tables
 * merged through serialize() and add() must be built from the same levels in the same order; add()
 * compares only the number of rows.
 */
#include "BossTable.h"

#include <algorithm>
#include <sstream>

namespace {
constexpr long BossFigures::*kFields[] = {&BossFigures::attempts, &BossFigures::kills, &BossFigures::damage,
                                          &BossFigures::best, &BossFigures::seconds};

double ratio(long a, long b) { return b > 0 ? static_cast<double>(a) / static_cast<double>(b) : 0.0; }
}  // namespace

// rows_ is sized from levels_, not from the parameter, which has been moved from by then; this
// relies on levels_ being declared first.
BossTable::BossTable(std::vector<int> levels) : levels_(std::move(levels)), rows_(2 * levels_.size()) {}

void BossTable::addAttempt(int level, bool drain, bool killed, long damage, int seconds) {
    auto it = std::find(levels_.begin(), levels_.end(), level);
    if (it == levels_.end()) return;
    // With levels 1, 5, 10, a drain attempt at level 5 goes to row 2 * 1 + 1 = 3.
    BossFigures& f = rows_[2 * static_cast<size_t>(it - levels_.begin()) + (drain ? 1 : 0)];
    ++f.attempts;
    f.kills += killed;
    f.damage += damage;
    f.best = std::max(f.best, damage);
    f.seconds += seconds;
}

std::string BossTable::serialize() const {
    std::ostringstream out;
    out << rows_.size();
    for (const BossFigures& f : rows_)
        for (auto field : kFields) out << ' ' << f.*field;
    return out.str();
}

bool BossTable::add(const std::string& line) {
    std::istringstream in(line);
    size_t n = 0;
    if (!(in >> n) || n != rows_.size()) return false;
    std::vector<BossFigures> read(n);
    for (BossFigures& f : read)
        for (auto field : kFields)
            if (!(in >> f.*field)) return false;
    for (size_t i = 0; i < n; ++i) {
        BossFigures& a = rows_[i];
        const BossFigures& b = read[i];
        // The best is a maximum over attempts, so it can't be summed through the field list like
        // the others.
        a.best = std::max(a.best, b.best);
        a.attempts += b.attempts;
        a.kills += b.kills;
        a.damage += b.damage;
        a.seconds += b.seconds;
    }
    return true;
}

void BossTable::print(std::FILE* out) const {
    std::fprintf(out, "%5s %-8s %8s %7s %12s %12s %8s\n", "level", "team", "attempts", "killed", "mean damage",
                 "best damage", "seconds");
    for (size_t i = 0; i < levels_.size(); ++i)
        for (int drain = 0; drain < 2; ++drain) {
            const BossFigures& f = rows_[2 * i + static_cast<size_t>(drain)];
            std::fprintf(out, "%5d %-8s %8ld %6.0f%% %12.0f %12ld %8.1f\n", levels_[i], drain ? "drain" : "plain",
                         f.attempts, 100.0 * ratio(f.kills, f.attempts), ratio(f.damage, f.attempts), f.best,
                         ratio(f.seconds, f.attempts));
        }
}
