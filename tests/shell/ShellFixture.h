/*
 * Sets up templates and an empty save folder on disk, so that save-store tests run without the
 * game's real assets. Free functions build data records and list attribute names; the fixture's
 * constructor writes the templates through tmp before a test body runs, and fs is opened on the
 * same two folders. A test may seed a save file first, then runs a store over fs and checks the
 * bytes or the parsed root that the store left on disk.
 */
#pragma once
// A small world for the save-store tests: a temporary asset root holding
// fixture templates and tables, and an empty writable directory. Each
// test builds its own model and store on top of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/FileSystem.h"
#include "support/TempDir.h"

// The data file's first group, in the template's order.
inline const std::vector<std::string>& firstGroupAttributes() {
    // Built at the first call and returned by reference, so begin() and end() taken from separate
    // calls belong to one vector, as dataRecord needs.
    static const std::vector<std::string> names = {
        "id",       "iscreate", "lc",       "thecup",     "name",          "lv",           "exp",
        "money",    "gold",     "hero1",    "hero2",      "hero3",         "hero4",        "hero5",
        "vip",      "countnap", "mayman",   "shoptime",   "timesummond1",  "timesummond2", "vuotaiid",
        "timebuysilver", "isnap1", "isnap2", "isnap3",    "isnap4",        "isnap5",       "isnap6",
        "isnappc1", "isnappc2", "isnappc3", "isnappc4",   "isnappc5",      "isnappc6",     "isgiftcode",
        "timevideo", "timereceive", "timeinvite", "timeshare", "isinvitefirst", "issharefirst", "boardid",
    };
    return names;
}

// A data template record: every first-group attribute, "name" SlotN, "id" N,
// everything else 0 (flags "false"), with overrides.
inline std::string dataRecord(int id, const std::vector<std::pair<std::string, std::string>>& overrides = {},
                              const std::vector<std::string>& omit = {}) {
    std::string out = "<a";
    for (const std::string& n : firstGroupAttributes()) {
        // Leaving out wins over overriding: a first-group name in both lists is skipped here, and
        // the second loop passes over it as well.
        if (std::find(omit.begin(), omit.end(), n) != omit.end()) continue;
        std::string v = "0";
        // The prefix test marks flags by name alone: "iscreate" and "isnap1" become "false", while
        // "lc" or "gold" keep "0".
        if (n == "id") v = std::to_string(id);
        else if (n == "name") v = "Slot" + std::to_string(id);
        else if (n.rfind("is", 0) == 0) v = "false";
        // There is no break, so the last override of a repeated name wins.
        for (const auto& o : overrides)
            if (o.first == n) v = o.second;
        // Values go in unescaped, so an override must not hold a quote, an ampersand or a
        // less-than sign.
        out += " " + n + "=\"" + v + "\"";
    }
    // Overrides outside the first group are added after it, in the order given. With {{"bk1",
    // "3"}} the record ends in bk1="3".
    for (const auto& o : overrides) {
        if (std::find(firstGroupAttributes().begin(), firstGroupAttributes().end(), o.first) ==
            firstGroupAttributes().end())
            out += " " + o.first + "=\"" + o.second + "\"";
    }
    return out + "/>";
}

// The attribute names of an element, in order.
inline std::vector<std::string> attributeNames(const pugi::xml_node& node) {
    std::vector<std::string> out;
    for (pugi::xml_attribute a : node.attributes()) out.emplace_back(a.name());
    return out;
}

// Google Test builds a new object for each test, so files saved by one test are not there for the
// next.
class ShellFixture : public ::testing::Test {
protected:
    // The layout counts as well as the values, since a fresh start is compared with this text byte
    // for byte. It has no "noads", which lets a test see that attribute being gained.
    static constexpr const char* kSettingsTemplate =
        "<?xml version=\"1.0\"?>\n<at>\n  <a auto=\"false\" sound=\"true\" soundeff=\"false\" languge=\"1\" />\n</at>\n";
    static constexpr const char* kQuestTemplate =
        "<at>"
        "<a id=\"1\" name=\"Thu linh\" nameen=\"Chieftain\" star=\"2\" isok=\"false\" isget=\"false\" it1=\"18\" "
        "it2=\"20\" itlv1=\"1\" itlv2=\"2\" itc1=\"3\" itc2=\"4\"/>"
        "<a id=\"2\" name=\"Chien binh\" nameen=\"Warrior\" star=\"3\" isok=\"false\" isget=\"false\" it1=\"21\" "
        "it2=\"22\" itlv1=\"1\" itlv2=\"1\" itc1=\"1\" itc2=\"1\"/>"
        "</at>";
    // The ids run 1, 2, 4: the third record is not id 3, so position and id cannot be mixed up
    // unnoticed.
    static constexpr const char* kHouseTemplate =
        "<at>"
        "<a id=\"1\" name=\"Nha chinh\" des=\"Mo khoa\" nameen=\"Main house\" desen=\"Caps the others\" lv=\"0\" "
        "timeup=\"0\" isup=\"false\" lc=\"7\"/>"
        "<a id=\"2\" name=\"Lo ren\" des=\"Cong\" nameen=\"Forge\" desen=\"Attack\" lv=\"0\" timeup=\"0\" "
        "isup=\"false\" lc=\"0\"/>"
        "<a id=\"4\" name=\"Kho\" des=\"Tui\" nameen=\"Store room\" desen=\"War bag\" lv=\"3\" timeup=\"0\" "
        "isup=\"false\" lc=\"0\"/>"
        "</at>";
    static constexpr const char* kWorldTemplate =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<at>\n"
        "    <a id=\"1\" star=\"0\" score=\"0\" lv=\"1\" it1=\"1\" it2=\"2\" it3=\"3\" it4=\"4\" it5=\"5\" "
        "itlv1=\"1\" itlv2=\"1\" itlv3=\"1\" itlv4=\"1\" itlv5=\"1\" __x=\"120\" __y=\"100\"/>\n"
        "    <a id=\"2\" star=\"0\" score=\"0\" lv=\"5\" it1=\"6\" it2=\"7\" it3=\"8\" it4=\"9\" it5=\"10\" "
        "itlv1=\"2\" itlv2=\"2\" itlv3=\"2\" itlv4=\"2\" itlv5=\"2\" __x=\"300.5\" __y=\"415\"/>\n"
        "</at>\n";

    // The folder names are joined to tmp.path() with no separator, so that path has to end in one
    // for fs to find what tmp writes under "assets/".
    ShellFixture() : fs(tmp.path() + "assets", tmp.path() + "save") {
        // Writing a file and removing it again leaves the save folder in place but empty.
        tmp.write("save/.keep", "");
        tmp.remove("save/.keep");
        asset("belqorin5cf.xml", kSettingsTemplate);
        std::string data = "<at>";
        for (int id = 1; id <= 5; ++id) data += dataRecord(id);
        asset("belqorin5data.xml", data + "</at>");
        asset("belqorin5quest.xml", kQuestTemplate);
        asset("belqorin5house.xml", kHouseTemplate);
        asset("belqorin5board.xml", boardTemplate());
        asset("belqorin5world.xml", kWorldTemplate);
        // The second text has no "nameen", yet it counts as a record: the table holds three.
        asset("belqorin5text.xml",
              "<at><a name=\"Bat dau\" nameen=\"Start\"/><a name=\"Chi tieng Viet\"/>"
              "<a name=\"Thoat\" nameen=\"Quit\"/></at>");
        asset("belqorin5hero.xml",
              "<at><a id=\"1\" name=\"Long\" nameen=\"Dragon\" star=\"3\" type=\"1\" hero1=\"2\"/>"
              "<a id=\"2\" name=\"Ho\" nameen=\"Tiger\" star=\"4\" type=\"2\"/></at>");
        asset("belqorin5item.xml",
              "<at><a id=\"5\" type=\"3\" name=\"Giap\" nameen=\"Armour\" lvmax=\"4\" pricem=\"1\" ismoney=\"0\" "
              "pricesell=\"1\"/>"
              "<a id=\"20\" type=\"15\" name=\"Da\" nameen=\"Stone\" lvmax=\"2\" pricem=\"1\" ismoney=\"1\" "
              "pricesell=\"1\"/></at>");
        asset("belqorin5skill.xml",
              "<at><a id=\"1\" type=\"1\" name=\"Chem\" nameen=\"Slash\" star=\"1\"/>"
              "<a id=\"2\" type=\"0\" name=\"Giap sat\" nameen=\"Iron skin\" star=\"2\"/></at>");
    }

    // Each record gets 61 attributes: five written by hand, five hero ids, five hero levels, and
    // 23 each of atk and atkscore. Only "id" and "idname1" differ between the two records.
    static std::string boardTemplate() {
        std::string out = "<at>";
        for (int id = 1; id <= 2; ++id) {
            out += "<a id=\"" + std::to_string(id) + "\" idname1=\"" + std::to_string(id == 1 ? 0 : 4) +
                   "\" idlv1=\"3\" timeup=\"0\" isatk=\"false\"";
            for (int k = 1; k <= 5; ++k) out += " heroid1_" + std::to_string(k) + "=\"0\"";
            for (int k = 1; k <= 5; ++k) out += " herolv1_" + std::to_string(k) + "=\"0\"";
            for (int k = 1; k <= 23; ++k) out += " atk" + std::to_string(k) + "=\"0\"";
            for (int k = 1; k <= 23; ++k) out += " atkscore" + std::to_string(k) + "=\"0\"";
            out += "/>";
        }
        return out + "</at>";
    }

    void asset(const std::string& name, const std::string& bytes) { tmp.write("assets/" + name, bytes); }
    // The save-store name in the writable directory (names start with a backslash).
    std::string saveName(const std::string& name) const { return "save/\\" + name; }
    // Reads through tmp and not through fs, so a test sees what is on disk.
    std::optional<std::string> saved(const std::string& name) const { return tmp.read(saveName(name)); }
    void writeSaved(const std::string& name, const std::string& bytes) { tmp.write(saveName(name), bytes); }

    // Parses a saved file; fails the test when it does not parse.
    pugi::xml_node savedRoot(const std::string& name, pugi::xml_document& doc) const {
        // The node returned points into doc, so the caller owns doc and must keep it alive while
        // using the node. The bytes may go at return, because load_buffer parses its own copy.
        std::optional<std::string> bytes = saved(name);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. An empty
        // node goes back instead, and looking up children on it finds nothing.
        EXPECT_TRUE(bytes.has_value()) << name;
        if (!bytes) return {};
        EXPECT_TRUE(doc.load_buffer(bytes->data(), bytes->size())) << name;
        return doc.child("at");
    }

    // Must stay above fs: members are initialised in the order they are declared, and fs takes its
    // paths from tmp.
    TempDir tmp;
    eng::FileSystem fs;
};
