#pragma once
// The code the look-alike kinds share (the quest, house and arena files):
// a character's copy of a template, read into a dictionary of the model by
// "id" and written in place, each record matched by its "id" getting the
// attributes the kind owns. The dictionary is filled at its first use, from
// the document as it was read. The copy is the store's live document of the
// file, so a save changes it and commits it, with no copy of its own.
// Records the dictionary lacks and attributes the kind does not own stay
// as they are. Stateless functions over the kind's row and field tables.

#include "shell/model/IdMap.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/RecordTable.h"
#include "shell/save/SaveStore.h"

template <class R>
class ProgressFile {
public:
    // Where the model keeps the kind's records.
    using Dictionary = IdMap<R> PlayerClass::*;
    // Changes a fresh copy of the template before it is written.
    using Adjust = void (*)(pugi::xml_document&);

    // Reads the open character's copy (made from the template when missing)
    // into the dictionary, texts in the player's language. False when the
    // file was damaged or could not be made.
    static bool read(SaveStore& store, PlayerClass& player, const SavedFile& file, Dictionary dictionary,
                     const RecordTable<R>& fields, Adjust adjust = nullptr) {
        const CharObject* c = store.openSlot(player, file.name);
        if (!c) return false;
        const size_t damagedBefore = store.keptAside().size();
        const std::string path = store.pathOf(file, c->id);
        store.forget(path);  // a start reads what the disk holds
        if (!store.openCopy(path, file.templateName, adjust)) return false;
        // The records are read from the live document at the dictionary's
        // first use, not at the start (the document is whole and of the
        // record form by now, so reading them cannot fail).
        std::shared_ptr<const pugi::xml_document> doc = store.sharedDocument(path);
        if (doc) {
            const RecordTable<R>* table = &fields;
            (player.*dictionary).defer([doc, table, language = player.languge](IdMap<R>& into) {
                for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a")) {
                    auto rec = std::make_shared<R>();
                    table->read(a, *rec, language);
                    const int id = rec->id;
                    into.insert(id, std::move(rec));
                }
            });
        }
        return store.keptAside().size() == damagedBefore;
    }

    // Writes the owned attributes of every record of the dictionary into the
    // open character's copy, by "id". False when nothing could be written.
    static bool write(SaveStore& store, const PlayerClass& player, const SavedFile& file, Dictionary dictionary,
                      const RecordTable<R>& owned, Adjust adjust = nullptr) {
        const CharObject* c = store.openSlot(player, file.name);
        if (!c) return store.failInStep();
        const std::string path = store.pathOf(file, c->id);
        pugi::xml_document* doc = store.openCopy(path, file.templateName, adjust);
        if (!doc) return store.failInStep();
        const IdMap<R>& from = player.*dictionary;
        // A read still deferred takes the records from this document: it
        // runs to its end before the document changes.
        (void)from.size();
        for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a")) {
            if (const R* rec = from.find(a.attribute("id").as_int(0))) owned.update(a, *rec);
        }
        return store.commit(path, *doc);
    }
};
