#include "shell/rules/LoadClass.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/Log.h"
#include "shell/rules/HeroGradePools.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveFile.h"

namespace {

// Every record of a catalog document (of the record form) into the map, in
// file order, at the map's first use: the map keeps the document till then.
template <class T>
void fillCatalog(pugi::xml_document&& parsed, const RecordTable<T>& fields, int language, IdMap<T>& map) {
    auto doc = std::make_shared<pugi::xml_document>();
    *doc = std::move(parsed);  // pugixml moves the pages, not the nodes
    map.defer([doc, table = &fields, language](IdMap<T>& into) {
        const pugi::xml_node at = doc->child("at");
        size_t records = 0;
        for (pugi::xml_node a = at.first_child(); a; a = a.next_sibling()) ++records;
        into.reserve(records);
        for (pugi::xml_node a = at.first_child(); a; a = a.next_sibling()) {
            auto rec = std::make_shared<T>();
            table->read(a, *rec, language);
            const int id = rec->id;
            into.insert(id, std::move(rec));
        }
    });
}

}  // namespace

LoadClass::LoadClass(eng::FileSystem& fs) : fs_(fs) {}

void LoadClass::setPlayer(GameplayDelegate*, PlayerClass* player) {
    if (!player) {
        ENG_LOGE("table load asked without a game model");
        return;
    }
    PlayerClass& p = *player;
    p.texts.clear();
    p.textDocument.reset();
    p.heroCatalog.clear();
    p.itemCatalog.clear();
    p.skillCatalog.clear();

    loadTexts(p);

    pugi::xml_document doc;
    if (openCatalog(kHeroTable, false, doc))
        fillCatalog(std::move(doc), HeroObjectOpen::catalogFields(), p.languge, p.heroCatalog);
    if (openCatalog(kItemTable, true, doc))
        fillCatalog(std::move(doc), ItemObjectOpen::catalogFields(), p.languge, p.itemCatalog);
    if (openCatalog(kSkillTable, false, doc))
        fillCatalog(std::move(doc), SkillObject::catalogFields(), p.languge, p.skillCatalog);
    ENG_LOGI("tables loaded: %zu texts; the catalogs are read at their first use", p.texts.size());
    // The draws rely on every grade having heroes: said when the catalogs
    // are first used (the model owns the map that runs this).
    p.itemCatalog.defer([player = &p](IdMap<ItemObjectOpen>&) { HeroGradePools::checkCatalog(*player); });
}

void LoadClass::loadTexts(PlayerClass& p) {
    fileName_ = kTextTable;
    auto doc = std::make_shared<pugi::xml_document>();
    std::optional<eng::FileBuffer> bytes = SaveFile::readForParse(fs_, fs_.assetPath(fileName_));
    std::string fault;
    pugi::xml_node at;
    if (bytes && SaveFile::parseTree(std::move(*bytes), *doc, &fault)) at = SaveFile::recordRoot(*doc, &fault);
    if (!at) {
        ENG_LOGE("text table %s cannot be read; the game has no texts", fileName_.c_str());
        return;
    }
    // One walk checks the form and finds each record; a record's texts are
    // read at their first lookup. The entries point into the document,
    // which the model keeps.
    p.textsVietnamese = p.languge == 1;
    p.texts.reserve(kTextsExpected);
    int index = 0;
    for (pugi::xml_node a = at.first_child(); SaveFile::held(a); a = a.next_sibling()) {
        ++index;
        if (!SaveFile::isRecord(a)) {
            ENG_LOGE("text table %s cannot be read (%s); the game has no texts", fileName_.c_str(),
                     SaveFile::recordFault(a, index).c_str());
            p.texts.clear();
            return;
        }
        p.texts.push_back(PlayerClass::TextEntry{SaveFile::held(a)});
    }
    p.textDocument = std::move(doc);
}

bool LoadClass::openCatalog(const char* table, bool rewrite, pugi::xml_document& doc) {
    fileName_ = table;
    const std::string copyPath = fs_.writablePathFor("\\" + fileName_);
    SaveFile::LoadResult copy = SaveFile::load(fs_, copyPath, doc);
    if (copy.status == SaveFile::Status::Ok) {
        if (doc.child("at").child("a")) return true;
        // A copy without records would shadow the table for good: make it again.
        ENG_LOGW("catalog copy %s holds no records; making it again", copyPath.c_str());
        if (SaveFile::keepAside(fs_, copyPath).empty()) return false;
    }
    if (copy.status == SaveFile::Status::Corrupt && copy.asidePath.empty()) {
        // The damaged copy could not be moved away; read nothing and leave it.
        return false;
    }

    std::optional<std::string> bytes = fs_.readAsset(fileName_);
    if (!bytes || !SaveFile::parse(*bytes, doc)) {
        // No copy is made from nothing: the next start tries the table again.
        ENG_LOGE("catalog table %s cannot be read; its catalog stays empty", fileName_.c_str());
        return false;
    }
    if (rewrite) {
        rewritePrices(doc);
        SaveFile::save(fs_, copyPath, doc);
    } else {
        SaveFile::saveBytes(fs_, copyPath, *bytes);
    }
    return true;
}

void LoadClass::rewritePrices(pugi::xml_document& doc) {
    for (pugi::xml_node a : doc.child("at").children("a")) {
        const int id = a.attribute("id").as_int(0);
        const int lvmax = a.attribute("lvmax").as_int(0);
        const int type = a.attribute("type").as_int(0);
        const bool gold = id == 17 || id == 20 || id == 21 || id == 22;
        if (pugi::xml_attribute pricem = a.attribute("pricem")) {
            // Wide arithmetic: a level read from a table must not overflow the price.
            long long price = static_cast<long long>(lvmax) * (gold ? 1500 : 110);
            pricem.set_value(static_cast<long long>(std::clamp<long long>(price, INT32_MIN, INT32_MAX)));
        }
        if (pugi::xml_attribute ismoney = a.attribute("ismoney")) ismoney.set_value(gold ? 0 : 1);
        if (pugi::xml_attribute pricesell = a.attribute("pricesell")) pricesell.set_value(type <= 9 ? 30 : 3);
    }
}
