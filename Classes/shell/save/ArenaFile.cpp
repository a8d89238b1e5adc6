/*
 * Ties the open character's arena entrants to their file and leaves opening, matching and
 * committing to ProgressFile. Both field tables come from makeTable, which builds numbered
 * attribute names such as "atk1" at run time and keeps them alive for the tables. Reading goes
 * through the table with "id", writing through the one without it.
 */
#include "shell/save/ArenaFile.h"

#include <string>
#include <vector>

#include "shell/save/ProgressFile.h"
#include "shell/codes/SaveRequest.h"

const SavedFile ArenaFile::kFile = {
    "board", true, "belqorin5board.xml", SaveRequest::kArena, true, ReadAt::CharacterStart, &ArenaFile::read,
    &ArenaFile::write,
};

namespace {

using B = BoardObjectOpen;
using T = RecordTable<B>;

// "<stem><n>" for n = 1..count, kept for the run (the tables point into them).
const std::vector<std::string>& numbered(const char* stem, int count, std::vector<std::string>& names) {
    for (int n = 1; n <= count; ++n) names.push_back(stem + std::to_string(n));
    return names;
}

T makeTable(bool withId) {
    static std::vector<std::string> opponents, scores, heroIds, heroLvs;
    // makeTable runs once per table, but this static fills the four name lists at the first call
    // only. Filling them again would append, could move the strings and would leave the first
    // table's pointers dangling.
    static const bool named = (numbered("atk", B::kRounds, opponents), numbered("atkscore", B::kRounds, scores),
                               numbered("heroid1_", B::kSlots, heroIds), numbered("herolv1_", B::kSlots, heroLvs), true);
    (void)named;
    std::vector<T::Field> f;
    // A read needs "id" as the dictionary key; a write finds the record by it and must leave it
    // alone.
    if (withId) f.push_back(T::integer("id", &B::id));
    f.push_back(T::integer("idname1", &B::idname1));
    f.push_back(T::integer("idlv1", &B::idlv1, sat::kLevel));
    f.push_back(T::time("timeup", &B::timeup));
    f.push_back(T::flag("isatk", &B::isatk));
    for (int k = 0; k < B::kSlots; ++k) f.push_back(T::integer(heroIds[k].c_str(), B::kHeroIdFields[k]));
    for (int k = 0; k < B::kSlots; ++k) f.push_back(T::integer(heroLvs[k].c_str(), B::kHeroLvFields[k], sat::kLevel));
    // Names count from 1 and the field arrays from 0, so "atk1" goes with kOpponentFields[0].
    for (int k = 0; k < B::kRounds; ++k) f.push_back(T::integer(opponents[k].c_str(), B::kOpponentFields[k]));
    for (int k = 0; k < B::kRounds; ++k) f.push_back(T::integer(scores[k].c_str(), B::kScoreFields[k], sat::kScore));
    return T(std::move(f));
}

}  // namespace

const RecordTable<BoardObjectOpen>& ArenaFile::fields() {
    static const T table = makeTable(true);
    return table;
}

const RecordTable<BoardObjectOpen>& ArenaFile::owned() {
    static const T table = makeTable(false);
    return table;
}

bool ArenaFile::read(SaveStore& store, PlayerClass& player) {
    return ProgressFile<BoardObjectOpen>::read(store, player, kFile, &PlayerClass::entrants, fields());
}

bool ArenaFile::write(SaveStore& store, const PlayerClass& player) {
    return ProgressFile<BoardObjectOpen>::write(store, player, kFile, &PlayerClass::entrants, owned());
}
