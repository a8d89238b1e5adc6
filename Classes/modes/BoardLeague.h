#pragma once
// The rules of the arena league: 24 entrants (one of them the player's own,
// mirroring the character's level and formation) meet over 23 rounds on a
// circular pairing table; a computer entrant's fight is decided by the
// damage estimate once its wall-clock fight time has passed, the player's by
// a real battle; a round advances only when every fight of it is done, and
// after round 23 the player claims a reward by rank and a new season starts.
// It works on the league records and the round counter `boardid` of the
// PlayerClass and keeps only the order of the entrant rows (ranked by total
// score), so the arena scene that owns it can be made again at every visit.
// Draws come from the injected random stream; times are handed in by the
// caller from the injected clock. Owned by the arena scene for its lifetime.

#include <cstdint>
#include <vector>

#include "base/Random.h"

class PlayerClass;
struct BoardObjectOpen;

class BoardLeague {
public:
    static constexpr int kEntrants = 24;
    static constexpr int kRounds = 23;
    // A round's fights fall due between these many seconds after it starts.
    static constexpr int kFightDelayMin = 120, kFightDelaySpread = 240;
    // The season reward items, best first: catalog id, the worst rank that
    // may get it and the chance it is granted then (1 = always).
    struct RewardRule {
        int itemId;
        int worstRank;
        float chance;
    };
    static constexpr RewardRule kRewards[5] = {
        {28, 3, 0.4f}, {24, 8, 0.5f}, {23, 13, 0.6f}, {22, 17, 1.0f}, {21, kEntrants, 1.0f},
    };

    // What a row's state label shows.
    enum class RowState {
        OwnToFight,  // the player's entrant has its fight of the round to come
        OwnDone,     // the player's entrant has fought this round
        Countdown,   // a computer fight is still to come (secondsLeft until due)
        Done,        // a computer fight of the round is decided
        SeasonOver,  // a computer fight of round 23 is decided
    };
    struct RowView {
        RowState state = RowState::Countdown;
        int64_t secondsLeft = 0;
    };

    // What one per-second pass did.
    struct PassResult {
        int decided = 0;             // computer fights decided in this pass
        bool roundAdvanced = false;  // the round counter moved on
        bool playerPending = false;  // the player's fight of the round is to come: attack enabled
        bool seasonOver = false;     // round 23 is complete: reward enabled
    };

    // A league on the model, drawing from random.
    BoardLeague(PlayerClass& player, eng::Random& random);

    // Opening the arena: draws a new season when there is none (or the
    // stored league is not one the rules can play, which is logged),
    // otherwise refreshes the player's entrant; then lists the rows in
    // file order ranked by score. True when a new season was drawn.
    bool open(int64_t now);
    // Draws a new season into the 24 entrants and sets the round to 1.
    void newSeason(int64_t now);
    // Draws one computer entrant: name, level, heroes, fight to come at 2 to 6 minutes.
    void drawEntrant(BoardObjectOpen& entrant, int64_t now);
    // Copies the character's level and first five placed heroes into an entrant.
    void iniMy(BoardObjectOpen& entrant) const;
    // The damage estimate of a computer fight (never below 0).
    int getDame(const BoardObjectOpen& attacker, const BoardObjectOpen& defender);
    // The per-second pass at wall-clock second now.
    PassResult updateSecond(int64_t now);
    // The season reward by the player's rank: the catalog ids drawn, best
    // first (empty when the player has no row).
    std::vector<int> drawReward();

    // Whether the stored league can be played: round 0..23, the ids 1..24,
    // a player's entrant among them and every opponent one of them; the
    // reason is logged when not.
    bool playable() const;
    // The current round (0 = no season).
    int round() const;
    // The player's entrant: the first in file order whose name index is 0.
    BoardObjectOpen* own() const;
    // The entrant with that id among the 24, or null.
    BoardObjectOpen* entrant(int id) const;
    // The entrant's opponent of the current round, or null.
    BoardObjectOpen* opponentOf(const BoardObjectOpen& entrant) const;
    // The sum of an entrant's 23 round scores.
    static int64_t totalScore(const BoardObjectOpen& entrant);
    // What the entrant's state label shows at second now.
    RowView rowState(const BoardObjectOpen& entrant, int64_t now) const;
    // Orders the rows by total score, highest first (equal totals keep their order).
    void sortRows();
    // The entrant ids of the rows, in list order.
    const std::vector<int>& rows() const { return rows_; }
    // The 1-based position of the player's row, 0 when it has none.
    int ownRank() const;

private:
    float draw() { return random_.uniform(); }
    int64_t fightTime(int64_t now);
    // Repairs the 24 records (missing ids made) so a season can be drawn.
    void ensureRecords();
    // The 24 entrants in file order.
    std::vector<BoardObjectOpen*> league() const;

    PlayerClass& player_;
    eng::Random& random_;
    std::vector<int> rows_;
};
