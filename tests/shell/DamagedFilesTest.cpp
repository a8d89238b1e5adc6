// Save files and tables of the wrong form: deeply nested, empty, another
// root, several roots, text, foreign elements, and data files none of whose
// records is a save slot. Each is kept aside byte for byte and rebuilt
// before anything walks it.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/model/Saturating.h"
#include "shell/save/SaveFile.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/HeroFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/WarBagFile.h"
#include "shell/save/QuestFile.h"

namespace {

// <at><a> holding `depth` nested elements: one record, far too deep.
std::string deepFile(int depth) {
    std::string out = "<at><a id=\"1\">";
    // Each level costs 7 bytes, three for the opening tag and four for the closing one, and the 16
    // covers the nine bytes that close the record and the root. deepFile(200000) is 14 + 1,400,000
    // + 9 = 1,400,023 bytes, appended without regrowing the string.
    out.reserve(out.size() + static_cast<size_t>(depth) * 7 + 16);
    for (int i = 0; i < depth; ++i) out += "<a>";
    for (int i = 0; i < depth; ++i) out += "</a>";
    return out + "</a></at>";
}

// Each row breaks one rule of the form, or none. The fault is a fragment looked up inside the
// reported reason, so the wording around it may change but the fragment may not. Record numbers in
// it count from 1.
TEST(SaveFileForm, OnlyARootAtOfAttributeRecordsIsAccepted) {
    struct Case {
        const char* label;
        std::string bytes;
        const char* fault;  // nullptr: accepted
    };
    const Case cases[] = {
        {"records", "<?xml version=\"1.0\"?>\n<at>\n\t<a id=\"1\" />\n\t<a id=\"2\" />\n</at>\n", nullptr},
        {"no records", "<at />", nullptr},
        {"empty", "", "holds no element"},
        {"declaration only", "<?xml version=\"1.0\"?>\n", "holds no element"},
        {"wrong root", "<ranks><a id=\"1\"/></ranks>", "its root is <ranks>, not <at>"},
        {"records outside the root", "<at><a id=\"1\"/></at><a id=\"2\"/>", "more than one root"},
        {"text in a record", "<at><a id=\"1\">hello</a></at>", "record 1 holds text or elements"},
        {"element in a record", "<at><a id=\"1\"/><a id=\"2\"><b/></a></at>", "record 2 holds text or elements"},
        {"foreign record", "<at><a id=\"1\"/><b id=\"2\"/></at>", "record 2 is <b>, not <a>"},
        {"text in the root", "<at>words<a id=\"1\"/></at>", "its root holds text"},
        {"cdata in the root", "<at><![CDATA[x]]></at>", "its root holds text"},
        {"deep", deepFile(1000), "record 1 holds text or elements"},
        {"cut short", "<at><a id=\"1\" lv=\"3", "does not parse"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        std::string why;
        // Both outputs are fresh for each case, so a reason or nodes from the case before cannot
        // satisfy the checks below.
        const bool ok = SaveFile::parse(c.bytes, doc, &why);
        EXPECT_EQ(ok, c.fault == nullptr) << c.label << ": " << why;
        if (c.fault) {
            EXPECT_NE(why.find(c.fault), std::string::npos) << c.label << ": " << why;
            EXPECT_FALSE(doc.first_child()) << c.label << ": a refused document is emptied";
        }
    }
}

class DamagedFiles : public ShellFixture {
protected:
    // Starts up and opens slot 2 as a played character, reading every one of its files.
    void open(PlayerClass& player, SaveStore& store) {
        store.iniPlayer(player);
        // A fatal assertion in a helper returns from the helper only; the calling test runs on.
        // The size is checked because slots[1] is used next.
        ASSERT_GE(player.slots.size(), 2u);
        // The index is a place in the list, not an id. The callers' files end in _2, so their data
        // file must put slot 2 second.
        player.beginCharacter(player.slots[1]);
        player.character->iscreate = true;
        store.readKinds(ReadAt::PlayedStart, player);
        store.readKinds(ReadAt::CharacterStart, player);
        // The war bag is asked for by its own kind, apart from the two groups read above.
        store.read(WarBagFile::kFile, player);
    }

    // Empties the save directory between the cases of one test.
    void clearSaves() {
        // This also drops the .corrupt copies and rebuilt files of the case before, so it must run
        // before writeSaved, never after. A directory that does not exist yet is no error here.
        std::filesystem::remove_all(tmp.path() + "save");
        std::filesystem::create_directories(tmp.path() + "save");
    }

    // Whether the store kept exactly these bytes aside under "<name>.corrupt".
    void expectKeptAside(const SaveStore& store, const std::string& name, const std::string& bytes) {
        // The store lists full paths, so the bare name is turned into the same form before the
        // comparison.
        const std::string aside = fs.writablePathFor("\\" + name + ".corrupt");
        EXPECT_NE(std::find(store.keptAside().begin(), store.keptAside().end(), aside), store.keptAside().end())
            << name << " is listed for the player";
        // Comparing optionals keeps a missing file apart from an empty one, which matters because
        // some cases damage a file by emptying it.
        EXPECT_EQ(tmp.read(saveName(name + ".corrupt")), std::optional<std::string>(bytes)) << name;
    }

    // The saved file is of the record form; its record count.
    size_t records(const std::string& name) {
        std::optional<std::string> bytes = saved(name);
        pugi::xml_document doc;
        // The && keeps a missing file from being dereferenced. The check is non-fatal because a
        // fatal one cannot stand in a function that returns a value; after a failure the document
        // is empty and the count is 0.
        EXPECT_TRUE(bytes && SaveFile::parse(*bytes, doc)) << name << " is whole";
        size_t n = 0;
        for ([[maybe_unused]] pugi::xml_node a : doc.child("at").children("a")) ++n;
        return n;
    }
};

TEST_F(DamagedFiles, EveryKindOfFileOfTheWrongFormIsKeptAsideAndRebuilt) {
    const std::string empty = "";
    const std::string wrongRoot = "<ranks><a id=\"1\"/></ranks>";
    // The first root is valid and has no records, so looking only at <at> would take this for an
    // ordinary empty list. Only the check for a second root catches it.
    const std::string outside = "<at/><a id=\"1\" lv=\"3\"/>";
    const std::string text = "<at><a id=\"1\">text</a></at>";
    struct Kind {
        const char* name;
        const std::string& bytes;
        size_t rebuiltRecords;  // a template copy, or none for the owned lists
    };
    // Zero records are right for the hero, item and bag lists, which start out empty. The other
    // kinds must come back with as many records as their template, such as five slots in the data
    // file.
    const Kind kinds[] = {
        {"belqorin5cf.xml", wrongRoot, 1},        {"belqorin5data.xml", empty, 5},
        {"belqorin5hero_2.xml", outside, 0},      {"belqorin5item_2.xml", empty, 0},
        {"belqorin5iteminbag_2.xml", text, 0},    {"belqorin5quest_2.xml", empty, 2},
        {"belqorin5house_2.xml", outside, 3},     {"belqorin5board_2.xml", text, 2},
        {"belqorin5world_2.xml", wrongRoot, 2},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        clearSaves();
        writeSaved(k.name, k.bytes);
        PlayerClass player;
        // A new store for each kind starts with an empty keptAside list, and the log capture is
        // set up before open so that it sees the message.
        SaveStore store(fs);
        eng::LogCapture log;
        open(player, store);
        expectKeptAside(store, k.name, k.bytes);
        EXPECT_TRUE(log.contains("is damaged"));
        EXPECT_EQ(records(k.name), k.rebuiltRecords) << "rebuilt from its template, or empty";
    }
}

TEST_F(DamagedFiles, DeeplyNestedFilesAreKeptAsideWithoutWalkingThem) {
    // Deep enough that freeing or writing it node by node would overflow the stack.
    const std::string deep = deepFile(200000);
    writeSaved("belqorin5hero_2.xml", deep);
    writeSaved("belqorin5item_2.xml", deep);
    writeSaved("belqorin5quest_2.xml", deepFile(20000));
    PlayerClass player;
    SaveStore store(fs);
    open(player, store);
    expectKeptAside(store, "belqorin5hero_2.xml", deep);
    expectKeptAside(store, "belqorin5item_2.xml", deep);
    expectKeptAside(store, "belqorin5quest_2.xml", deepFile(20000));
    // The damaged file did hold one outer record with an id, so an empty list shows that nothing
    // was salvaged from it.
    EXPECT_TRUE(player.heroes.empty());
    EXPECT_EQ(player.quests.size(), 2u) << "the quests come from the template again";

    // The saves of leaving the city write small files of one root each.
    player.heroes.push_back(std::make_shared<HeroObject>());
    store.save(HeroFile::kFile, player);
    store.save(ItemFile::kFile, player);
    store.save(QuestFile::kFile, player);
    // The counts follow the model, not the damaged files: the one hero pushed above, no items, and
    // the two template quests.
    EXPECT_EQ(records("belqorin5hero_2.xml"), 1u);
    EXPECT_EQ(records("belqorin5item_2.xml"), 0u);
    EXPECT_EQ(records("belqorin5quest_2.xml"), 2u);
    // The damaged quest file was 140,023 bytes, so a size below 2000 shows that none of its
    // nesting was carried into the new one.
    EXPECT_LT(saved("belqorin5quest_2.xml")->size(), 2000u) << "no re-save grows the file";
}

// A root without records passes SaveFile::parse, so this is a separate rule for kinds that have a
// template. For an owned list such as the heroes, the same content is a normal empty file.
TEST_F(DamagedFiles, TemplateCopiesWithoutRecordsAreMadeAgain) {
    // An empty world file would leave the campaign without worlds for good.
    for (const char* name : {"belqorin5world_2.xml", "belqorin5quest_2.xml", "belqorin5cf.xml"}) {
        SCOPED_TRACE(name);
        clearSaves();
        writeSaved(name, "<?xml version=\"1.0\"?>\n<at />\n");
        PlayerClass player;
        SaveStore store(fs);
        open(player, store);
        expectKeptAside(store, name, "<?xml version=\"1.0\"?>\n<at />\n");
        EXPECT_GT(records(name), 0u);
    }
    EXPECT_EQ(tmp.read(saveName("belqorin5world_2.xml")), tmp.read("assets/belqorin5world.xml"))
        << "the world file is the template again";
}

TEST_F(DamagedFiles, ADataFileWithoutOneUsableSlotIdIsRebuiltFromItsTemplate) {
    // Every record's id fails its check: not a number, negative, beyond 64 bits, out of range, missing.
    std::string data = "<at>";
    // The third id is 2^63, one past the largest signed 64-bit value; 6 and 0 lie just outside the
    // slot ids 1 to 5. The gold of 77 marks these records, so a value leaking into a rebuilt slot
    // would show.
    for (const char* id : {"abc", "-3", "9223372036854775808", "6", "0"})
        data += dataRecord(1, {{"id", id}, {"gold", "77"}});
    // The last argument names attributes to leave out, which gives the record with no id at all.
    data += dataRecord(1, {{"gold", "77"}}, {"id"}) + "</at>";
    writeSaved("belqorin5data.xml", data);

    PlayerClass player;
    SaveStore store(fs);
    eng::LogCapture log;
    store.iniPlayer(player);
    expectKeptAside(store, "belqorin5data.xml", data);
    EXPECT_TRUE(log.contains("none of its records is a save slot"));
    ASSERT_EQ(player.slots.size(), 5u);
    for (int id = 1; id <= 5; ++id) {
        ASSERT_TRUE(player.slotById(id)) << id;
        EXPECT_EQ(player.slotById(id)->gold, 10000) << "first-run values, slot " << id;
    }
    EXPECT_EQ(records("belqorin5data.xml"), 5u);

    // One usable record is enough for the file to be read as it is.
    clearSaves();
    // The record with id "x" is skipped and the missing slots are not filled in, so the list has
    // one entry: slot 3, at index 0.
    writeSaved("belqorin5data.xml", "<at>" + dataRecord(3, {{"gold", "77"}}) + dataRecord(1, {{"id", "x"}}) + "</at>");
    PlayerClass partial;
    SaveStore again(fs);
    again.iniPlayer(partial);
    EXPECT_TRUE(again.keptAside().empty());
    ASSERT_EQ(partial.slots.size(), 1u);
    EXPECT_EQ(partial.slots[0]->gold, 77);
}

TEST_F(DamagedFiles, StoredValuesAreHeldToTheirFieldsRangeWhenRead) {
    // Record 1 keeps its defaults and is there to put slot 2 at index 1, where open() looks for
    // it.
    writeSaved("belqorin5data.xml",
               "<at>" + dataRecord(1) +
                   dataRecord(2, {{"gold", "99999999999"}, {"money", "-5"}, {"lv", "100000"}, {"mayman", "250"},
                                  {"thecup", "-99999999999"}, {"exp", "2147483647"}, {"iscreate", "true"}}) +
                   "</at>");
    writeSaved("belqorin5hero_2.xml",
               "<at><a id=\"3\" idrd=\"99999999999\" lv=\"-3\" exp=\"-1\" upc8=\"2147483647\" "
               "upc3=\"-9223372036854775809\" skup1=\"123456\"/></at>");
    PlayerClass player;
    SaveStore store(fs);
    open(player, store);
    const CharObject& c = *player.character;
    EXPECT_EQ(c.gold, sat::kAmount.hi);
    EXPECT_EQ(c.money, 0);
    EXPECT_EQ(c.lv, sat::kLevel.hi);
    EXPECT_EQ(c.mayman, 100);
    EXPECT_EQ(c.thecup, sat::kScore.lo);
    EXPECT_EQ(c.exp, sat::kAmount.hi);
    ASSERT_EQ(player.heroes.size(), 1u);
    const HeroObject& h = *player.heroes[0];
    // Values are clamped, not cut to 32 bits: 99999999999 would otherwise wrap to 1215752191, a
    // believable but wrong key.
    EXPECT_EQ(h.idrd, INT_MAX) << "keys keep the whole int range";
    EXPECT_EQ(h.lv, 0);
    EXPECT_EQ(h.exp, 0);
    EXPECT_EQ(h.upc8, sat::kStat.hi);
    // The stored number is one below the smallest signed 64-bit value, so even text that overflows
    // the widest integer must end at the lower bound.
    EXPECT_EQ(h.upc3, sat::kStat.lo);
    EXPECT_EQ(h.skup1, sat::kLevel.hi);
}

TEST_F(DamagedFiles, ATemplateOfTheWrongFormIsNeverCopied) {
    // Replaces the template itself with one of two roots, so there is no good source to rebuild
    // from.
    asset("belqorin5world.xml", "<at><a id=\"1\"/></at><at><a id=\"2\"/></at>");
    PlayerClass player;
    SaveStore store(fs);
    eng::LogCapture log;
    store.iniPlayer(player);
    player.beginCharacter(player.slots[0]);
    // The read has to report failure and leave neither a save file nor worlds in the model,
    // instead of passing the bad form on to slot 1.
    EXPECT_FALSE(store.readKinds(ReadAt::CharacterStart, player));
    EXPECT_FALSE(tmp.exists(saveName("belqorin5world_1.xml")));
    EXPECT_TRUE(player.worlds.empty());
    EXPECT_TRUE(log.contains("belqorin5world.xml"));
}

}  // namespace
