// Frames named from the catalogs: every hero, skill and item the game's data
// tables hold has its pictures, at every level the item can have. The
// catalogs are read from the source tree's data tables; until they are
// there, the tests say so and skip.

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kAssets = BELQ_BUILD_ASSETS;
const std::string kSource = std::string(BELQ_SOURCE_DIR) + "/assets/";

// Every frame name of every built property list.
std::set<std::string> builtFrames() {
    std::set<std::string> names;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(kAssets, ec); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file() || it->path().extension() != ".plist") continue;
        pugi::xml_document doc;
        if (!doc.load_file(it->path().c_str())) continue;
        pugi::xml_node dict = doc.child("plist").child("dict");
        for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
            if (std::string(k.text().get()) != "frames") continue;
            for (pugi::xml_node f = k.next_sibling("dict").child("key"); f; f = f.next_sibling("key"))
                names.insert(f.text().get());
        }
    }
    return names;
}

// The records of a data table, or false when the table is not in the tree.
bool records(const std::string& file, pugi::xml_document* doc, std::vector<pugi::xml_node>* out) {
    std::string path = kSource + file;
    if (!fs::exists(path)) return false;
    auto r = doc->load_file(path.c_str());
    EXPECT_TRUE(r) << path << ": " << r.description();
    for (pugi::xml_node a = doc->child("at").child("a"); a; a = a.next_sibling("a")) out->push_back(a);
    EXPECT_FALSE(out->empty()) << path << " has no records";
    return true;
}

std::string fmt(const char* pattern, int a, int b = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

TEST(SpriteCatalog, EveryItemHasAnIconAtEveryLevel) {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> items;
    if (!records("belqorin5item.xml", &doc, &items)) GTEST_SKIP() << "no item catalog in the tree yet";
    auto frames = builtFrames();
    std::map<int, std::set<int>> levels;
    for (auto a : items) {
        int id = a.attribute("id").as_int();
        for (int lv = a.attribute("lvmin").as_int(); lv <= a.attribute("lvmax").as_int(); ++lv) levels[id].insert(lv);
    }
    // Levels handed out by the game itself, outside the catalog's ranges:
    // gift-code cards, level-1 rewards and starting items, refund stones, gems.
    for (int lv : {1, 3, 4}) levels[18].insert(lv);
    for (int id : {19, 20, 21, 22, 23, 24, 28}) levels[id].insert(1);
    for (int lv = 1; lv <= 10; ++lv) levels[15].insert(lv);
    for (int lv = 1; lv <= 6; ++lv) levels[29].insert(lv);
    for (const auto& [id, lvs] : levels) {
        if (!std::any_of(items.begin(), items.end(), [&](auto a) { return a.attribute("id").as_int() == id; })) continue;
        for (int lv : lvs) EXPECT_TRUE(frames.count(fmt("itemicon%d_%d.png", id, lv))) << fmt("itemicon%d_%d.png", id, lv);
    }
    for (int star = 0; star <= 7; ++star) EXPECT_TRUE(frames.count(fmt("mvitem%d.png", star)));
}

TEST(SpriteCatalog, EveryHeroHasItsPortraitsAndGradePictures) {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> heroes;
    if (!records("belqorin5hero.xml", &doc, &heroes)) GTEST_SKIP() << "no hero catalog in the tree yet";
    auto frames = builtFrames();
    for (auto a : heroes) {
        int id = a.attribute("id").as_int(), type = a.attribute("type").as_int(), star = a.attribute("star").as_int();
        for (const char* p : {"heroicon%d.png", "heroicon%d_dis.png", "heroiconvong%d.png"})
            EXPECT_TRUE(frames.count(fmt(p, id))) << fmt(p, id);
        for (const char* p : {"herotype%d.png", "herotype%d_dis.png"})
            EXPECT_TRUE(frames.count(fmt(p, type))) << "hero " << id << ": " << fmt(p, type);
        for (const char* p : {"donghanh%d.png", "mvstarsmall%d.png", "mvitem%d.png", "mvitemvong%d.png"})
            EXPECT_TRUE(frames.count(fmt(p, star))) << "hero " << id << ": " << fmt(p, star);
    }
}

TEST(SpriteCatalog, EverySkillHasItsIconAndRing) {
    pugi::xml_document doc;
    std::vector<pugi::xml_node> skills;
    if (!records("belqorin5skill.xml", &doc, &skills)) GTEST_SKIP() << "no skill catalog in the tree yet";
    auto frames = builtFrames();
    for (auto a : skills) {
        int id = a.attribute("id").as_int(), star = a.attribute("star").as_int(), type = a.attribute("type").as_int();
        EXPECT_TRUE(frames.count(fmt("skillicon%d.png", id))) << fmt("skillicon%d.png", id);
        EXPECT_TRUE(frames.count(fmt("mvitemvong%d.png", star))) << "skill " << id;
        EXPECT_TRUE(frames.count(fmt("mvskilltype%d.png", type))) << "skill " << id;
    }
}

}  // namespace
