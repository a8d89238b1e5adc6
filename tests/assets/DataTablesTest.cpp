// Integrity of the shipped data tables and the rival-name list, read straight
// from the source tree with pugixml: the form every loader expects, the ids
// and ranges the game's code relies on, and the byte widths of the texts in
// both languages. Each check names the file and the record that breaks it.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shell/rules/ManualRule.h"

namespace {

const std::string kAssets = BELQ_SOURCE_DIR "/assets/";

std::optional<std::string> readFile(const std::string& rel) {
    std::ifstream in(kAssets + rel, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One table, parsed the way the game reads it (default options, automatic
// encoding), with its records in file order.
struct Table {
    std::string name;
    std::string raw;
    pugi::xml_document doc;
    std::vector<pugi::xml_node> records;
};

std::unique_ptr<Table> loadTable(const std::string& name) {
    auto t = std::make_unique<Table>();
    t->name = name;
    auto raw = readFile(name);
    if (!raw) {
        ADD_FAILURE() << name << ": missing";
        return t;
    }
    t->raw = *raw;
    pugi::xml_parse_result res = t->doc.load_buffer(t->raw.data(), t->raw.size());
    EXPECT_TRUE(res) << name << ": " << res.description() << " at offset " << res.offset;
    for (pugi::xml_node a : t->doc.child("at").children("a")) t->records.push_back(a);
    return t;
}

int num(pugi::xml_node rec, const char* attr) { return rec.attribute(attr).as_int(); }

std::string text(pugi::xml_node rec, const char* attr) { return rec.attribute(attr).as_string(); }

// Well-formed UTF-8 without decomposed accents: the fonts carry precomposed
// Vietnamese letters only, and the byte limits assume them.
std::string utf8Problem(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return "bad UTF-8 lead byte";
        uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) return "bad UTF-8 continuation byte";
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp >= 0x300 && cp <= 0x36F) return "combining accent (text is not precomposed)";
        if (cp < 0x20) return "control character";
        i += len;
    }
    return "";
}

// Every text attribute of every table: a name, width limit and file.
struct TextField {
    const char* file;
    const char* attr;
    size_t maxBytes;
};

const TextField kTextFields[] = {
    {"belqorin5hero.xml", "name", 29},      {"belqorin5hero.xml", "nameen", 29},
    {"belqorin5item.xml", "name", 44},      {"belqorin5item.xml", "nameen", 44},
    {"belqorin5item.xml", "des", 199},      {"belqorin5item.xml", "desen", 199},
    {"belqorin5skill.xml", "name", 49},     {"belqorin5skill.xml", "nameen", 49},
    {"belqorin5skill.xml", "des", 199},     {"belqorin5skill.xml", "desen", 199},
    {"belqorin5quest.xml", "name", 44},     {"belqorin5quest.xml", "nameen", 44},
    {"belqorin5house.xml", "name", 44},     {"belqorin5house.xml", "nameen", 44},
    {"belqorin5house.xml", "des", 199},     {"belqorin5house.xml", "desen", 199},
    {"belqorin5data.xml", "name", 39},      {"belqorin5text.xml", "name", 1000},
    {"belqorin5text.xml", "nameen", 1000},
};

std::vector<std::string> seq(const std::string& prefix, int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The attribute list of each table, in the order the game's writers and
// readers use. In-place writers never create attributes, so a template record
// must carry all of them.
struct Form {
    const char* file;
    std::vector<std::string> attrs;
};

std::vector<Form> forms() {
    return {
        {"belqorin5text.xml", {"name", "nameen"}},
        {"belqorin5hero.xml", cat({{"id", "name", "nameen", "star", "type"}, seq("hero", 1, 7)})},
        {"belqorin5item.xml",
         {"id", "type", "name", "nameen", "des", "desen", "lvmin", "lvmax", "countshop", "lvshop", "isshop",
          "pricem", "ismoney", "pricesell", "isghep"}},
        {"belqorin5skill.xml",
         cat({{"id", "type", "name", "nameen", "des", "desen", "star", "lc"}, seq("upc", 1, 5), {"mana", "timer"}})},
        {"belqorin5cf.xml", {"auto", "sound", "soundeff", "languge"}},
        {"belqorin5data.xml",
         cat({{"id", "iscreate", "lc", "thecup", "name", "lv", "exp", "money", "gold"},
              seq("hero", 1, 5),
              {"vip", "countnap", "mayman", "shoptime", "timesummond1", "timesummond2", "vuotaiid", "timebuysilver"},
              seq("isnap", 1, 6),
              seq("isnappc", 1, 6),
              {"isgiftcode", "timevideo", "timereceive", "timeinvite", "timeshare", "isinvitefirst", "issharefirst",
               "boardid", "bk1", "bk2", "bk3", "bk4", "bkexp", "timebikip", "isboss", "bosshp", "bosscount",
               "timeboss"}})},
        {"belqorin5quest.xml",
         {"id", "name", "nameen", "star", "isok", "isget", "it1", "it2", "itlv1", "itlv2", "itc1", "itc2"}},
        {"belqorin5house.xml", {"id", "name", "des", "nameen", "desen", "lv", "timeup", "isup", "lc"}},
        {"belqorin5board.xml",
         cat({{"id", "idname1", "idlv1", "timeup", "isatk"}, seq("heroid1_", 1, 5), seq("herolv1_", 1, 5),
              seq("atk", 1, 23), seq("atkscore", 1, 23)})},
        {"belqorin5world.xml", cat({{"id", "star", "score", "lv"}, seq("it", 1, 5), seq("itlv", 1, 5), {"__x", "__y"}})},
        {"belqorin5rank.xml", {}},
    };
}

// The catalogs and text table, loaded once for the checks that cross tables.
class DataTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        text_ = loadTable("belqorin5text.xml").release();
        heroes_ = loadTable("belqorin5hero.xml").release();
        items_ = loadTable("belqorin5item.xml").release();
        skills_ = loadTable("belqorin5skill.xml").release();
    }
    static void TearDownTestSuite() {
        delete text_;
        delete heroes_;
        delete items_;
        delete skills_;
    }

    static std::map<int, pugi::xml_node> byId(const Table& t) {
        std::map<int, pugi::xml_node> m;
        for (auto r : t.records) m[num(r, "id")] = r;
        return m;
    }
    // Text of id in one language (0 English, 1 Vietnamese).
    static std::string txt(int id, int lang) {
        if (id < 0 || id >= static_cast<int>(text_->records.size())) return "";
        return text(text_->records[id], lang == 1 ? "name" : "nameen");
    }
    // Whether item id may exist at level lv (catalog entry and its range).
    static bool itemLevelValid(int id, int lv) {
        auto items = byId(*items_);
        auto it = items.find(id);
        return it != items.end() && lv >= num(it->second, "lvmin") && lv <= num(it->second, "lvmax");
    }

    static Table* text_;
    static Table* heroes_;
    static Table* items_;
    static Table* skills_;
};
Table* DataTables::text_ = nullptr;
Table* DataTables::heroes_ = nullptr;
Table* DataTables::items_ = nullptr;
Table* DataTables::skills_ = nullptr;

TEST(DataTableForm, EveryTableHasTheStoreFormAndItsAttributesInOrder) {
    for (const Form& f : forms()) {
        SCOPED_TRACE(f.file);
        auto t = loadTable(f.file);
        EXPECT_EQ(t->raw.rfind("<?xml", 0), 0u) << "no XML declaration";
        EXPECT_TRUE(t->doc.child("at")) << "root element is not at";
        EXPECT_EQ(std::distance(t->doc.children().begin(), t->doc.children().end()), 1) << "one root element";
        size_t elements = 0;
        for (pugi::xml_node n : t->doc.child("at").children()) elements += n.type() == pugi::node_element;
        EXPECT_EQ(elements, t->records.size()) << "elements other than a under at";
        for (size_t i = 0; i < t->records.size(); ++i) {
            std::vector<std::string> got;
            for (pugi::xml_attribute a : t->records[i].attributes()) got.push_back(a.name());
            EXPECT_EQ(got, f.attrs) << "record " << i;
            EXPECT_TRUE(t->records[i].text().empty() && !t->records[i].first_child()) << "record " << i << " has content";
        }
        // Tab indentation, one record per line, as the store writes them back.
        std::istringstream lines(t->raw);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("<?xml", 0) == 0 || line.rfind("<at", 0) == 0 || line == "</at>") continue;
            EXPECT_EQ(line.rfind("\t<a ", 0), 0u) << "line not indented by one tab: " << line;
        }
    }
}

TEST(DataTableForm, EveryTextIsPrecomposedUtf8WithinItsWidth) {
    for (const TextField& f : kTextFields) {
        auto t = loadTable(f.file);
        for (size_t i = 0; i < t->records.size(); ++i) {
            std::string s = text(t->records[i], f.attr);
            EXPECT_EQ(utf8Problem(s), "") << f.file << " record " << i << " " << f.attr << ": " << s;
            EXPECT_LE(s.size(), f.maxBytes) << f.file << " record " << i << " " << f.attr << ": " << s;
            EXPECT_EQ(s.find_first_of("\r\n"), std::string::npos) << f.file << " record " << i << " " << f.attr;
        }
    }
}

// Ids no screen uses; the record stays so that later ids keep their places.
const std::set<int> kTextGaps = {26, 49, 50, 54, 61, 65, 82, 83, 84, 92, 93, 95, 112, 115, 131, 160, 196, 209, 231};
// Ids the code asks for beyond the highest shared one: the bought message,
// the rename question, the draw result's recruit-again button and the
// damaged-save toast.
constexpr int kHighestTextId = 254;

TEST_F(DataTables, TextTableHoldsEveryIdInBothLanguagesAndEmptyGaps) {
    ASSERT_GE(text_->records.size(), static_cast<size_t>(kHighestTextId + 1));
    for (int id = 0; id <= kHighestTextId; ++id) {
        for (int lang : {0, 1}) {
            if (kTextGaps.count(id))
                EXPECT_EQ(txt(id, lang), "") << "gap " << id << " lang " << lang;
            else
                EXPECT_NE(txt(id, lang), "") << "text " << id << " lang " << lang;
        }
    }
}

// Texts that are joined into fixed-size lines: the ids, the bytes the format
// and numbers add, and the limit of the line.
struct Composition {
    const char* what;
    std::vector<int> ids;
    size_t extra;
    size_t limit;
};

TEST_F(DataTables, ComposedTextLinesFitTheirBuffers) {
    const Composition kLines[] = {
        {"rename message: text, blank, 39-byte name", {8}, 1 + 39, 79},
        {"purchase toast: text, credit, currency", {236, 237}, 2 + 5, 79},
        {"VIP claim: text, level, text", {51, 52}, 2 + 1, 74},
        {"manual condition: text, n, text, level", {201, 202}, 3 + 2 + 2, 99},
        {"card tip with bonus: text amount text amount/100 text", {71, 72, 73}, 6 + 4, 59},
        {"card tip without bonus", {71, 72, 74}, 6 + 4, 59},
        {"paid refresh: text, price, text", {113, 46}, 2 + 2, 99},
        {"paid finish: text, price, text", {113, 114}, 2 + 5, 99},
    };
    for (int lang : {0, 1}) {
        for (const Composition& c : kLines) {
            size_t bytes = c.extra;
            for (int id : c.ids) bytes += txt(id, lang).size();
            EXPECT_LE(bytes, c.limit) << c.what << " lang " << lang;
        }
        // Pieces joined with nothing between them carry their own blanks.
        EXPECT_EQ(txt(71, lang).back(), ' ') << "lang " << lang;
        for (int id : {72, 73, 74}) EXPECT_EQ(txt(id, lang).front(), ' ') << id << " lang " << lang;
        // The default character name outlives the 4-byte minimum and fits the
        // boss-ranking name field.
        EXPECT_GE(txt(5, lang).size(), 4u);
        EXPECT_LE(txt(5, lang).size(), 29u);
        // Chooser line "Skill: <name>" and bought line "<text> <count> <item>".
        for (auto s : skills_->records)
            EXPECT_LE(txt(10, lang).size() + 2 + text(s, lang ? "name" : "nameen").size(), 59u)
                << "skill " << num(s, "id") << " lang " << lang;
        for (auto it : items_->records)
            EXPECT_LE(txt(251, lang).size() + 2 + 2 + text(it, lang ? "name" : "nameen").size(), 99u)
                << "item " << num(it, "id") << " lang " << lang;
    }
}

TEST_F(DataTables, HeroCatalogIsContiguousTypedAndCoversEveryGrade) {
    const auto heroes = byId(*heroes_);
    const int count = static_cast<int>(heroes_->records.size());
    ASSERT_GE(count, 5) << "duel and ranking draw five distinct heroes";
    ASSERT_LE(count, 15) << "one monster skeleton per hero, fifteen in all";
    for (int i = 0; i < count; ++i) EXPECT_EQ(num(heroes_->records[i], "id"), i + 1) << "record " << i;

    std::set<int> grades;
    for (auto h : heroes_->records) {
        const int id = num(h, "id");
        EXPECT_TRUE(num(h, "type") >= 1 && num(h, "type") <= 5) << "hero " << id;
        EXPECT_TRUE(num(h, "star") >= 1 && num(h, "star") <= 6) << "hero " << id;
        grades.insert(num(h, "star"));
        for (int k = 1; k <= 7; ++k) {
            const int p = num(h, ("hero" + std::to_string(k)).c_str());
            EXPECT_TRUE(p == 0 || (heroes.count(p) && p != id)) << "hero " << id << " partner " << k << " = " << p;
        }
    }
    // Draw pools and hero cards of every grade must find a hero.
    for (int g = 1; g <= 6; ++g) EXPECT_TRUE(grades.count(g)) << "no hero of grade " << g;
    // The five save slots start with heroes 1-5, one of each type.
    std::set<int> starterTypes;
    for (int id = 1; id <= 5; ++id) starterTypes.insert(num(heroes.at(id), "type"));
    EXPECT_EQ(starterTypes.size(), 5u);
}

// Support effects are picked by skill id; exactly these ids are supports.
const std::set<int> kSupportIds = {2, 6, 7, 12, 13, 14, 15, 16, 18, 22, 26, 29, 30, 32, 34, 44, 45, 46, 50};

TEST_F(DataTables, SkillCatalogMatchesTheBattleRules) {
    ASSERT_EQ(skills_->records.size(), 50u);
    std::set<int> stars;
    for (size_t i = 0; i < skills_->records.size(); ++i) {
        auto s = skills_->records[i];
        const int id = num(s, "id");
        const int type = num(s, "type");
        EXPECT_EQ(id, static_cast<int>(i) + 1) << "record " << i;
        EXPECT_EQ(type == 2, kSupportIds.count(id) == 1) << "skill " << id << " type " << type;
        EXPECT_TRUE(type >= 0 && type <= 2) << "skill " << id;
        EXPECT_TRUE(num(s, "star") >= 1 && num(s, "star") <= 6) << "skill " << id;
        stars.insert(num(s, "star"));
        EXPECT_GT(num(s, "lc"), 0) << "skill " << id;

        int upcSum = 0;
        for (int k = 1; k <= 5; ++k) {
            const int v = num(s, ("upc" + std::to_string(k)).c_str());
            upcSum += v;
            // Values below 15 never grow with the skill level.
            if (type != 2) {
                EXPECT_TRUE(v == 0 || v >= 15) << "skill " << id << " upc" << k << " = " << v;
            }
        }
        if (type == 1) {
            EXPECT_GT(num(s, "upc1") + num(s, "upc2"), 0) << "attack skill " << id << " adds no damage";
            EXPECT_EQ(upcSum, num(s, "upc1") + num(s, "upc2")) << "attack skill " << id << " uses upc3-5";
        }
        if (type == 0) {
            EXPECT_GT(upcSum, 0) << "passive skill " << id << " gives nothing";
        }
        if (type != 0) {
            EXPECT_GT(num(s, "timer"), 0) << "skill " << id << " has no cooldown";
        }
    }
    // A skill book of level n teaches a skill of star n.
    for (int star = 1; star <= 6; ++star) EXPECT_TRUE(stars.count(star)) << "no skill of star " << star;
    // Each hero type draws two different innate skills from its range.
    for (int t = 1; t <= 5; ++t) {
        int inRange = 0;
        for (auto s : skills_->records) inRange += num(s, "id") > 10 * (t - 1) && num(s, "id") <= 10 * t;
        EXPECT_GE(inRange, 2) << "type " << t;
    }
}

// Ids the code names, with the ItemType it expects (0: any of 1-6, the
// wearable equipment) and the levels it creates them at.
struct ItemNeed {
    int id;
    int type;
    std::vector<int> levels;
};

TEST_F(DataTables, ItemCatalogHoldsEveryIdTheCodeCreates) {
    auto range = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i) v.push_back(i);
        return v;
    };
    const ItemNeed kNeeds[] = {
        // Recipe results, made at level 5 or 6.
        {1, 0, {5, 6}}, {2, 0, {5, 6}}, {3, 0, {5, 6}}, {4, 0, {5, 6}}, {5, 0, {5, 6}},
        {6, 0, {5, 6}}, {7, 0, {5, 6}}, {8, 0, {5, 6}}, {9, 0, {5, 6}}, {10, 0, {5, 6}},
        // Release refunds, forge stones, recipe pieces.
        {12, 12, {3}}, {13, 13, {3}}, {14, 14, {3}}, {15, 15, range(1, 10)}, {16, 16, range(1, 14)},
        // Starting items, gift code, VIP gifts, arena and boss rewards.
        {18, -1, {1, 3, 4}}, {19, -1, {1}}, {20, -1, {1}}, {21, -1, {1}}, {22, -1, {1}},
        {23, -1, {1}}, {24, -1, {1}}, {28, -1, {1}}, {17, -1, {}},
        // Gems take the ItemType of the equipment they came from.
        {29, 19, range(1, 6)},
    };
    const auto items = byId(*items_);
    for (const ItemNeed& n : kNeeds) {
        auto it = items.find(n.id);
        ASSERT_NE(it, items.end()) << "item " << n.id;
        const int type = num(it->second, "type");
        if (n.type == 0) {
            EXPECT_TRUE(type >= 1 && type <= 6) << "item " << n.id << " type " << type;
        }
        if (n.type > 0) {
            EXPECT_EQ(type, n.type) << "item " << n.id;
        }
        for (int lv : n.levels) EXPECT_TRUE(itemLevelValid(n.id, lv)) << "item " << n.id << " level " << lv;
    }
}

TEST_F(DataTables, ItemTypesLevelsAndBoxesAreUsable) {
    std::map<int, std::vector<pugi::xml_node>> byType;
    std::set<int> skillStars, heroGrades;
    for (auto s : skills_->records) skillStars.insert(num(s, "star"));
    for (auto h : heroes_->records) heroGrades.insert(num(h, "star"));
    for (auto it : items_->records) {
        const int id = num(it, "id");
        const int type = num(it, "type");
        const int lvmin = num(it, "lvmin"), lvmax = num(it, "lvmax");
        byType[type].push_back(it);
        // Types no picker, wearer or box handles.
        const bool usable = (type >= 1 && type <= 6) || (type >= 11 && type <= 19) || (type >= 21 && type <= 30);
        EXPECT_TRUE(usable) << "item " << id << " ItemType " << type;
        EXPECT_GE(lvmin, 1) << "item " << id;
        EXPECT_LE(lvmin, lvmax) << "item " << id;
        // The shop's working state starts empty.
        EXPECT_EQ(num(it, "countshop") + num(it, "lvshop") + num(it, "isshop"), 0) << "item " << id;
        if (type <= 6) {
            EXPECT_EQ(num(it, "isghep"), 0) << "equipment " << id << " never stacks";
        }
        if (type == 18) {
            EXPECT_LE(lvmax, 6) << "recipe " << id << " has contents only at levels 1-6";
        }
        if (type == 19) {
            EXPECT_LE(lvmax, 6) << "gem " << id << " level names an equipment kind";
        }
        for (int lv = lvmin; lv <= lvmax; ++lv) {
            if (type == 11) {
                EXPECT_TRUE(skillStars.count(lv)) << "skill book " << id << " level " << lv;
            }
            if (type == 29) {
                EXPECT_TRUE(heroGrades.count(lv)) << "hero card " << id << " level " << lv;
            }
        }
    }
    EXPECT_TRUE(std::any_of(items_->records.begin(), items_->records.end(),
                            [](pugi::xml_node it) { return num(it, "type") > 20; }))
        << "the shop sells only ItemTypes above 20";

    // Each box type opens into its content type; its popup lists the contents
    // as a grid that holds about eighteen icons.
    const std::map<int, int> kBoxContent = {{21, 1}, {22, 11}, {23, 12}, {24, 13}, {25, 14},
                                            {26, 15}, {27, 16}, {28, 17}, {30, 18}};
    for (const auto& [box, content] : kBoxContent) {
        if (!byType.count(box)) continue;
        size_t icons = 0;
        if (box == 21) {
            for (int t = 1; t <= 9; ++t) icons += byType[t].size();
        } else {
            ASSERT_FALSE(byType[content].empty()) << "box type " << box << " has nothing to give";
            pugi::xml_node first = byType[content].front();
            icons = box == 26 ? byType[content].size()
                              : byType[content].size() * (num(first, "lvmax") - num(first, "lvmin") + 1);
        }
        EXPECT_GE(icons, 1u) << "box type " << box;
        EXPECT_LE(icons, 18u) << "box type " << box;
    }
}

TEST(DataTemplates, SaveSlotsStartAFreshCharacter) {
    auto t = loadTable("belqorin5data.xml");
    ASSERT_EQ(t->records.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        auto r = t->records[i];
        SCOPED_TRACE("slot " + std::to_string(i + 1));
        EXPECT_EQ(num(r, "id"), i + 1);
        EXPECT_EQ(num(r, "iscreate"), 0);
        EXPECT_EQ(num(r, "lv"), 1);
        EXPECT_GE(num(r, "vuotaiid"), 1) << "stage 1 must be open";
        EXPECT_EQ(num(r, "boardid"), 0) << "the first arena opening draws a season";
        EXPECT_LT(text(r, "name").size(), 4u) << "a fresh character takes the default name";
        for (const char* a : {"hero2", "hero3", "hero4", "hero5", "vip", "countnap", "shoptime", "timesummond1",
                              "timesummond2", "timebuysilver", "timevideo", "timeshare", "timeinvite", "timebikip",
                              "isboss", "bosscount", "bosshp", "isgiftcode", "thecup", "exp"})
            EXPECT_EQ(num(r, a), 0) << a;
    }
}

// A manual trains only below the main house's level, so a fresh character
// never starts with a manual above it (one could then never be caught up).
TEST(DataTemplates, StartingManualsStayWithinTheMainHouse) {
    auto slots = loadTable("belqorin5data.xml");
    auto houses = loadTable("belqorin5house.xml");
    int mainHouse = -1;
    for (auto h : houses->records)
        if (num(h, "id") == ManualRule::kLimitHouse) mainHouse = num(h, "lv");
    ASSERT_GE(mainHouse, 1) << "the house template has no main house";
    for (auto r : slots->records)
        for (const char* bk : {"bk1", "bk2", "bk3", "bk4"}) {
            EXPECT_GE(num(r, bk), 0) << "slot " << num(r, "id") << " " << bk;
            EXPECT_LE(num(r, bk), mainHouse) << "slot " << num(r, "id") << " " << bk;
        }
}

TEST_F(DataTables, QuestsAreCompletableAndTheirRewardsExist) {
    auto t = loadTable("belqorin5quest.xml");
    // Quest 2 has no event that completes it; every other id 1-15 has one.
    std::set<int> ids;
    for (auto q : t->records) {
        const int id = num(q, "id");
        EXPECT_TRUE(ids.insert(id).second) << "quest " << id << " twice";
        EXPECT_TRUE(id >= 1 && id <= 15 && id != 2) << "quest " << id << " can never be completed";
        EXPECT_TRUE(num(q, "star") >= 1 && num(q, "star") <= 6) << "quest " << id;
        EXPECT_EQ(num(q, "isok") + num(q, "isget"), 0) << "quest " << id;
        for (int k = 1; k <= 2; ++k) {
            const std::string n = std::to_string(k);
            const int item = num(q, ("it" + n).c_str());
            if (item == 0) continue;
            EXPECT_TRUE(itemLevelValid(item, num(q, ("itlv" + n).c_str()))) << "quest " << id << " reward " << k;
            const int count = num(q, ("itc" + n).c_str());
            EXPECT_TRUE(count >= 1 && count <= 3) << "quest " << id << " reward " << k << " count " << count;
        }
    }
    for (int id = 1; id <= 15; ++id)
        if (id != 2) {
            EXPECT_TRUE(ids.count(id)) << "quest " << id << " missing";
        }
}

TEST_F(DataTables, WorldsCoverTheQuestedStagesWithValidDrops) {
    auto t = loadTable("belqorin5world.xml");
    ASSERT_GE(t->records.size(), 6u) << "stage 30 is a quest";
    for (size_t i = 0; i < t->records.size(); ++i) {
        auto w = t->records[i];
        EXPECT_EQ(num(w, "id"), static_cast<int>(i) + 1);
        for (int k = 1; k <= 5; ++k) {
            const std::string n = std::to_string(k);
            const int item = num(w, ("it" + n).c_str());
            if (item != 0) {
                EXPECT_TRUE(itemLevelValid(item, num(w, ("itlv" + n).c_str())))
                    << "world " << i + 1 << " drop " << k << " item " << item;
            }
        }
    }
}

TEST(DataTemplates, HousesBoardSettingsAndRankingHaveTheirFixedRecords) {
    struct IdRun {
        const char* file;
        int count;
    };
    for (IdRun run : {IdRun{"belqorin5house.xml", 5}, IdRun{"belqorin5board.xml", 24}}) {
        auto t = loadTable(run.file);
        ASSERT_EQ(static_cast<int>(t->records.size()), run.count) << run.file;
        for (int i = 0; i < run.count; ++i) EXPECT_EQ(num(t->records[i], "id"), i + 1) << run.file;
    }
    // Arena entrants are drawn at the first opening; nothing may be preset.
    auto board = loadTable("belqorin5board.xml");
    for (auto r : board->records)
        for (pugi::xml_attribute a : r.attributes())
            if (std::string(a.name()) != "id") {
                EXPECT_EQ(a.as_int(), 0) << "entrant " << num(r, "id") << " " << a.name();
            }

    auto cf = loadTable("belqorin5cf.xml");
    ASSERT_EQ(cf->records.size(), 1u);
    const int lang = num(cf->records[0], "languge");
    EXPECT_TRUE(lang == 0 || lang == 1);

    auto rank = loadTable("belqorin5rank.xml");
    EXPECT_TRUE(rank->doc.child("at"));
}

TEST_F(DataTables, RivalNamesFileHasItsLineFormAndUsableNames) {
    auto raw = readFile("component/data.txt");
    ASSERT_TRUE(raw);
    ASSERT_GE(raw->size(), 2u);
    EXPECT_EQ(raw->substr(raw->size() - 2), "\r\n") << "the last name line is closed";

    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < raw->size()) {
        size_t lf = raw->find('\n', pos);
        ASSERT_NE(lf, std::string::npos) << "unterminated line at byte " << pos;
        ASSERT_GT(lf, pos) << "empty line at byte " << pos;
        ASSERT_EQ((*raw)[lf - 1], '\r') << "line without CR at byte " << pos;
        names.push_back(raw->substr(pos, lf - 1 - pos));
        pos = lf + 1;
    }
    // A ranking of thirty rivals draws from the list without repeats.
    EXPECT_GE(names.size(), 30u);
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), names.size()) << "repeated names";
    for (const std::string& n : names) {
        EXPECT_EQ(utf8Problem(n), "") << n;
        EXPECT_GE(n.size(), 4u) << n;
        EXPECT_LE(n.size(), 29u) << n;
        EXPECT_EQ(n.find_first_of("\r%"), std::string::npos) << n;
        EXPECT_NE(n, txt(5, 0)) << "a rival carries the default name";
        EXPECT_NE(n, txt(5, 1)) << "a rival carries the default name";
    }
}

}  // namespace
