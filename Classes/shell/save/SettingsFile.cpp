/*
 * Moves the player's settings between the model and their file, with one field table serving both
 * directions. Reading loads the file, falls back to the template when it is missing or has no
 * usable record, and fills the player from whichever document resulted. Writing updates the
 * store's document in place and commits it.
 */
#include "shell/save/SettingsFile.h"

#include "base/Log.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStore.h"

const SavedFile SettingsFile::kFile = {
    "cf", false, "belqorin5cf.xml", SaveRequest::kSettings, false, ReadAt::Launch, &SettingsFile::read,
    &SettingsFile::write,
};

const RecordTable<PlayerClass>& SettingsFile::fields() {
    using T = RecordTable<PlayerClass>;
    static const T table{
        T::flag("auto", &PlayerClass::autoBattle), T::flag("sound", &PlayerClass::sound),
        T::flag("soundeff", &PlayerClass::soundeff), T::flagInt("languge", &PlayerClass::languge),
        T::flag("noads", &PlayerClass::adsRemoved),
    };
    return table;
}

bool SettingsFile::read(SaveStore& store, PlayerClass& player) {
    const std::string path = store.pathOf(kFile);
    store.forget(path);
    // Compared again at each return: if the count has grown, this read put a damaged file aside
    // and the result is false. A file that was merely missing leaves the count alone, so that read
    // succeeds.
    const size_t damagedBefore = store.keptAside().size();
    pugi::xml_document doc;
    SaveFile::LoadResult r = store.load(path, doc);
    if (r.status == SaveFile::Status::Ok && !doc.child("at").child("a")) {
        // Without a record the settings could never be stored again.
        r.status = SaveFile::Status::Corrupt;
        r.asidePath = store.keepAsideDamaged(path, "it holds no settings record");
    }
    // The document the store keeps: the file, or the template copy made in its place.
    bool keep = true;
    if (r.status != SaveFile::Status::Ok) {
        std::optional<std::string> bytes = store.readTemplate(kFile.templateName, doc);
        if (!bytes) {
            ENG_LOGE("settings template %s cannot be read; default settings used", kFile.templateName);
            return store.keptAside().size() == damagedBefore;
        }
        // An empty aside path on a damaged file means it still lies in its place. The template
        // then only supplies values for this run and is neither committed nor kept, so the old
        // bytes are not overwritten.
        keep = r.status == SaveFile::Status::Missing || !r.asidePath.empty();
        if (keep) store.commit(path, std::move(*bytes));
    }
    // After the move doc no longer holds the records, so they must be read through the reference
    // the store returns.
    const pugi::xml_document& settings = keep ? store.keepDocument(path, std::move(doc)) : doc;
    // Every record is read; the last one counts.
    for (pugi::xml_node a = settings.child("at").child("a"); a; a = a.next_sibling("a")) fields().read(a, player);
    return store.keptAside().size() == damagedBefore;
}

bool SettingsFile::write(SaveStore& store, const PlayerClass& player) {
    const std::string path = store.pathOf(kFile);
    bool found = true;
    pugi::xml_document* doc = store.documentToWrite(path, &found);
    if (!doc) return store.failInStep();
    if (!found) {
        std::optional<std::string> bytes = store.readTemplate(kFile.templateName, *doc);
        if (bytes) {
            store.commit(path, std::move(*bytes));
        } else {
            // Without a template the settings still get one record to live in.
            ENG_LOGW("settings template %s cannot be read; writing a bare settings file", kFile.templateName);
            doc->append_child("at").append_child("a");
        }
    }
    // Reading lets the last record win, so each one is updated. With two records, changing only
    // the first would bring the second's old values back at the next launch.
    for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a")) fields().update(a, player);
    return store.commit(path, *doc);
}
