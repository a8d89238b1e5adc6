#pragma once
// One of the 24 entrants of the open character's arena league: rival-name
// index plus 1 (0 for the player's own entrant), level, five heroes with
// levels, the next fight time, the still-to-fight flag and the opponent and
// score of each of the 23 rounds. A plain record held by the entrant
// dictionary of the PlayerClass from one character start to the next.

#include <cstdint>


struct BoardObjectOpen {
    static constexpr int kRounds = 23;
    static constexpr int kSlots = 5;

    int id = 0;
    int idname1 = 0;
    int idlv1 = 0;
    uint32_t timeup = 0;
    bool isatk = false;
    int heroid1_1 = 0, heroid1_2 = 0, heroid1_3 = 0, heroid1_4 = 0, heroid1_5 = 0;
    int herolv1_1 = 0, herolv1_2 = 0, herolv1_3 = 0, herolv1_4 = 0, herolv1_5 = 0;
    int atk1 = 0, atk2 = 0, atk3 = 0, atk4 = 0, atk5 = 0, atk6 = 0, atk7 = 0, atk8 = 0;
    int atk9 = 0, atk10 = 0, atk11 = 0, atk12 = 0, atk13 = 0, atk14 = 0, atk15 = 0, atk16 = 0;
    int atk17 = 0, atk18 = 0, atk19 = 0, atk20 = 0, atk21 = 0, atk22 = 0, atk23 = 0;
    int atkscore1 = 0, atkscore2 = 0, atkscore3 = 0, atkscore4 = 0, atkscore5 = 0, atkscore6 = 0;
    int atkscore7 = 0, atkscore8 = 0, atkscore9 = 0, atkscore10 = 0, atkscore11 = 0, atkscore12 = 0;
    int atkscore13 = 0, atkscore14 = 0, atkscore15 = 0, atkscore16 = 0, atkscore17 = 0, atkscore18 = 0;
    int atkscore19 = 0, atkscore20 = 0, atkscore21 = 0, atkscore22 = 0, atkscore23 = 0;

    // Field-by-field equality.
    bool operator==(const BoardObjectOpen&) const = default;

    // The opponent field `atk<round>` for round 1..23, null for any other round.
    int* roundOpponent(int round);
    // The score field `atkscore<round>` for round 1..23, null for any other round.
    int* roundScore(int round);
    // The hero id field `heroid1_<slot>` for slot 1..5, null otherwise.
    int* heroId(int slot);
    // The hero level field `herolv1_<slot>` for slot 1..5, null otherwise.
    int* heroLv(int slot);
    // The same four fields, read only.
    const int* roundOpponent(int round) const { return const_cast<BoardObjectOpen*>(this)->roundOpponent(round); }
    const int* roundScore(int round) const { return const_cast<BoardObjectOpen*>(this)->roundScore(round); }
    const int* heroId(int slot) const { return const_cast<BoardObjectOpen*>(this)->heroId(slot); }
    const int* heroLv(int slot) const { return const_cast<BoardObjectOpen*>(this)->heroLv(slot); }

    // The numbered fields in order: the opponent and the score of rounds 1
    // to 23, the hero ids and levels of slots 1 to 5.
    using Field = int BoardObjectOpen::*;
    static const Field kOpponentFields[kRounds];
    static const Field kScoreFields[kRounds];
    static const Field kHeroIdFields[kSlots];
    static const Field kHeroLvFields[kSlots];
};
