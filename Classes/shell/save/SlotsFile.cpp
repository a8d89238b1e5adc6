#include "shell/save/SlotsFile.h"

#include <algorithm>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStore.h"

const SavedFile SlotsFile::kFile = {
    "data", false, "belqorin5data.xml", SaveRequest::kCharacters, true, ReadAt::Launch, &SlotsFile::read,
    &SlotsFile::write,
};

const RecordTable<CharObject>& SlotsFile::fields() {
    using T = RecordTable<CharObject>;
#define I(n) T::integer(#n, &CharObject::n)
#define A(n) T::integer(#n, &CharObject::n, sat::kAmount)
#define C(n) T::integer(#n, &CharObject::n, sat::kScore)
#define L(n) T::integer(#n, &CharObject::n, sat::kLevel)
#define P(n) T::integer(#n, &CharObject::n, sat::kPercent)
#define U(n) T::time(#n, &CharObject::n)
#define F(n) T::flag(#n, &CharObject::n)
    static const T table{
        I(id), F(iscreate), C(lc), C(thecup), T::text("name", &CharObject::name, CharObject::kNameBytes),
        L(lv), A(exp), A(money), A(gold), I(hero1), I(hero2), I(hero3), I(hero4), I(hero5),
        L(vip), A(countnap), P(mayman), U(shoptime), U(timesummond1), U(timesummond2),
        L(vuotaiid), U(timebuysilver),
        F(isnap1), F(isnap2), F(isnap3), F(isnap4), F(isnap5), F(isnap6),
        F(isnappc1), F(isnappc2), F(isnappc3), F(isnappc4), F(isnappc5), F(isnappc6),
        F(isgiftcode), U(timevideo), U(timereceive), U(timeinvite), U(timeshare),
        F(isinvitefirst), F(issharefirst), L(boardid),
        // manuals group, marker "timebikip"
        L(bk1), L(bk2), L(bk3), L(bk4), A(bkexp), U(timebikip),
        // boss group, marker "isboss"
        F(isboss), C(bosshp), A(bosscount), U(timeboss),
    };
#undef I
#undef A
#undef C
#undef L
#undef P
#undef U
#undef F
    return table;
}

namespace {

constexpr int kSlotCount = SaveStore::kSlotCount;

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
    for (pugi::xml_node a : doc.child("at").children("a")) {
        for (const auto& v : kValues) {
            if (pugi::xml_attribute attr = a.attribute(v.attr)) attr.set_value(v.value);
        }
        if (pugi::xml_attribute hero1 = a.attribute("hero1")) hero1.set_value(a.attribute("id").as_int(0));
    }
}

// Adds the save slots of the data document to the player.
void fillSlots(const pugi::xml_document& doc, PlayerClass& player) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        auto c = std::make_shared<CharObject>();
        SlotsFile::fields().read(a, *c);
        if (c->id < 1 || c->id > kSlotCount) {
            ENG_LOGW("data file record with id %d is not a save slot; skipped", c->id);
            continue;
        }
        if (player.slotById(c->id)) {
            ENG_LOGW("data file holds save slot %d twice; the later record is skipped", c->id);
            continue;
        }
        if (c->lv < 1) {
            c->lv = 1;
            c->exp = 0;
        }
        if (c->vuotaiid < 1) c->vuotaiid = 1;
        player.slots.push_back(std::move(c));
    }
    if (player.slots.size() != kSlotCount) ENG_LOGW("data file gave %zu save slots", player.slots.size());
}

// Marks the rebuilt records of characters whose files exist as played.
void keepPlayedCharacters(SaveStore& store, pugi::xml_document& doc) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        if (id < 1 || id > kSlotCount) continue;
        bool played = false;
        for (const SavedFile* file : SavedFiles::all())
            if (file->readAt == ReadAt::PlayedStart && store.files().exists(store.pathOf(*file, id))) played = true;
        if (!played) continue;
        // Its record is new, but the character was played: opening it reads
        // its heroes and items instead of writing a first start over them.
        pugi::xml_attribute created = a.attribute("iscreate");
        (created ? created : a.append_attribute("iscreate")).set_value(true);
        store.noteKeptCharacter(id);
        ENG_LOGW("save slot %d was rebuilt; its hero and item files are kept", id);
    }
}

// Whether the slot's hero or item file holds records (it was played).
bool holdsPlayedFiles(SaveStore& store, int id) {
    for (const SavedFile* file : SavedFiles::all()) {
        if (file->readAt != ReadAt::PlayedStart) continue;
        std::optional<std::string> bytes = store.readSaved(store.pathOf(*file, id));
        pugi::xml_document doc;
        if (bytes && SaveFile::parse(*bytes, doc) && doc.child("at").child("a")) return true;
    }
    return false;
}

// Sets the played flag of every slot read as never played whose hero or
// item file holds records, in the model and in the data file (whose old
// bytes are kept aside first), and lists those slots as kept. False when
// the old file could not be moved aside (then nothing is written over it).
bool mendPlayedFlags(SaveStore& store, const std::string& path, pugi::xml_document& doc, PlayerClass& player) {
    std::vector<int> mended;
    for (const auto& slot : player.slots)
        if (slot && !slot->iscreate && holdsPlayedFiles(store, slot->id)) mended.push_back(slot->id);
    if (mended.empty()) return true;
    // Only a first start writes a character's hero and item files, and it
    // sets the flag in the same step: a record that says "never played"
    // beside files of records has a damaged flag. The character is kept
    // (no first start over its files); the file as it was goes aside.
    const bool aside = !store.keepAsideDamaged(path, "a played save slot's record says it was never played").empty();
    for (int id : mended) {
        player.slotById(id)->iscreate = true;
        for (pugi::xml_node a : doc.child("at").children("a")) {
            if (a.attribute("id").as_int(0) != id) continue;
            pugi::xml_attribute created = a.attribute("iscreate");
            (created ? created : a.append_attribute("iscreate")).set_value(true);
        }
        store.noteKeptCharacter(id);
        ENG_LOGW("save slot %d's played flag was unreadable; its hero and item files are kept and it plays on", id);
    }
    // Written over the old bytes only once they lie aside.
    if (aside) store.commit(path, doc);
    return aside;
}

}  // namespace

bool SlotsFile::read(SaveStore& store, PlayerClass& player) {
    player.slots.clear();
    player.character.reset();
    const std::string path = store.pathOf(kFile);
    store.forget(path);
    const size_t damagedBefore = store.keptAside().size();
    pugi::xml_document doc;
    SaveFile::LoadResult r = store.load(path, doc);
    if (r.status == SaveFile::Status::Ok) {
        fillSlots(doc, player);
        if (!player.slots.empty()) {
            // A file that had to stay where it was is read again by the next save.
            if (mendPlayedFlags(store, path, doc, player)) store.keepDocument(path, std::move(doc));
            return store.keptAside().size() == damagedBefore;
        }
        // Not one record names a slot (missing, negative, huge or non-numeric
        // ids): the game would have no character to start, so the file is
        // damaged like one that does not parse.
        r.status = SaveFile::Status::Corrupt;
        r.asidePath = store.keepAsideDamaged(path, "none of its records is a save slot 1 to 5");
    }
    if (!store.readTemplate(kFile.templateName, doc)) {
        // Nothing is written, so the next start tries the template again.
        ENG_LOGE("data template %s cannot be read; no save slots", kFile.templateName);
        return store.keptAside().size() == damagedBefore;
    }
    applyFirstRunValues(doc);
    if (r.status == SaveFile::Status::Corrupt) keepPlayedCharacters(store, doc);
    if (r.status == SaveFile::Status::Missing || !r.asidePath.empty()) {
        pugi::xml_document& live = store.keepDocument(path, std::move(doc));
        store.commit(path, live);
        fillSlots(live, player);
    } else {
        fillSlots(doc, player);
    }
    return store.keptAside().size() == damagedBefore;
}

bool SlotsFile::write(SaveStore& store, const PlayerClass& player) {
    const std::string path = store.pathOf(kFile);
    const PlayerClass::List<CharObject>& slots = player.slots;
    bool found = true;
    pugi::xml_document* doc = store.documentToWrite(path, &found);
    if (!doc) return store.failInStep();
    if (!found) {
        // Rebuild from the template and the slots in memory rather than
        // leave a file that the next start would read as no slots at all.
        store.readTemplate(kFile.templateName, *doc);
        if (!doc->child("at")) doc->append_child("at");
        pugi::xml_node at = doc->child("at");
        for (const auto& s : slots) {
            if (!s || s->id < 1 || s->id > kSlotCount) continue;
            if (!at.find_child_by_attribute("a", "id", std::to_string(s->id).c_str()))
                fields().append(at.append_child("a"), *s);
        }
        ENG_LOGW("data file rebuilt from its template and the save slots in memory");
    }
    for (pugi::xml_node a : doc->child("at").children("a")) {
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
        fields().update(a, **it);
    }
    return store.commit(path, *doc);
}
