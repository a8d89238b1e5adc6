// Start-up reading of the settings and the save slots, and the two writers
// of those files.

#include <gtest/gtest.h>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"

namespace {

// Adds nothing to the fixture; it gives these tests their own suite name.
class StartUp : public ShellFixture {};

TEST_F(StartUp, FreshDirectoryGetsSettingsCopyAndFiveFirstRunSlots) {
    PlayerClass player;
    SaveStore store(fs);
    // The save folder is empty at this point, so this one call has to create both files as well as
    // fill the model.
    store.iniPlayer(player);

    // Byte for byte, which shows a plain copy: the template is indented with two spaces, while a
    // file the store has written out itself is indented with a tab.
    EXPECT_EQ(saved("belqorin5cf.xml"), std::optional<std::string>(kSettingsTemplate));
    EXPECT_TRUE(player.sound);
    EXPECT_FALSE(player.soundeff);
    EXPECT_EQ(player.languge, 1);

    pugi::xml_document doc;
    pugi::xml_node at = savedRoot("belqorin5data.xml", doc);
    int records = 0;
    for (pugi::xml_node a : at.children("a")) {
        ++records;
        const std::string id = a.attribute("id").value();
        SCOPED_TRACE("record " + id);
        EXPECT_EQ(attributeNames(a), firstGroupAttributes()) << "the template's attributes, in its order";
        // First-run flags are stored as "1" and not as "true", so the reader has to accept both
        // forms. "hero1" follows the id: slot 3 starts with hero 3.
        for (auto [attr, value] : std::vector<std::pair<const char*, std::string>>{
                 {"lc", "100"}, {"money", "200"}, {"gold", "10000"}, {"mayman", "100"}, {"hero1", id},
                 {"isnap1", "1"}, {"isnap6", "1"}, {"isnappc1", "1"}, {"isnappc6", "1"},
                 {"isinvitefirst", "1"}, {"issharefirst", "1"},
                 // everything else stays as the template has it
                 {"name", "Slot" + id}, {"hero2", "0"}, {"iscreate", "false"}, {"lv", "0"}}) {
            // A missing attribute reads as an empty string in pugixml, so it fails here and does
            // not pass for "0".
            EXPECT_EQ(std::string(a.attribute(attr).value()), value) << attr;
        }
    }
    // Without this count a file with no records would pass, as the loop would check nothing.
    EXPECT_EQ(records, 5);

    ASSERT_EQ(player.slots.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const CharObject& c = *player.slots[i];
        EXPECT_EQ(c.id, i + 1);
        EXPECT_EQ(c.hero1, i + 1);
        EXPECT_EQ(c.gold, 10000);
        EXPECT_TRUE(c.isnappc3);
        // The file still says "0", as checked above: the level is raised while reading, and the
        // stored record is not changed by it.
        EXPECT_EQ(c.lv, 1) << "a stored level 0 reads as 1";
        EXPECT_EQ(c.vuotaiid, 1) << "a stored stage 0 reads as 1";
    }
    EXPECT_EQ(player.texts.size(), 3u) << "the reader ends with the table load";
}

TEST_F(StartUp, OldDataFileGainsGroupsAndBadRecordsAreSkipped) {
    // Covers several spellings at once: "1" and "Yes" read as true, "no" as false.
    writeSaved("belqorin5cf.xml", "<at><a auto=\"1\" sound=\"no\" soundeff=\"Yes\" languge=\"true\"/></at>");
    // No record has the manual or boss group yet; slot 3 lacks "money" too.
    std::string data = "<at>" + dataRecord(1, {{"lv", "7"}, {"exp", "55"}}) + dataRecord(9, {{"money", "999"}}) +
                       dataRecord(2) + dataRecord(3, {{"lv", "0"}, {"exp", "40"}}, {"money"}) + dataRecord(4) +
                       dataRecord(5) + "</at>";
    // The record with id 9 stands second, so from there on a record's position no longer matches
    // its slot number.
    writeSaved("belqorin5data.xml", data);

    PlayerClass player;
    SaveStore store(fs);
    // Has to exist before iniPlayer runs, or the message about the bad record would not be
    // captured.
    eng::LogCapture log;
    store.iniPlayer(player);

    EXPECT_TRUE(player.autoBattle);
    EXPECT_FALSE(player.sound);
    EXPECT_TRUE(player.soundeff);
    EXPECT_EQ(player.languge, 1) << "\"true\" reads as language 1";
    ASSERT_EQ(player.slots.size(), 5u) << "the record with id 9 is no slot";
    EXPECT_TRUE(log.contains("id 9"));
    // The amount 999 occurs in the bad record alone, so it marks any slot filled from it.
    for (const auto& s : player.slots) EXPECT_NE(s->money, 999);
    // Points at the slot held by player. It is changed below, saved, and used again at the end as
    // the expected value, so player must not be read anew in between.
    CharObject* three = player.slotById(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->lv, 1);
    // Slot 3 was stored with level 0 and experience 40; slot 1, at level 7, keeps its 55.
    EXPECT_EQ(three->exp, 0) << "a level raised from 0 starts with no experience";
    EXPECT_EQ(player.slotById(1)->exp, 55);
    EXPECT_EQ(three->bk2, 0);

    three->money = 321;
    three->bk2 = 4;
    // Too large for a signed 32-bit number (at most 2147483647) but within unsigned range, so a
    // signed conversion on the way out or back would show.
    three->timebikip = 4000000000u;
    three->isboss = true;
    three->bosshp = 77;
    store.save(SlotsFile::kFile, player);
    store.save(SettingsFile::kFile, player);

    pugi::xml_document cf;
    pugi::xml_node settings = savedRoot("belqorin5cf.xml", cf).child("a");
    // The word "true" was read as language 1, and it is the number that goes back.
    EXPECT_STREQ(settings.attribute("languge").value(), "1");
    EXPECT_STREQ(settings.attribute("auto").value(), "true");
    EXPECT_STREQ(settings.attribute("sound").value(), "false");

    pugi::xml_document doc;
    pugi::xml_node at = savedRoot("belqorin5data.xml", doc);
    const std::vector<std::string> groups = {"bk1",  "bk2",    "bk3",    "bk4",       "bkexp",
                                             "timebikip", "isboss", "bosshp", "bosscount", "timeboss"};
    for (pugi::xml_node a : at.children("a")) {
        const int id = a.attribute("id").as_int();
        SCOPED_TRACE("record " + std::to_string(id));
        std::vector<std::string> names = attributeNames(a);
        if (id == 9) {
            EXPECT_STREQ(a.attribute("money").value(), "999") << "a record that is no slot is left as it is";
            EXPECT_FALSE(a.attribute("timebikip"));
            continue;
        }
        // Guards the next step: with fewer names than groups, end() minus the size would point
        // before the start of the vector.
        ASSERT_GE(names.size(), groups.size());
        // As the last ten names must be exactly the groups, the "money" that slot 3 gains has to
        // stand somewhere before them.
        EXPECT_EQ(std::vector<std::string>(names.end() - groups.size(), names.end()), groups)
            << "both groups appended, in order, at the end";
        if (id == 3) {
            EXPECT_STREQ(a.attribute("money").value(), "321") << "a missing attribute is gained, not dropped";
            EXPECT_STREQ(a.attribute("lv").value(), "1");
            EXPECT_STREQ(a.attribute("bk2").value(), "4");
            EXPECT_STREQ(a.attribute("timebikip").value(), "4000000000");
            EXPECT_STREQ(a.attribute("isboss").value(), "true");
            EXPECT_STREQ(a.attribute("bosshp").value(), "77");
            EXPECT_STREQ(a.attribute("isnap1").value(), "false") << "flags are written as words";
        }
    }

    // Read back by a fresh start: the values survive.
    PlayerClass again;
    // A second store and an empty model, so the values can only come from the files.
    SaveStore(fs).iniPlayer(again);
    ASSERT_NE(again.slotById(3), nullptr);
    EXPECT_EQ(*again.slotById(3), *three);
}

TEST_F(StartUp, SaveConfigOnFreshDirectoryCopiesTemplateThenUpdates) {
    PlayerClass player;
    player.languge = 2;  // anything but 1 is English and is stored as 0
    player.soundeff = true;
    // Nothing was read first, so the model's own values go over the copied template: "sound" is
    // "true" there and ends up "false".
    SaveStore(fs).save(SettingsFile::kFile, player);
    pugi::xml_document doc;
    pugi::xml_node a = savedRoot("belqorin5cf.xml", doc).child("a");
    EXPECT_STREQ(a.attribute("languge").value(), "0");
    EXPECT_STREQ(a.attribute("soundeff").value(), "true");
    EXPECT_STREQ(a.attribute("sound").value(), "false");
    EXPECT_STREQ(a.attribute("noads").value(), "false");
    // The four template attributes keep their places and "noads", which the template lacks, comes
    // last.
    EXPECT_EQ(attributeNames(a), (std::vector<std::string>{"auto", "sound", "soundeff", "languge", "noads"}));
}

TEST_F(StartUp, SettingsReadByTheFlagRuleAreWrittenBackInTheirOwnForm) {
    // Both strings are the attribute text of the one settings element, before reading and after
    // saving. The same word is written differently by field: "1" in "auto" becomes "true", while
    // "true" in "languge" becomes "1". An attribute the table does not know, such as "extra",
    // keeps its value and place.
    struct Case {
        const char* stored;
        const char* written;
        bool autoBattle;
        int languge;
    } cases[] = {
        // Attributes stay where they stand; the missing ones follow in table order.
        {"auto=\"1\" languge=\"true\"", "auto=\"true\" languge=\"1\" sound=\"false\" soundeff=\"false\" noads=\"false\"", true, 1},
        {"auto=\"no\" languge=\"0\"", "auto=\"false\" languge=\"0\" sound=\"false\" soundeff=\"false\" noads=\"false\"", false, 0},
        {"languge=\"Yes\" extra=\"kept\" auto=\"T\"",
         "languge=\"1\" extra=\"kept\" auto=\"true\" sound=\"false\" soundeff=\"false\" noads=\"false\"", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSaved("belqorin5cf.xml", std::string("<at><a ") + c.stored + "/></at>");
        PlayerClass player;
        SaveStore store(fs);
        EXPECT_TRUE(store.read(SettingsFile::kFile, player));
        EXPECT_EQ(player.autoBattle, c.autoBattle);
        EXPECT_EQ(player.languge, c.languge);
        ASSERT_TRUE(store.save(SettingsFile::kFile, player));
        // Compares the whole file, so the declaration, the tab and the space before the closing
        // slash are fixed too.
        EXPECT_EQ(saved("belqorin5cf.xml"),
                  std::optional<std::string>(std::string("<?xml version=\"1.0\"?>\n<at>\n\t<a ") + c.written + " />\n</at>\n"));
    }
}

TEST_F(StartUp, LongNameIsCutAtCharacterBoundary) {
    // 38 ASCII bytes then a two-byte letter: 40 bytes, one over the width.
    std::string name = std::string(38, 'a') + "\xC3\xA2";
    // At a width of 39 the cut would fall between the two bytes of the last letter, so the whole
    // letter goes and 38 bytes remain.
    writeSaved("belqorin5data.xml", "<at>" + dataRecord(1, {{"name", name}}) + "</at>");
    PlayerClass player;
    SaveStore(fs).read(SlotsFile::kFile, player);
    // One record gives one slot: read does not make up slots for ids the file lacks.
    ASSERT_EQ(player.slots.size(), 1u);
    EXPECT_EQ(player.slots[0]->name, std::string(38, 'a'));
}

}  // namespace
