/*
 * Gives the shared ranking file two ways in. loadDocument and saveDocument pass the whole document
 * to a caller that edits rows itself, while save merges a ranking list into the rows by id. Both
 * fall back on buildBlank when there is no file, so the rows exist before anything is set in them.
 */
#include "shell/save/RankFile.h"

#include <algorithm>
#include <climits>

#include "base/Log.h"
#include "shell/save/SaveStore.h"

// The two null entries leave this row without a read or write function; callers use the functions
// below directly.
const SavedFile RankFile::kFile = {"rank", false, nullptr, 0, false, ReadAt::Asked, nullptr, nullptr};

namespace {

using T = RecordTable<RankObject>;
#define I(n) T::integer(#n, &RankObject::n)
#define C(n) T::integer(#n, &RankObject::n, sat::kScore)
#define L(n) T::integer(#n, &RankObject::n, sat::kLevel)

void buildBlank(pugi::xml_document& doc) {
    // Clears whatever a failed load left behind, so the document ends up with a single "at" root.
    doc.reset();
    pugi::xml_node at = doc.append_child("at");
    for (int id = 1; id <= RankFile::kRows; ++id) {
        RankObject blank;
        blank.id = id;
        RankFile::fields().append(at.append_child("a"), blank);
    }
}

}  // namespace

const RecordTable<RankObject>& RankFile::fields() {
    static const T table{
        I(id), T::text("name", &RankObject::name, RankObject::kNameBytes), C(lc), L(lv), C(cup),
        I(hero1), I(hero2), I(hero3), I(hero4), I(hero5), T::time("timeupdate", &RankObject::timeupdate),
    };
    return table;
}

const RecordTable<RankObject>& RankFile::owned() {
    static const T table{
        T::text("name", &RankObject::name, RankObject::kNameBytes), C(lc), L(lv), C(cup),
        I(hero1), I(hero2), I(hero3), I(hero4), I(hero5), T::time("timeupdate", &RankObject::timeupdate),
    };
    return table;
}

#undef I
#undef C
#undef L

SaveFile::Status RankFile::loadDocument(SaveStore& store, pugi::xml_document& doc) {
    SaveFile::LoadResult r = store.load(store.pathOf(kFile), doc);
    if (r.status == SaveFile::Status::Missing) buildBlank(doc);
    // A damaged file yields an empty document, not blank rows, so the caller must check the status
    // before using it.
    if (r.status == SaveFile::Status::Corrupt) doc.reset();
    return r.status;
}

bool RankFile::saveDocument(SaveStore& store, const pugi::xml_document& doc) {
    return store.commit(store.pathOf(kFile), doc);
}

bool RankFile::save(SaveStore& store, const std::vector<std::shared_ptr<RankObject>>& ranking) {
    const std::string path = store.pathOf(kFile);
    pugi::xml_document doc;
    SaveFile::LoadResult r = store.load(path, doc);
    // An empty asidePath means the damaged file is still in place as the sole copy, and committing
    // would destroy it.
    if (r.status == SaveFile::Status::Corrupt && r.asidePath.empty()) {
        ENG_LOGE("ranking not saved: the damaged ranking file could not be kept aside");
        return store.failInStep();
    }
    // A file that parses but has no "at" root is rebuilt too, as the loop below would otherwise
    // find no rows to fill.
    if (r.status != SaveFile::Status::Ok || !doc.child("at")) buildBlank(doc);
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        if (id < 1) continue;  // the player's own entry (id 0) lives in memory only
        // Null entries are passed over, and with duplicate ids the first one in the list wins. A
        // row whose id is not in the list keeps its stored values.
        auto it = std::find_if(ranking.begin(), ranking.end(), [id](const auto& e) { return e && e->id == id; });
        if (it == ranking.end()) continue;
        // Works on a copy, so the correction below does not reach the list. With two empty hero
        // slots, twice kEmptySlotPenalty is added back.
        RankObject row = **it;
        // The list holds combat power lowered per empty hero slot; the file
        // keeps the undiminished value.
        long long lc = static_cast<long long>(row.lc) + 1LL * RankObject::kEmptySlotPenalty * row.emptyHeroSlots();
        // The sum is 64-bit, so a value past the int range is cut to the limit instead of
        // wrapping.
        row.lc = static_cast<int>(std::clamp<long long>(lc, INT_MIN, INT_MAX));
        owned().update(a, row);
    }
    return store.commit(path, doc);
}
