/*
 * Gives access by number to the arena entrant's numbered members, and builds its field tables from
 * the same arrays. Each array of member pointers is paired by index with an array of names or, for
 * heroes, of both ids and levels. Rounds count from 1 to kRounds and hero slots from 1 to 5, and a
 * number outside its range gives a null pointer that callers must check for.
 */
#include "shell/BoardObjectOpen.h"

#include <vector>

namespace {

using B = BoardObjectOpen;
using Member = int B::*;

// The order is the round order: index 0 holds the opponent of round 1. These point to members, not
// data, so they need an object to be applied to.
const Member kOpponents[B::kRounds] = {
    &B::atk1,  &B::atk2,  &B::atk3,  &B::atk4,  &B::atk5,  &B::atk6,  &B::atk7,  &B::atk8,
    &B::atk9,  &B::atk10, &B::atk11, &B::atk12, &B::atk13, &B::atk14, &B::atk15, &B::atk16,
    &B::atk17, &B::atk18, &B::atk19, &B::atk20, &B::atk21, &B::atk22, &B::atk23,
};
const Member kScores[B::kRounds] = {
    &B::atkscore1,  &B::atkscore2,  &B::atkscore3,  &B::atkscore4,  &B::atkscore5,  &B::atkscore6,
    &B::atkscore7,  &B::atkscore8,  &B::atkscore9,  &B::atkscore10, &B::atkscore11, &B::atkscore12,
    &B::atkscore13, &B::atkscore14, &B::atkscore15, &B::atkscore16, &B::atkscore17, &B::atkscore18,
    &B::atkscore19, &B::atkscore20, &B::atkscore21, &B::atkscore22, &B::atkscore23,
};
const Member kHeroIds[5] = {&B::heroid1_1, &B::heroid1_2, &B::heroid1_3, &B::heroid1_4, &B::heroid1_5};
const Member kHeroLvs[5] = {&B::herolv1_1, &B::herolv1_2, &B::herolv1_3, &B::herolv1_4, &B::herolv1_5};

const char* const kOpponentNames[B::kRounds] = {
    "atk1",  "atk2",  "atk3",  "atk4",  "atk5",  "atk6",  "atk7",  "atk8",  "atk9",  "atk10", "atk11", "atk12",
    "atk13", "atk14", "atk15", "atk16", "atk17", "atk18", "atk19", "atk20", "atk21", "atk22", "atk23",
};
const char* const kScoreNames[B::kRounds] = {
    "atkscore1",  "atkscore2",  "atkscore3",  "atkscore4",  "atkscore5",  "atkscore6",  "atkscore7",  "atkscore8",
    "atkscore9",  "atkscore10", "atkscore11", "atkscore12", "atkscore13", "atkscore14", "atkscore15", "atkscore16",
    "atkscore17", "atkscore18", "atkscore19", "atkscore20", "atkscore21", "atkscore22", "atkscore23",
};
const char* const kHeroIdNames[5] = {"heroid1_1", "heroid1_2", "heroid1_3", "heroid1_4", "heroid1_5"};
const char* const kHeroLvNames[5] = {"herolv1_1", "herolv1_2", "herolv1_3", "herolv1_4", "herolv1_5"};

// Both tables come from here and differ only in the leading id field. Names and member pointers
// are matched by index alone, so an entry out of step would tie a name to the wrong member and
// still compile.
RecordTable<B> makeTable(bool withId) {
    using T = RecordTable<B>;
    std::vector<T::Field> f;
    if (withId) f.push_back(T::integer("id", &B::id));
    f.push_back(T::integer("idname1", &B::idname1));
    f.push_back(T::integer("idlv1", &B::idlv1, sat::kLevel));
    f.push_back(T::time("timeup", &B::timeup));
    f.push_back(T::flag("isatk", &B::isatk));
    for (int k = 0; k < 5; ++k) f.push_back(T::integer(kHeroIdNames[k], kHeroIds[k]));
    for (int k = 0; k < 5; ++k) f.push_back(T::integer(kHeroLvNames[k], kHeroLvs[k], sat::kLevel));
    for (int k = 0; k < B::kRounds; ++k) f.push_back(T::integer(kOpponentNames[k], kOpponents[k]));
    for (int k = 0; k < B::kRounds; ++k) f.push_back(T::integer(kScoreNames[k], kScores[k], sat::kScore));
    return T(std::move(f));
}

}  // namespace

// The pointer leads into this record, so writing through it changes the entrant, and it must not
// outlive the record. Round 1 takes index 0, atk1; round 23 takes index 22, atk23; round 0 gives
// null.
int* BoardObjectOpen::roundOpponent(int round) {
    return round >= 1 && round <= kRounds ? &(this->*kOpponents[round - 1]) : nullptr;
}

int* BoardObjectOpen::roundScore(int round) {
    return round >= 1 && round <= kRounds ? &(this->*kScores[round - 1]) : nullptr;
}

int* BoardObjectOpen::heroId(int slot) { return slot >= 1 && slot <= 5 ? &(this->*kHeroIds[slot - 1]) : nullptr; }

int* BoardObjectOpen::heroLv(int slot) { return slot >= 1 && slot <= 5 ? &(this->*kHeroLvs[slot - 1]) : nullptr; }

const RecordTable<BoardObjectOpen>& BoardObjectOpen::readFields() {
    static const RecordTable<B> table = makeTable(true);
    return table;
}

const RecordTable<BoardObjectOpen>& BoardObjectOpen::backFields() {
    static const RecordTable<B> table = makeTable(false);
    return table;
}
