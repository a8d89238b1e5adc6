/*
 * Keeps the player's progress in XML files, some shared and some per save slot. Readers go through
 * load, which waits for pending writes, parses the file and remembers the document. Writers that
 * update records in place start from the remembered document, change it from the model and pass it
 * to commit. Outside a step commit hands the bytes to the writer at once; between beginStep and
 * endStep it collects them, so that the files of a step go out as one batch or not at all. Damaged
 * files are moved aside and listed in keptAside_.
 */
#include "shell/SaveStore.h"

#include <algorithm>
#include <climits>

#include "base/FileBatch.h"
#include "base/Log.h"
#include "shell/LoadClass.h"
#include "shell/SavedFiles.h"

namespace {

// The first-run values a fresh data file gives every record, written as
// integers and only where the template has the attribute.
void applyFirstRunValues(pugi::xml_document& doc) {
    static const struct {
        const char* attr;
        int value;
    } kValues[] = {
        {"lc", 100},         {"money", 200},     {"gold", 10000},    {"mayman", 100},    {"isnap1", 1},
        {"isnap2", 1},       {"isnap3", 1},      {"isnap4", 1},      {"isnap5", 1},      {"isnap6", 1},
        {"isnappc1", 1},     {"isnappc2", 1},    {"isnappc3", 1},    {"isnappc4", 1},    {"isnappc5", 1},
        {"isnappc6", 1},     {"isinvitefirst", 1}, {"issharefirst", 1},
    };
    // pugixml lets calls pass through missing nodes, so a document without "at" simply gives no
    // passes. The other loops over records rely on this too.
    for (pugi::xml_node a : doc.child("at").children("a")) {
        for (const auto& v : kValues) {
            if (pugi::xml_attribute attr = a.attribute(v.attr)) attr.set_value(v.value);
        }
        // The first hero takes the number of its record: the record with id 3 gets hero1 = 3. A
        // record without the attribute is left without it.
        if (pugi::xml_attribute hero1 = a.attribute("hero1")) hero1.set_value(a.attribute("id").as_int(0));
    }
}

// Looks for a first "a" under "at", so a file with a bare "at" parses well and still counts as
// holding nothing.
bool holdsRecords(const pugi::xml_document& doc) { return static_cast<bool>(doc.child("at").child("a")); }

using S = SaveStore;
using P = PlayerClass;

// A reader that makes what it lacks and keeps a damaged file aside: false when it had to.
template <void (SaveStore::*Read)(PlayerClass&)>
bool readKeepingAside(S& s, P& p) {
    // The wrapped reader returns nothing, so damage is recognised by keptAside_ having grown
    // during the call.
    const size_t before = s.keptAside().size();
    (s.*Read)(p);
    return s.keptAside().size() == before;
}

// Each kind of the saved-file table bound to the store's reader and writer
// for it. Read: the open character's (or the shared) file into the model,
// false when it was damaged or could not be made; null when it is read
// elsewhere. Write: the file from the model, false when nothing could be
// written; null when the game never writes it whole.
struct Binding {
    SaveKind kind;
    bool (*read)(S& store, P& player);
    bool (*write)(S& store, const P& player);
};

// Worlds are read here but have no writer. The ranking has neither, because loadRankDocument and
// saveRank handle it with a document or list of their own instead of the player model.
const Binding kBindings[] = {
    {SaveKind::Characters, readKeepingAside<&S::readSlots>, [](S& s, const P& p) { return s.saveData(p.slots); }},
    {SaveKind::Heroes, [](S& s, P& p) { return s.readHeroes(p); }, [](S& s, const P& p) { return s.saveHeroOpen(p); }},
    {SaveKind::Items, [](S& s, P& p) { return s.readItems(p); }, [](S& s, const P& p) { return s.saveItemOpen(p); }},
    {SaveKind::Houses, [](S& s, P& p) { return s.readHouses(p); }, [](S& s, const P& p) { return s.saveHouseOpen(p); }},
    {SaveKind::Quests, [](S& s, P& p) { return s.readQuests(p); }, [](S& s, const P& p) { return s.saveArchiOpen(p); }},
    {SaveKind::Arena, [](S& s, P& p) { return s.readArena(p); }, [](S& s, const P& p) { return s.saveBoardOpen(p); }},
    {SaveKind::WarBag, readKeepingAside<&S::loadItemIn>, [](S& s, const P& p) { return s.saveItemIn(p); }},
    {SaveKind::Settings, readKeepingAside<&S::readSettings>, [](S& s, const P& p) { return s.saveConfig(p); }},
    {SaveKind::Worlds, [](S& s, P& p) { return s.readWorlds(p); }, nullptr},
    {SaveKind::Ranking, nullptr, nullptr},
};

// Searches by kind instead of indexing, so the rows may stand in any order.
const Binding& bindingOf(SaveKind kind) {
    for (const Binding& b : kBindings)
        if (b.kind == kind) return b;
    static const Binding kNone{SaveKind::Ranking, nullptr, nullptr};  // every kind has a row
    return kNone;
}

}  // namespace

// In background mode a write can fail after commit has already returned true. The hook therefore
// counts such failures in backgroundFailures_; without the thread, the result of submit tells the
// caller directly and no hook is set.
SaveStore::SaveStore(eng::FileSystem& fs, Writing writing)
    : fs_(fs),
      writer_(std::make_unique<eng::WriteQueue>(fs, fs.writablePath(), kJournalName, writing == Writing::Background)) {
    // Told on the writer thread; the root layer asks each frame.
    if (writing == Writing::Background)
        writer_->setFailureHook(
            [this](const std::vector<std::string>&, const eng::WriteResult&) { ++backgroundFailures_; });
}

SaveStore::~SaveStore() {
    if (stepDepth_ > 0) {
        ENG_LOGE("save store: a step was still open at the end; its files are written now");
        // Depth 1 makes the next endStep the outermost one, however deep the nesting was. From
        // depth 3 it would otherwise just fall to 2 and hand nothing to the writer.
        stepDepth_ = 1;
        endStep();
    }
    // The writer goes while the counter that its failure hook changes still exists.
    writer_.reset();  // flushes: every save handed in is on disk before the store goes
}

std::string SaveStore::fileName(const std::string& kind) { return SavedFiles::sharedName(kind); }

std::string SaveStore::characterFileName(const std::string& kind, int id) {
    return SavedFiles::characterName(kind, id);
}

// Reads from disk even when a document is remembered, and replaces the remembered one on success.
// Writers that want the newest content use loadForWrite instead.
SaveFile::LoadResult SaveStore::load(const std::string& path, pugi::xml_document& doc) {
    // A write of this file may still be on its way to the disk.
    waitForWriter(path);
    SaveFile::LoadResult r = SaveFile::load(fs_, path, doc);
    if (r.status == SaveFile::Status::Corrupt) {
        // Lists the new name, or the original path if the move failed, so the list grows by one
        // for each damaged load. Readers compare its size before and after to learn whether a file
        // was damaged.
        keptAside_.push_back(r.asidePath.empty() ? path : r.asidePath);
        forget(path);
    }
    if (r.status == SaveFile::Status::Ok) remember(path, doc);
    return r;
}

// Prefers the remembered document because it already contains saves that are still held in an open
// step. Those have not reached the writer, so waiting for it and reading the disk would miss them.
SaveFile::LoadResult SaveStore::loadForWrite(const std::string& path, pugi::xml_document& doc) {
    if (recalled(path, doc)) {
        SaveFile::LoadResult r;
        r.status = SaveFile::Status::Ok;
        return r;
    }
    return load(path, doc);
}

// Gives the caller a deep copy. Edits to it stay private until commit or remember stores them for
// the next save.
bool SaveStore::recalled(const std::string& path, pugi::xml_document& doc) const {
    auto it = docs_.find(path);
    if (it == docs_.end()) return false;
    doc.reset(it->second);
    return true;
}

void SaveStore::remember(const std::string& path, const pugi::xml_document& doc) { docs_[path].reset(doc); }

// Remembers the document before the write is attempted, so the next save of this file builds on
// the newest content whatever the result of this one.
bool SaveStore::commit(const std::string& path, const pugi::xml_document& doc) {
    remember(path, doc);
    return commit(path, SaveFile::serialise(doc));
}

// This overload leaves the remembered document alone. A caller that passes raw template bytes must
// call remember itself or commit the parsed document afterwards.
bool SaveStore::commit(const std::string& path, std::string bytes) {
    // Every byte the save store writes passes here.
    const std::string& dir = fs_.writablePath();
    // The path must begin with the save folder and go on beyond it, because the rest becomes the
    // name given to the writer: with the folder /save/, the path /save/a.xml becomes a.xml. A
    // refusal also fails the open step.
    if (path.size() <= dir.size() || path.compare(0, dir.size(), dir) != 0) {
        ENG_LOGE("save store: %s lies outside the save folder; not written", path.c_str());
        return failInStep();
    }
    std::string name = path.substr(dir.size());
    // Inside a step, true means just that the bytes are held; whether they can be written is known
    // at the outermost endStep.
    if (stepDepth_ > 0) {
        // A file saved twice in one step keeps its later bytes.
        for (eng::FileBatch::File& f : stepFiles_) {
            if (f.name == name) {
                f.bytes = std::move(bytes);
                return true;
            }
        }
        stepFiles_.push_back({std::move(name), std::move(bytes)});
        return true;
    }
    std::vector<eng::FileBatch::File> one;
    // The name is copied, not moved, because the error message below still needs it.
    one.push_back({name, std::move(bytes)});
    if (writer_->submit(std::move(one))) return true;
    ENG_LOGE("could not save %s; the previous file is unchanged", name.c_str());
    return false;
}

// Steps may nest. The outermost begin clears the failure mark and the held files, while an inner
// one just raises the depth, so its files join those of the outer step.
void SaveStore::beginStep() {
    if (stepDepth_++ == 0) {
        stepFailed_ = false;
        stepFiles_.clear();
    }
}

// Returns false in every case, so a writer can end with "return failInStep()". Outside a step
// there is no batch to spoil and the result alone reports the failure.
bool SaveStore::failInStep() {
    if (stepDepth_ > 0) stepFailed_ = true;
    return false;
}

bool SaveStore::endStep() {
    if (stepDepth_ == 0) {
        ENG_LOGE("save store: a step was ended that was never begun");
        return false;
    }
    // An inner end hands nothing to the writer. It reports whether anything in the whole step has
    // failed so far, including saves made before the inner step began.
    if (--stepDepth_ > 0) return !stepFailed_;
    std::vector<eng::FileBatch::File> files = std::move(stepFiles_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly before another
    // step can use it.
    stepFiles_.clear();
    if (stepFailed_) {
        // All or nothing: the files already prepared are dropped with the
        // one that failed; the model keeps everything for the next save.
        ENG_LOGE("save store: a save of a step of %zu files failed; none of them is written", files.size() + 1);
        return false;
    }
    // Counted now because the next line moves the list away and the error message needs the
    // number.
    const size_t count = files.size();
    if (writer_->submit(std::move(files))) return true;
    ENG_LOGE("could not save a step of %zu files; none of them changed", count);
    return false;
}

void SaveStore::flush() { writer_->flush(); }

// Returns at once if the writer holds nothing for this file. Otherwise it waits for the whole
// queue, as flush does not single out one file; a path outside the save folder also takes that
// way.
void SaveStore::waitForWriter(const std::string& path) {
    const std::string& dir = fs_.writablePath();
    if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
        !writer_->holds(path.substr(dir.size())))
        return;
    writer_->flush();
}

// Both tables must agree: the file has to be marked as written whole and the kind has to have a
// writer. A refused or failed save marks an open step as failed, which keeps all its other files
// from being written too.
bool SaveStore::save(SaveKind kind, const PlayerClass& player) {
    const SavedFile& file = SavedFiles::of(kind);
    const Binding& binding = bindingOf(kind);
    if (!file.writtenWhole || !binding.write) {
        ENG_LOGW("save store: the %s file is not written whole; nothing saved", file.name);
        return failInStep();
    }
    const bool ok = binding.write(*this, player);
    if (!ok) failInStep();
    return ok;
}

bool SaveStore::saveOnClose(const PlayerClass& player) {
    // Taken before anything is queued here. An earlier save that is still waiting and fails during
    // the flush below therefore counts against the close as well.
    const uint64_t failedBefore = writer_->failed();
    Step step(*this);
    // The single results need no check: a failed save marks the step, and step.end() then returns
    // false.
    for (const SavedFile& file : SavedFiles::all())
        if (file.savedOnClose) save(file.kind, player);
    if (!step.end()) return false;
    // Without a writer thread step.end() has already given the final result, so there is nothing
    // to wait for.
    if (!writer_->threaded()) return true;
    // After this nothing else writes the character's files: wait for the
    // writer, so a failure still keeps the player where the model is.
    writer_->flush();
    return writer_->failed() == failedBefore;
}

// For files that parse but whose content cannot be used. The writer must finish first, or a queued
// write could put a file back at path after the rename. An empty result means the file could not
// be moved, and callers must then not write over it.
std::string SaveStore::keepAsideDamaged(const std::string& path, const char* why) {
    waitForWriter(path);
    forget(path);
    std::string aside = SaveFile::keepAside(fs_, path);
    keptAside_.push_back(aside.empty() ? path : aside);
    ENG_LOGE("save file %s is damaged: %s; kept aside as %s", path.c_str(), why, aside.c_str());
    return aside;
}

bool SaveStore::saveEmpty(const std::string& path) {
    pugi::xml_document empty;
    SaveFile::makeEmpty(empty);
    // Committing the document, not just its text, also remembers it, so the next save can start
    // without reading the disk.
    return commit(path, empty);
}

// The id has to be a slot number because it selects the file that will be written; a wrong one
// would create or overwrite the wrong file. The returned pointer belongs to player and is valid
// while that character stays open. The text in what just names the file in the log.
const CharObject* SaveStore::activeCharacter(const PlayerClass& player, const char* what) const {
    const CharObject* c = player.character.get();
    if (!c) {
        ENG_LOGW("%s: no character is open; nothing written", what);
        return nullptr;
    }
    if (c->id < 1 || c->id > kSlotCount) {
        ENG_LOGE("%s: the open character has id %d, not a slot number; nothing written", what, c->id);
        return nullptr;
    }
    return c;
}

// ---- start-up ---------------------------------------------------------------

void SaveStore::iniPlayer(PlayerClass& player) {
    // Queued writes must be finished before recover works on the same journal, and both must be
    // done before the first file is read, or the model could be filled from a half-finished step.
    writer_->flush();
    // A step a kill cut short is finished (its journal is whole) or left
    // undone before its temporary files are swept with the other stale ones.
    eng::FileBatch::recover(fs_, fs_.writablePath(), kJournalName);
    fs_.removeStaleTemporaries(kNamePrefix);
    readSettings(player);
    readSlots(player);
    LoadClass loader(fs_);
    loader.setPlayer(nullptr, &player);
}

void SaveStore::readSettings(PlayerClass& player) {
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Settings));
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Ok && !holdsRecords(doc)) {
        // Without a record the settings could never be stored again.
        r.status = SaveFile::Status::Corrupt;
        r.asidePath = keepAsideDamaged(path, "it holds no settings record");
    }
    if (r.status != SaveFile::Status::Ok) {
        std::optional<std::string> bytes = fs_.readAsset(kSettingsTemplate);
        if (!bytes || !SaveFile::parse(*bytes, doc)) {
            ENG_LOGE("settings template %s cannot be read; default settings used", kSettingsTemplate);
            // Returning here leaves the player's settings members with the values they had before
            // the call.
            return;
        }
        // A damaged file that could not be moved aside is not overwritten; the template then
        // supplies the values for this run without being saved.
        if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) {
            commit(path, *bytes);
            remember(path, doc);
        }
    }
    // Each pass sets the same members, so with several records the last one decides.
    for (pugi::xml_node a : doc.child("at").children("a")) {
        player.autoBattle = a.attribute("auto").as_bool(false);
        player.sound = a.attribute("sound").as_bool(false);
        player.soundeff = a.attribute("soundeff").as_bool(false);
        // as_bool goes by the first character: "1" or "true" gives 1, while "0", "2" or a missing
        // attribute gives 0. Value 1 later selects the Vietnamese texts.
        player.languge = a.attribute("languge").as_bool(false) ? 1 : 0;
        player.adsRemoved = a.attribute("noads").as_bool(false);
    }
}

void SaveStore::readSlots(PlayerClass& player) {
    // The old slots must go first, since fillSlots skips a record whose id is already in the list.
    player.slots.clear();
    player.character.reset();
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Characters));
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Ok) {
        fillSlots(doc, player);
        if (!player.slots.empty()) {
            // This repair is for a file whose records could be used. A file rebuilt from the
            // template gets its played flags from keepPlayedCharacters instead.
            mendPlayedFlags(path, doc, player);
            return;
        }
        // Not one record names a slot (missing, negative, huge or non-numeric
        // ids): the game would have no character to start, so the file is
        // damaged like one that does not parse.
        r.status = SaveFile::Status::Corrupt;
        r.asidePath = keepAsideDamaged(path, "none of its records is a save slot 1 to 5");
    }
    std::optional<std::string> bytes = fs_.readAsset(kDataTemplate);
    if (!bytes || !SaveFile::parse(*bytes, doc)) {
        // Nothing is written, so the next start tries the template again.
        ENG_LOGE("data template %s cannot be read; no save slots", kDataTemplate);
        return;
    }
    applyFirstRunValues(doc);
    if (r.status == SaveFile::Status::Corrupt) keepPlayedCharacters(doc);
    // If the damaged file could not be moved, the rebuilt slots stay in memory and the file is
    // left as it is.
    if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) commit(path, doc);
    // Comes last so that the slots in memory receive the first-run values and played flags just
    // put into the document.
    fillSlots(doc, player);
}

void SaveStore::keepPlayedCharacters(pugi::xml_document& doc) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        if (id < 1 || id > kSlotCount) continue;
        // The mere existence of a hero or item file is enough here, even if it holds no records.
        // mendPlayedFlags uses the stricter holdsPlayedFiles, which wants at least one record.
        const bool played = fs_.exists(pathOf(SavedFiles::fileName(SaveKind::Heroes, id))) ||
                            fs_.exists(pathOf(SavedFiles::fileName(SaveKind::Items, id)));
        if (!played) continue;
        // Its record is new, but the character was played: opening it reads
        // its heroes and items instead of writing a first start over them.
        pugi::xml_attribute created = a.attribute("iscreate");
        (created ? created : a.append_attribute("iscreate")).set_value(true);
        keptCharacters_.push_back(id);
        ENG_LOGW("save slot %d was rebuilt; its hero and item files are kept", id);
    }
}

// Reads the bytes directly and not through load, because this is just a question. An unreadable or
// unparsable file counts as holding nothing and is neither moved aside nor listed as damaged. One
// file with records is enough for true.
bool SaveStore::holdsPlayedFiles(int id) {
    for (SaveKind kind : {SaveKind::Heroes, SaveKind::Items}) {
        const std::string path = pathOf(SavedFiles::fileName(kind, id));
        waitForWriter(path);
        std::optional<std::string> bytes = fs_.readWhole(path);
        pugi::xml_document doc;
        if (bytes && SaveFile::parse(*bytes, doc) && holdsRecords(doc)) return true;
    }
    return false;
}

void SaveStore::mendPlayedFlags(const std::string& path, pugi::xml_document& doc, PlayerClass& player) {
    std::vector<int> mended;
    // The disk is consulted just for slots whose record says they were not played, so a healthy
    // file with every flag set costs no extra reading.
    for (const auto& slot : player.slots)
        if (slot && !slot->iscreate && holdsPlayedFiles(slot->id)) mended.push_back(slot->id);
    if (mended.empty()) return;
    // Only a first start writes a character's hero and item files, and it
    // sets the flag in the same step: a record that says "never played"
    // beside files of records has a damaged flag. The character is kept
    // (no first start over its files); the file as it was goes aside.
    const bool aside = !keepAsideDamaged(path, "a played save slot's record says it was never played").empty();
    // The slot in memory is changed as well as the document. The character therefore plays on in
    // this run even when the corrected file cannot be written.
    for (int id : mended) {
        player.slotById(id)->iscreate = true;
        for (pugi::xml_node a : doc.child("at").children("a")) {
            // Every record with this id is corrected, including a duplicate that fillSlots
            // skipped.
            if (a.attribute("id").as_int(0) != id) continue;
            pugi::xml_attribute created = a.attribute("iscreate");
            (created ? created : a.append_attribute("iscreate")).set_value(true);
        }
        keptCharacters_.push_back(id);
        ENG_LOGW("save slot %d's played flag was unreadable; its hero and item files are kept and it plays on", id);
    }
    // Written over the old bytes only once they lie aside.
    if (aside) commit(path, doc);
}

void SaveStore::fillSlots(const pugi::xml_document& doc, PlayerClass& player) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        auto c = std::make_shared<CharObject>();
        // A missing attribute is read as 0, so a record without an id fails the range check below
        // and is skipped.
        CharObject::dataFields().read(a, *c);
        if (c->id < 1 || c->id > kSlotCount) {
            ENG_LOGW("data file record with id %d is not a save slot; skipped", c->id);
            continue;
        }
        if (player.slotById(c->id)) {
            ENG_LOGW("data file holds save slot %d twice; the later record is skipped", c->id);
            continue;
        }
        // Experience counts within a level, so it cannot be kept without one: lv 0 with exp 500
        // becomes lv 1 with exp 0.
        if (c->lv < 1) {
            c->lv = 1;
            c->exp = 0;
        }
        // Raises 0, which a missing attribute gives, and negative values to the first valid
        // number, 1.
        if (c->vuotaiid < 1) c->vuotaiid = 1;
        player.slots.push_back(std::move(c));
    }
    // Too few slots are merely logged. readSlots treats the file as damaged when the list is
    // empty.
    if (player.slots.size() != kSlotCount) ENG_LOGW("data file gave %zu save slots", player.slots.size());
}

// ---- settings and data files --------------------------------------------------

bool SaveStore::saveConfig(const PlayerClass& player) {
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Settings));
    pugi::xml_document doc;
    // Starts from the stored document, so attributes other than the five set below survive the
    // save.
    SaveFile::LoadResult r = loadForWrite(path, doc);
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("settings not saved: the damaged settings file could not be kept aside");
        return failInStep();
    }
    if (r.status != SaveFile::Status::Ok) {
        std::optional<std::string> bytes = fs_.readAsset(kSettingsTemplate);
        if (bytes && SaveFile::parse(*bytes, doc)) {
            // Puts the plain template in place first; the commit at the end replaces it with the
            // player's values. Within a step the later bytes simply take the place of these.
            commit(path, *bytes);
        } else {
            // Without a template the settings still get one record to live in.
            ENG_LOGW("settings template %s cannot be read; writing a bare settings file", kSettingsTemplate);
            doc.reset();
            doc.append_child("at").append_child("a");
        }
    }
    for (pugi::xml_node a : doc.child("at").children("a")) {
        // Appends the attribute when it is absent, because pugixml ignores set_value on a missing
        // attribute and the setting would be lost without a sign.
        auto set = [&a](const char* name) {
            pugi::xml_attribute attr = a.attribute(name);
            return attr ? attr : a.append_attribute(name);
        };
        set("auto").set_value(player.autoBattle);
        set("sound").set_value(player.sound);
        set("soundeff").set_value(player.soundeff);
        set("languge").set_value(player.languge == 1 ? 1 : 0);
        set("noads").set_value(player.adsRemoved);
    }
    return commit(path, doc);
}

bool SaveStore::saveData(const PlayerClass::List<CharObject>& slots) {
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Characters));
    pugi::xml_document doc;
    SaveFile::LoadResult r = loadForWrite(path, doc);
    // Corrupt with an empty asidePath means that the damaged file was not moved. Writing now would
    // destroy what may still be recovered from it, so the save is refused. The other writers
    // follow the same rule.
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("save slots not saved: the damaged data file could not be kept aside");
        return failInStep();
    }
    if (r.status != SaveFile::Status::Ok || !doc.child("at")) {
        // Rebuild from the template and the slots in memory rather than
        // leave a file that the next start would read as no slots at all.
        std::optional<std::string> bytes = fs_.readAsset(kDataTemplate);
        // Without a usable template the document starts empty, and the records then come from the
        // slots in memory alone.
        if (!bytes || !SaveFile::parse(*bytes, doc)) doc.reset();
        if (!doc.child("at")) doc.append_child("at");
        pugi::xml_node at = doc.child("at");
        for (const auto& s : slots) {
            if (!s || s->id < 1 || s->id > kSlotCount) continue;
            // A slot is appended just when the template has no record with its id. Slots already
            // present get their values from the update loop below, so none appears twice.
            if (!at.find_child_by_attribute("a", "id", std::to_string(s->id).c_str())) {
                CharObject::dataFields().append(at.append_child("a"), *s);
            }
        }
        ENG_LOGW("data file rebuilt from its template and the save slots in memory");
    }
    // The records of the file lead, not the list in memory. Updating them in place keeps their
    // order and any attribute that dataFields does not name.
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        if (id < 1 || id > kSlotCount) {
            ENG_LOGW("data file record with id %d is not a save slot; left as it is", id);
            continue;
        }
        auto it = std::find_if(slots.begin(), slots.end(), [id](const auto& s) { return s && s->id == id; });
        if (it == slots.end()) {
            ENG_LOGW("data file record %d has no save slot in memory; left as it is", id);
            continue;
        }
        CharObject::dataFields().update(a, **it);
    }
    return commit(path, doc);
}

// ---- character files ----------------------------------------------------------

bool SaveStore::prepareRewrite(const std::string& path, pugi::xml_document& doc) {
    // The content is not needed, just its state: a damaged file has to be moved aside before a new
    // one takes its place. A remembered document passes without touching the disk.
    SaveFile::LoadResult r = loadForWrite(path, doc);
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("%s not saved: the damaged file could not be kept aside", path.c_str());
        return false;
    }
    // A readable file is of the record form, one "at" that the rewrite
    // replaces whole: nothing of it is kept.
    doc.reset();
    return true;
}

bool SaveStore::saveHeroOpen(const PlayerClass& player) {
    const CharObject* c = activeCharacter(player, "hero file");
    if (!c) return failInStep();
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Heroes, c->id));
    pugi::xml_document doc;
    if (!prepareRewrite(path, doc)) return failInStep();
    // The "at" element is written even for a character without heroes. The file then parses and
    // reads back as an empty list.
    pugi::xml_node at = doc.append_child("at");
    for (const auto& h : player.heroes) {
        if (h) HeroObject::fileFields().append(at.append_child("a"), *h);
    }
    return commit(path, doc);
}

// With foldReserved the stored count includes the reserved units while the model stays unchanged:
// count 5 with reserved 2 is written as 7. The sum is made in 64 bits so that two large numbers
// cannot overflow. The store is saved this way, the war bag with its counts as they stand.
bool SaveStore::rewriteItems(const std::string& path, const PlayerClass::List<ItemObject>& items, bool foldReserved) {
    pugi::xml_document doc;
    if (!prepareRewrite(path, doc)) return failInStep();
    pugi::xml_node at = doc.append_child("at");
    for (const auto& it : items) {
        if (!it) continue;
        pugi::xml_node a = at.append_child("a");
        ItemObject::fileFields().append(a, *it);
        // Units lying in forge slots go back to the stack in the item file.
        if (foldReserved) a.attribute("count").set_value(static_cast<long long>(it->count) + it->reserved);
    }
    return commit(path, doc);
}

bool SaveStore::saveItemOpen(const PlayerClass& player) {
    const CharObject* c = activeCharacter(player, "item file");
    if (!c) return failInStep();
    return rewriteItems(pathOf(SavedFiles::fileName(SaveKind::Items, c->id)), player.store, true);
}

bool SaveStore::saveItemIn(const PlayerClass& player) {
    if (!player.warBagLoaded) return true;  // the file was never read: keep it as it is
    const CharObject* c = activeCharacter(player, "war-bag file");
    if (!c) return failInStep();
    return rewriteItems(pathOf(SavedFiles::fileName(SaveKind::WarBag, c->id)), player.warBag, false);
}

// Gives a caller records to work on. Ok means the stored file serves as it is, Made means doc now
// holds a copy of the template, and Failed means doc must not be used or saved. A file that parses
// but has no records is replaced when the template offers some.
SaveStore::Opened SaveStore::openFromTemplate(const std::string& path, const char* tmpl, bool houseCopy,
                                              pugi::xml_document& doc) {
    SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Ok && holdsRecords(doc)) return Opened::Ok;
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) return Opened::Failed;
    pugi::xml_document copy;
    std::optional<std::string> bytes = fs_.readAsset(tmpl);
    if (!bytes || !SaveFile::parse(*bytes, copy)) {
        // No empty copy: it would shadow the template for good.
        ENG_LOGE("template %s cannot be read; %s not made", tmpl, path.c_str());
        // A stored file that parses but is empty still serves when the template fails; a missing
        // or damaged one leaves nothing to work on.
        return r.status == SaveFile::Status::Ok ? Opened::Ok : Opened::Failed;
    }
    if (r.status == SaveFile::Status::Ok) {
        // The copy keeps the template's records for the character's whole
        // life: one without any lost them and would stay empty for good.
        if (!holdsRecords(copy)) return Opened::Ok;
        if (keepAsideDamaged(path, "it holds no records").empty()) {
            doc.reset();
            return Opened::Failed;
        }
    }
    doc = std::move(copy);
    // A house file differs from its template in one value: the record with id 1 starts at level 1.
    // The changed document must therefore be written out afresh, while other copies keep the
    // template's bytes exactly.
    if (houseCopy) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            if (a.attribute("id").as_int(0) != 1) continue;
            pugi::xml_attribute lv = a.attribute("lv");
            (lv ? lv : a.append_attribute("lv")).set_value(1);
        }
        commit(path, doc);
    } else {
        commit(path, *bytes);
        remember(path, doc);
    }
    return Opened::Made;
}

bool SaveStore::saveArchiOpen(const PlayerClass& player) {
    const CharObject* c = activeCharacter(player, "quest file");
    if (!c) return failInStep();
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Quests, c->id));
    pugi::xml_document doc;
    // The remembered document is tried first. Otherwise the file is opened or made from its
    // template, because the loop below can update records but not create them.
    if (!recalled(path, doc) && openFromTemplate(path, kQuestTemplate, false, doc) == Opened::Failed) return failInStep();
    for (pugi::xml_node a : doc.child("at").children("a")) {
        // Records are matched by id. One without a quest in the model keeps its stored values, and
        // a quest without a record is not added.
        if (const ArchiObjectOpen* q = player.quests.find(a.attribute("id").as_int(0))) {
            ArchiObjectOpen::backFields().update(a, *q);
        }
    }
    return commit(path, doc);
}

bool SaveStore::saveHouseOpen(const PlayerClass& player) {
    const CharObject* c = activeCharacter(player, "house file");
    if (!c) return failInStep();
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Houses, c->id));
    pugi::xml_document doc;
    // Asks for the house copy as readHouses does, so a file first made during a save also gets its
    // house 1 at level 1.
    if (!recalled(path, doc) && openFromTemplate(path, kHouseTemplate, true, doc) == Opened::Failed) return failInStep();
    for (pugi::xml_node a : doc.child("at").children("a")) {
        if (const HouseObjectOpen* h = player.houses.find(a.attribute("id").as_int(0))) {
            HouseObjectOpen::backFields().update(a, *h);
        }
    }
    return commit(path, doc);
}

bool SaveStore::saveBoardOpen(const PlayerClass& player) {
    const CharObject* c = activeCharacter(player, "arena file");
    if (!c) return failInStep();
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Arena, c->id));
    pugi::xml_document doc;
    if (!recalled(path, doc) && openFromTemplate(path, kBoardTemplate, false, doc) == Opened::Failed) return failInStep();
    for (pugi::xml_node a : doc.child("at").children("a")) {
        // An entrant that the model does not hold leaves its record unchanged.
        if (const BoardObjectOpen* b = player.entrants.find(a.attribute("id").as_int(0))) {
            BoardObjectOpen::backFields().update(a, *b);
        }
    }
    return commit(path, doc);
}

// Applies the same slot check as activeCharacter on behalf of the readers. A missing character and
// an id outside the slot range are reported alike.
const CharObject* SaveStore::openSlot(const PlayerClass& player) const {
    const CharObject* c = player.character.get();
    if (!c || c->id < 1 || c->id > kSlotCount) {
        ENG_LOGE("character files asked for without an open save slot");
        return nullptr;
    }
    return c;
}

bool SaveStore::readHeroes(PlayerClass& player) {
    const CharObject* c = openSlot(player);
    if (!c) return false;
    const size_t damagedBefore = keptAside_.size();
    const std::string heroPath = pathOf(SavedFiles::fileName(SaveKind::Heroes, c->id));
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(heroPath, doc);
    if (r.status == SaveFile::Status::Ok) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto h = std::make_shared<HeroObject>();
            HeroObject::fileFields().read(a, *h);
            // The list is not cleared here, so it must be empty before the call; reading twice
            // would double the heroes.
            player.heroes.push_back(std::move(h));
        }
    } else if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) {
        saveEmpty(heroPath);
    }
    // A missing file was simply made anew and still counts as success. The result is false when
    // the file was damaged, whether or not it could be moved aside.
    return keptAside_.size() == damagedBefore;
}

bool SaveStore::readItems(PlayerClass& player) {
    const CharObject* c = openSlot(player);
    if (!c) return false;
    const size_t damagedBefore = keptAside_.size();
    const std::string itemPath = pathOf(SavedFiles::fileName(SaveKind::Items, c->id));
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(itemPath, doc);
    if (r.status == SaveFile::Status::Ok) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto it = std::make_shared<ItemObject>();
            ItemObject::fileFields().read(a, *it);
            // The count already includes units that saveItemOpen folded back from forge slots. As
            // with heroes, items are added to whatever the list holds.
            player.store.push_back(std::move(it));
        }
    } else if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) {
        saveEmpty(itemPath);
    }
    return keptAside_.size() == damagedBefore;
}

bool SaveStore::readOwnedFiles(PlayerClass& player) {
    // Checked up front so that a missing slot is logged once and not by each of the two readers.
    if (!openSlot(player)) return false;
    // Both are read even when the first was damaged.
    const bool heroes = readHeroes(player);
    const bool items = readItems(player);
    return heroes && items;
}

// The common frame of the readers whose files come from a template. It opens or makes the file and
// then calls fill before returning, which is why the callers' lambdas may capture their locals by
// reference.
bool SaveStore::readFromTemplate(SaveKind kind, PlayerClass& player,
                                 const std::function<void(const pugi::xml_document&)>& fill) {
    const CharObject* c = openSlot(player);
    if (!c) return false;
    const SavedFile& file = SavedFiles::of(kind);
    const size_t damagedBefore = keptAside_.size();
    pugi::xml_document doc;
    const bool houseCopy = kind == SaveKind::Houses;
    if (openFromTemplate(pathOf(SavedFiles::fileName(kind, c->id)), file.templateName, houseCopy, doc) ==
        Opened::Failed)
        return false;
    // Runs for a fresh copy as well as for a stored file, so both fill the model in the same way.
    fill(doc);
    // False here comes with a filled model: the stored file was damaged and its replacement was
    // read.
    return keptAside_.size() == damagedBefore;
}

bool SaveStore::readQuests(PlayerClass& player) {
    const int lang = player.languge;
    return readFromTemplate(SaveKind::Quests, player, [&](const pugi::xml_document& doc) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto q = std::make_shared<ArchiObjectOpen>();
            // The text is chosen while reading: language 1 takes the Vietnamese attribute of a
            // bilingual field, any other value the English one.
            ArchiObjectOpen::readFields().read(a, *q, lang);
            // The id is the key by which saveArchiOpen later finds the quest for each record.
            player.quests.insert(q->id, q);
        }
    });
}

bool SaveStore::readHouses(PlayerClass& player) {
    const int lang = player.languge;
    return readFromTemplate(SaveKind::Houses, player, [&](const pugi::xml_document& doc) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto h = std::make_shared<HouseObjectOpen>();
            HouseObjectOpen::readFields().read(a, *h, lang);
            // Keyed by id for the same reason: saveHouseOpen looks the house up for each record it
            // updates.
            player.houses.insert(h->id, h);
        }
    });
}

bool SaveStore::readArena(PlayerClass& player) {
    return readFromTemplate(SaveKind::Arena, player, [&](const pugi::xml_document& doc) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto b = std::make_shared<BoardObjectOpen>();
            // No language is passed, so read uses its default, 1.
            BoardObjectOpen::readFields().read(a, *b);
            player.entrants.insert(b->id, b);
        }
    });
}

bool SaveStore::readWorlds(PlayerClass& player) {
    return readFromTemplate(SaveKind::Worlds, player, [&](const pugi::xml_document& doc) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            // Worlds go into a plain list in the order of the file and are built by
            // WorldObject::fromXml. Nothing is keyed by id, as no writer has to find them again.
            player.worlds.push_back(std::make_shared<WorldObject>(WorldObject::fromXml(a)));
        }
    });
}

bool SaveStore::readProgressFiles(PlayerClass& player) {
    if (!openSlot(player)) return false;
    // Every one is read even when an earlier one was damaged.
    bool all = true;
    // The reader is called without a null check. These four kinds have one in kBindings, and a
    // kind added to this list needs one too.
    for (SaveKind kind : {SaveKind::Quests, SaveKind::Houses, SaveKind::Arena, SaveKind::Worlds})
        if (!bindingOf(kind).read(*this, player)) all = false;
    return all;
}

void SaveStore::loadItemIn(PlayerClass& player) {
    // A second read would append the same items again, so the flag makes repeated calls harmless.
    // saveItemIn checks it as well, since an unread bag in memory says nothing about the file.
    if (player.warBagLoaded) return;
    const CharObject* c = player.character.get();
    if (!c || c->id < 1 || c->id > kSlotCount) {
        ENG_LOGE("war bag asked for without an open save slot");
        return;
    }
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::WarBag, c->id));
    pugi::xml_document doc;
    SaveFile::LoadResult r = load(path, doc);
    if (r.status == SaveFile::Status::Ok) {
        for (pugi::xml_node a : doc.child("at").children("a")) {
            auto it = std::make_shared<ItemObject>();
            ItemObject::fileFields().read(a, *it);
            player.warBag.push_back(std::move(it));
        }
    } else if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) {
        saveEmpty(path);
    }
    // Set after a missing or damaged file too: the bag is then empty and may be saved. A damaged
    // file that could not be moved is still protected, because prepareRewrite refuses to replace
    // it while it cannot be set aside.
    player.warBagLoaded = true;
}

// Sets aside the hero and item files of a slot that is about to start anew and returns how many
// were moved: 0, 1 or 2. A number outside the slot range gives 0 and touches nothing.
int SaveStore::keepAsideBeforeFirstStart(int slotId) {
    if (slotId < 1 || slotId > kSlotCount) return 0;
    int kept = 0;
    for (SaveKind kind : {SaveKind::Heroes, SaveKind::Items}) {
        const std::string path = pathOf(SavedFiles::fileName(kind, slotId));
        waitForWriter(path);
        std::optional<std::string> bytes = fs_.readWhole(path);
        // A directory or link in the file's place is moved out of the way
        // as a damaged file would be, or the first start could not write there.
        if (!bytes && fs_.entry(path) == eng::FileSystem::Entry::None) continue;
        // A file that does not parse is moved as well, because its content cannot be judged and
        // may still matter.
        pugi::xml_document doc;
        // An empty record list holds nothing to lose.
        if (bytes && SaveFile::parse(*bytes, doc) && !holdsRecords(doc)) continue;
        forget(path);
        const std::string aside = SaveFile::keepAside(fs_, path, ".replaced");
        if (aside.empty()) continue;
        ++kept;
        keptAside_.push_back(aside);
        ENG_LOGW("save slot %d starts anew over an existing %s; the old file is kept as %s", slotId, path.c_str(),
                 aside.c_str());
    }
    return kept;
}

// ---- ranking file -------------------------------------------------------------

void SaveStore::buildBlankRanking(pugi::xml_document& doc) {
    doc.reset();
    pugi::xml_node at = doc.append_child("at");
    // Every rank gets a row now, with ids from 1 to kRankRows, because saveRank updates existing
    // rows and does not add any.
    for (int id = 1; id <= kRankRows; ++id) {
        RankObject blank;
        blank.id = id;
        RankObject::fileFields().append(at.append_child("a"), blank);
    }
}

// The document can be used after Ok and Missing. For a missing file the blank rows exist in memory
// alone; nothing is written until a ranking save.
SaveFile::Status SaveStore::loadRankDocument(pugi::xml_document& doc) {
    SaveFile::LoadResult r = load(pathOf(SavedFiles::fileName(SaveKind::Ranking)), doc);
    if (r.status == SaveFile::Status::Missing) buildBlankRanking(doc);
    if (r.status == SaveFile::Status::Corrupt) doc.reset();
    return r.status;
}

bool SaveStore::saveRankDocument(const pugi::xml_document& doc) {
    return commit(pathOf(SavedFiles::fileName(SaveKind::Ranking)), doc);
}

bool SaveStore::saveRank(const PlayerClass::List<RankObject>& ranking) {
    const std::string path = pathOf(SavedFiles::fileName(SaveKind::Ranking));
    pugi::xml_document doc;
    SaveFile::LoadResult r = loadForWrite(path, doc);
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("ranking not saved: the damaged ranking file could not be kept aside");
        return failInStep();
    }
    if (r.status != SaveFile::Status::Ok || !doc.child("at")) buildBlankRanking(doc);
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        if (id < 1) continue;  // the player's own entry (id 0) lives in memory only
        auto it = std::find_if(ranking.begin(), ranking.end(), [id](const auto& e) { return e && e->id == id; });
        // A row without a matching entry in the list keeps its stored values.
        if (it == ranking.end()) continue;
        // A copy is changed, so the list in memory keeps its lowered value.
        RankObject row = **it;
        // The list holds combat power lowered per empty hero slot; the file
        // keeps the undiminished value.
        long long lc = static_cast<long long>(row.lc) + 1LL * RankObject::kEmptySlotPenalty * row.emptyHeroSlots();
        // The sum is made in 64 bits and held to the int range, so a very large value stops at
        // INT_MAX instead of wrapping. With lc 900 and two empty slots the file gets 900 + 2 *
        // kEmptySlotPenalty.
        row.lc = static_cast<int>(std::clamp<long long>(lc, INT_MIN, INT_MAX));
        // backFields has no id, so the key by which the row was matched stays as it is.
        RankObject::backFields().update(a, row);
    }
    return commit(path, doc);
}
