/*
 * Reaches separately named, numbered fields by a 1-based round or slot number, through tables of
 * member pointers. The const overloads in the class call these same functions, so none of them may
 * modify the record.
 */
#include "shell/model/BoardObjectOpen.h"

using B = BoardObjectOpen;

// Position decides the round: entry 0 is round 1. Two swapped entries would still compile but
// would redirect reads and writes.
const B::Field B::kOpponentFields[B::kRounds] = {
    &B::atk1,  &B::atk2,  &B::atk3,  &B::atk4,  &B::atk5,  &B::atk6,  &B::atk7,  &B::atk8,
    &B::atk9,  &B::atk10, &B::atk11, &B::atk12, &B::atk13, &B::atk14, &B::atk15, &B::atk16,
    &B::atk17, &B::atk18, &B::atk19, &B::atk20, &B::atk21, &B::atk22, &B::atk23,
};
const B::Field B::kScoreFields[B::kRounds] = {
    &B::atkscore1,  &B::atkscore2,  &B::atkscore3,  &B::atkscore4,  &B::atkscore5,  &B::atkscore6,
    &B::atkscore7,  &B::atkscore8,  &B::atkscore9,  &B::atkscore10, &B::atkscore11, &B::atkscore12,
    &B::atkscore13, &B::atkscore14, &B::atkscore15, &B::atkscore16, &B::atkscore17, &B::atkscore18,
    &B::atkscore19, &B::atkscore20, &B::atkscore21, &B::atkscore22, &B::atkscore23,
};
const B::Field B::kHeroIdFields[B::kSlots] = {&B::heroid1_1, &B::heroid1_2, &B::heroid1_3, &B::heroid1_4,
                                              &B::heroid1_5};
const B::Field B::kHeroLvFields[B::kSlots] = {&B::herolv1_1, &B::herolv1_2, &B::herolv1_3, &B::herolv1_4,
                                              &B::herolv1_5};

int* BoardObjectOpen::roundOpponent(int round) {
    // The range test comes before the indexing: round 23 reads entry 22, atk23, while 0 and 24
    // give null. The pointer leads into this record, so writing through it changes the record, and
    // it must not outlive it.
    return round >= 1 && round <= kRounds ? &(this->*kOpponentFields[round - 1]) : nullptr;
}

int* BoardObjectOpen::roundScore(int round) {
    return round >= 1 && round <= kRounds ? &(this->*kScoreFields[round - 1]) : nullptr;
}

// The literal 5 has to stay equal to kSlots, the table's size.
int* BoardObjectOpen::heroId(int slot) { return slot >= 1 && slot <= 5 ? &(this->*kHeroIdFields[slot - 1]) : nullptr; }

int* BoardObjectOpen::heroLv(int slot) { return slot >= 1 && slot <= 5 ? &(this->*kHeroLvFields[slot - 1]) : nullptr; }
