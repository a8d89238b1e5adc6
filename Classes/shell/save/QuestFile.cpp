/*
 * Keeps the open character's quest progress in a copy of the quest template through ProgressFile.
 * A read takes the full record, while a write sets just the two flags, so the rest of each quest
 * stays as the copy has it.
 */
#include "shell/save/QuestFile.h"

#include "shell/save/ProgressFile.h"

const SavedFile QuestFile::kFile = {
    "quest", true, "belqorin5quest.xml", 0, true, ReadAt::CharacterStart, &QuestFile::read, &QuestFile::write,
};

const RecordTable<ArchiObjectOpen>& QuestFile::fields() {
    using T = RecordTable<ArchiObjectOpen>;
#define I(n) T::integer(#n, &ArchiObjectOpen::n)
#define A(n) T::integer(#n, &ArchiObjectOpen::n, sat::kAmount)
#define L(n) T::integer(#n, &ArchiObjectOpen::n, sat::kLevel)
    // "id" has to be in this table, since the dictionary is keyed by the value read from it.
    static const T table{
        I(id), T::text("name", &ArchiObjectOpen::name, ArchiObjectOpen::kNameBytes, "nameen"), L(star),
        T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget),
        I(it1), I(it2), L(itlv1), L(itlv2), A(itc1), A(itc2),
    };
#undef I
#undef A
#undef L
    return table;
}

const RecordTable<ArchiObjectOpen>& QuestFile::owned() {
    using T = RecordTable<ArchiObjectOpen>;
    // Adding a field here would make each save overwrite that attribute with the model's value.
    static const T table{T::flag("isok", &ArchiObjectOpen::isok), T::flag("isget", &ArchiObjectOpen::isget)};
    return table;
}

bool QuestFile::read(SaveStore& store, PlayerClass& player) {
    return ProgressFile<ArchiObjectOpen>::read(store, player, kFile, &PlayerClass::quests, fields());
}

bool QuestFile::write(SaveStore& store, const PlayerClass& player) {
    return ProgressFile<ArchiObjectOpen>::write(store, player, kFile, &PlayerClass::quests, owned());
}
