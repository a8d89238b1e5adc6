/*
 * Runs a league season of 24 entrants over 23 rounds, kept in the player's entrant records and the
 * character's boardid, where 0 means no season. open validates or redraws the season and builds
 * rows_, the ranking that updateSecond walks, so it has to come before the ticks. Each tick lets
 * due rivals score against their opponent and moves to the next round once they and the player are
 * done. The player's own entrant is the one whose idname1 is 0, and much of the code rests on
 * there being exactly one.
 */
#include "modes/BoardLeague.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "base/Log.h"
#include "shell/rules/ArenaEstimate.h"
#include "shell/model/PlayerClass.h"

namespace {

// A number 1..n from one draw: int(r·n), 0 read as n (0 when n is 0).
int oneToN(float r, int n) {
    const int i = static_cast<int>(r * static_cast<float>(n));
    return i == 0 ? n : i;
}

// An index 0..n-1 from one draw: int(r·n), n read as 0.
int indexOf(float r, int n) {
    const int i = static_cast<int>(r * static_cast<float>(n));
    return i >= n ? 0 : i;
}

}  // namespace

BoardLeague::BoardLeague(PlayerClass& player, eng::Random& random) : player_(player), random_(random) {}

int BoardLeague::round() const { return player_.character ? player_.character->boardid : 0; }

BoardObjectOpen* BoardLeague::entrant(int id) const {
    if (id < 1 || id > kEntrants) return nullptr;
    return player_.entrants.find(id);
}

std::vector<BoardObjectOpen*> BoardLeague::league() const {
    std::vector<BoardObjectOpen*> out;
    for (const auto& e : player_.entrants)
        if (e && e->id >= 1 && e->id <= kEntrants) out.push_back(e.get());
    return out;
}

// Finds the player by idname1 0; null when no season has been drawn with such an entrant.
BoardObjectOpen* BoardLeague::own() const {
    for (BoardObjectOpen* e : league())
        if (e->idname1 == 0) return e;
    return nullptr;
}

BoardObjectOpen* BoardLeague::opponentOf(const BoardObjectOpen& e) const {
    const int* opponent = e.roundOpponent(round());
    return opponent ? entrant(*opponent) : nullptr;
}

int64_t BoardLeague::totalScore(const BoardObjectOpen& e) {
    int64_t sum = 0;
    for (int k = 1; k <= kRounds; ++k) sum += *e.roundScore(k);
    return sum;
}

// Checks a stored season before it is used, since later code follows its opponent ids and its
// single player entrant. Round 0 needs only the full set of records: newSeason will draw the rest.
bool BoardLeague::playable() const {
    const int r = round();
    if (r < 0 || r > kRounds) {
        ENG_LOGW("arena: the stored round %d lies outside 0..23", r);
        return false;
    }
    const std::vector<BoardObjectOpen*> all = league();
    if (all.size() != static_cast<size_t>(kEntrants)) {
        ENG_LOGW("arena: the league holds %d of the 24 entrants", static_cast<int>(all.size()));
        return false;
    }
    if (r == 0) return true;
    int owners = 0;
    for (BoardObjectOpen* e : all) {
        owners += e->idname1 == 0;
        for (int k = 1; k <= kRounds; ++k) {
            const int opponent = *e->roundOpponent(k);
            if (opponent < 1 || opponent > kEntrants || opponent == e->id) {
                ENG_LOGW("arena: entrant %d meets no other entrant in round %d", e->id, k);
                return false;
            }
        }
    }
    if (owners != 1) {
        ENG_LOGW("arena: the league holds %d entrants of the player instead of one", owners);
        return false;
    }
    return true;
}

// Fills gaps only; existing records are kept, and newSeason then overwrites their season fields.
void BoardLeague::ensureRecords() {
    for (int id = 1; id <= kEntrants; ++id) {
        if (player_.entrants.contains(id)) continue;
        auto e = std::make_shared<BoardObjectOpen>();
        e->id = id;
        player_.entrants.insert(id, e);
    }
}

bool BoardLeague::open(int64_t now) {
    bool drawn = false;
    if (!player_.character) {
        ENG_LOGW("arena: opened with no character");
        rows_.clear();
        return false;
    }
    if (round() == 0 || !playable()) {
        if (round() != 0) ENG_LOGW("arena: the stored season cannot be played; a new season is drawn");
        newSeason(now);
        drawn = true;
    } else if (BoardObjectOpen* mine = own()) {
        // A running season takes over the player's present level and heroes at each opening, while
        // its scores and pairings stay.
        iniMy(*mine);
    }
    rows_.clear();
    for (BoardObjectOpen* e : league()) rows_.push_back(e->id);
    sortRows();
    return drawn;
}

int64_t BoardLeague::fightTime(int64_t now) {
    return now + kFightDelayMin + static_cast<int64_t>(draw() * static_cast<float>(kFightDelaySpread));
}

void BoardLeague::drawEntrant(BoardObjectOpen& e, int64_t now) {
    int names = static_cast<int>(player_.rivalNames.size());
    // The count is raised to 1 because oneToN gives 0 for an empty list, and a name of 0 would
    // mark every rival as the player.
    if (names == 0) {
        ENG_LOGW("arena: the rival-name list is empty; rivals go unnamed");
        names = 1;
    }
    const int heroes = static_cast<int>(player_.heroCatalog.size());
    const int lv = player_.character->lv;

    e.idname1 = oneToN(draw(), names);
    // At player level 20 a draw of 0.4 gives 20 + 10 - 6 = 24. Results of 5 or less are drawn
    // again from 6 upwards, which also keeps the hero levels below at 1 or more, as they lose at
    // most 5.
    e.idlv1 = static_cast<int>(static_cast<float>(lv) + 10.0f - 15.0f * draw());
    if (e.idlv1 <= 5) e.idlv1 = static_cast<int>(4.0f * draw() + 6.0f);
    // The higher slots may stay empty for a young character, each by its own draw.
    const int emptyUpTo[5] = {0, 0, 4, 9, 14};
    // At player level 10 slots 3 and 4 are always filled, and only slot 5 can stay empty, on a
    // draw below 0.3. That draw is made only when the level allows an empty slot, so the number of
    // draws varies.
    for (int slot = 1; slot <= 5; ++slot) {
        int* id = e.heroId(slot);
        int* level = e.heroLv(slot);
        *id = 0;
        *level = 0;
        if (slot >= 3 && lv <= emptyUpTo[slot - 1] && draw() < 0.3f) continue;
        *id = oneToN(draw(), heroes);
        *level = static_cast<int>(static_cast<float>(e.idlv1) - 5.0f * draw());
    }
    e.isatk = true;
    e.timeup = static_cast<uint32_t>(fightTime(now));
}

void BoardLeague::newSeason(int64_t now) {
    if (!player_.character) return;
    // Needed before the pick below, whose index runs over all 24 entrants.
    ensureRecords();
    const std::vector<BoardObjectOpen*> all = league();
    for (BoardObjectOpen* e : all) drawEntrant(*e, now);
    // The player takes over a randomly chosen entrant that was drawn as a rival; iniMy replaces
    // its level and heroes, while isatk stays true from the draw.
    BoardObjectOpen* mine = all[static_cast<size_t>(indexOf(draw(), kEntrants))];
    mine->idname1 = 0;
    iniMy(*mine);
    for (BoardObjectOpen* e : all) {
        // In round k an entrant meets the one k places further on, wrapping after 24: entrant 1
        // meets 2 in round 1 and 24 in round 23, and entrant 24 meets 1 in round 1. The shift
        // never reaches 24, so nobody meets itself. Pairings are one-way: 1 attacks 2 while 2
        // attacks 3.
        for (int k = 1; k <= kRounds; ++k) {
            *e->roundOpponent(k) = (e->id + k - 1) % kEntrants + 1;
            *e->roundScore(k) = 0;
        }
    }
    player_.character->boardid = 1;
}

// Takes the first five heroes with a positive status, in the player's order. All slots are cleared
// first, so a shorter team leaves no earlier heroes behind.
void BoardLeague::iniMy(BoardObjectOpen& e) const {
    e.idlv1 = player_.character ? player_.character->lv : 0;
    for (int slot = 1; slot <= 5; ++slot) *e.heroId(slot) = *e.heroLv(slot) = 0;
    int slot = 1;
    for (const auto& h : player_.heroes) {
        if (slot > 5) break;
        if (!h || h->status <= 0) continue;
        *e.heroId(slot) = h->id;
        *e.heroLv(slot) = h->lv;
        ++slot;
    }
}

// Adds the attack of a's heroes, then subtracts the defence of d's, dropping the fraction after
// each step. The total may fall below zero on the way and is limited only at the end. Each call
// uses new draws, so a score must be taken once and stored.
int BoardLeague::getDame(const BoardObjectOpen& a, const BoardObjectOpen& d) {
    double total = 0;
    for (int slot = 1; slot <= 5; ++slot) {
        if (*a.heroId(slot) <= 0) continue;
        const ArenaEstimate::Weight w = ArenaEstimate::attack(*a.heroLv(slot));
        total = std::trunc(total + w.fixed + static_cast<double>(draw()) * w.spread);
    }
    for (int slot = 1; slot <= 5; ++slot) {
        if (*d.heroId(slot) <= 0) continue;
        total = std::trunc(total - static_cast<double>(draw()) * ArenaEstimate::defence(*d.heroLv(slot)));
    }
    return static_cast<int>(std::clamp(total, 0.0, static_cast<double>(INT_MAX)));
}

BoardLeague::RowView BoardLeague::rowState(const BoardObjectOpen& e, int64_t now) const {
    RowView v;
    // Compares addresses, so e has to be the stored record and not a copy.
    if (&e == own()) {
        v.state = e.isatk ? RowState::OwnToFight : RowState::OwnDone;
        return v;
    }
    // A rival still counts down at exactly timeup, with 0 seconds left; updateSecond decides it
    // only after that moment.
    if (e.isatk && now <= static_cast<int64_t>(e.timeup)) {
        v.state = RowState::Countdown;
        v.secondsLeft = static_cast<int64_t>(e.timeup) - now;
        return v;
    }
    v.state = round() == kRounds ? RowState::SeasonOver : RowState::Done;
    return v;
}

// Highest total first. The sort is stable, so entrants with equal totals keep the order they had
// and do not swap places between ticks.
void BoardLeague::sortRows() {
    std::stable_sort(rows_.begin(), rows_.end(), [this](int a, int b) {
        const BoardObjectOpen* ea = entrant(a);
        const BoardObjectOpen* eb = entrant(b);
        return (ea ? totalScore(*ea) : 0) > (eb ? totalScore(*eb) : 0);
    });
}

int BoardLeague::ownRank() const {
    const BoardObjectOpen* mine = own();
    if (!mine) return 0;
    auto it = std::find(rows_.begin(), rows_.end(), mine->id);
    return it == rows_.end() ? 0 : static_cast<int>(it - rows_.begin()) + 1;
}

BoardLeague::PassResult BoardLeague::updateSecond(int64_t now) {
    PassResult result;
    const int r = round();
    if (r < 1 || r > kRounds) return result;
    bool allDone = true;
    // Starts as true so that the round cannot advance when the player has no row, for instance
    // before open.
    bool playerPending = true;
    BoardObjectOpen* mine = own();
    const std::vector<int> order = rows_;
    for (int id : order) {
        BoardObjectOpen* e = entrant(id);
        if (!e) continue;
        // Time never decides the player's fight; the round waits until isatk is cleared on this
        // record elsewhere.
        if (e == mine) {
            playerPending = e->isatk;
            continue;
        }
        if (now > static_cast<int64_t>(e->timeup)) {
            if (!e->isatk) continue;
            e->isatk = false;
            const BoardObjectOpen* opponent = opponentOf(*e);
            if (!opponent) ENG_LOGW("arena: entrant %d has no opponent in round %d; it scores 0", e->id, r);
            *e->roundScore(r) = opponent ? getDame(*e, *opponent) : 0;
            ++result.decided;
        } else if (e->isatk) {
            allDone = false;
        }
    }
    if (result.decided > 0) sortRows();
    if (playerPending) allDone = false;
    // One pass moves at most one round, however late it comes, because the new fight times count
    // from now.
    if (allDone && r < kRounds) {
        player_.character->boardid = r + 1;
        for (BoardObjectOpen* e : league()) {
            e->isatk = true;
            e->timeup = static_cast<uint32_t>(fightTime(now));
        }
        playerPending = true;
        result.roundAdvanced = true;
    } else if (allDone) {
        // The round stays at the last one, so later passes report seasonOver again until a new
        // season is drawn.
        playerPending = false;
        result.seasonOver = true;
    }
    result.playerPending = playerPending;
    return result;
}

// Rules are tested independently, so one rank can earn several items: rank 3 passes each rule
// whose worstRank is 3 or more. A chance of 1 or above uses no draw. The rank comes from rows_,
// which must be sorted by then.
std::vector<int> BoardLeague::drawReward() {
    std::vector<int> items;
    const int rank = ownRank();
    if (rank == 0) {
        ENG_LOGW("arena: no row of the player; no season reward");
        return items;
    }
    for (const RewardRule& rule : kRewards) {
        if (rank > rule.worstRank) continue;
        if (rule.chance < 1.0f && !(draw() < rule.chance)) continue;
        items.push_back(rule.itemId);
    }
    return items;
}
