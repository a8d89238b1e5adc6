// A character's own files: the first opening from templates, the writers,
// and reading everything back into a fresh model.

#include <gtest/gtest.h>

#include <cmath>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/HeroFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/WarBagFile.h"
#include "shell/save/QuestFile.h"
#include "shell/save/HouseFile.h"
#include "shell/save/ArenaFile.h"
#include "shell/save/RankFile.h"
#include "shell/save/WorldFile.h"

namespace {

// Puts a character's files through their whole life: made from templates, changed in memory,
// saved, and read back. Most tests call iniPlayer first to fill the slots, then beginCharacter to
// choose one, and then readKinds to load that slot's records. For round trips a second PlayerClass
// and SaveStore are started on the same file system, so a value can reach them only through the
// files. The coordinate and ranking tests at the end stand apart from the fixture and call their
// file classes directly.
class CharacterFiles : public ShellFixture {
protected:
    // Starts up and opens slot n as the character-slot scene does for a
    // slot never played, with one hero and two stacks as starting goods.
    void openFresh(PlayerClass& player, SaveStore& store, int n) {
        // Slots exist only after iniPlayer. Ids count from 1 and the vector from 0, so slot 2 is
        // slots[1], and the id is looked up before the index is used. A failed ASSERT here leaves
        // this helper alone; the calling test runs on.
        store.iniPlayer(player);
        ASSERT_NE(player.slotById(n), nullptr);
        player.beginCharacter(player.slots[n - 1]);
        ASSERT_FALSE(player.character->iscreate);
        auto hero = std::make_shared<HeroObject>();
        hero->id = player.character->hero1;
        // The hero's numbers differ from one another so that two swapped attributes would show up
        // in a comparison, and tiemnang4 is negative to prove that the sign survives.
        hero->idrd = 4242;
        hero->lv = 1;
        hero->status = 5;
        hero->star = 7;
        hero->skstatic1 = 3;
        hero->skup1 = 1;
        hero->tiemnang1 = 11;
        hero->tiemnang4 = -4;
        hero->lc = 250;
        player.heroes.push_back(hero);
        // The idrd values become 1018 and 1028, which keeps the two stacks apart by both id and
        // idrd.
        for (int id : {18, 28}) {
            auto item = std::make_shared<ItemObject>();
            item->id = id;
            item->idrd = 1000 + id;
            item->count = 3;
            item->lv = 1;
            item->star = 1;
            player.store.push_back(item);
        }
        // The hero and item files are written while iscreate is still false. The flag is set and
        // the slots file saved afterwards, so a slot marked as created already has its goods on
        // disk.
        store.save(HeroFile::kFile, player);
        store.save(ItemFile::kFile, player);
        player.character->iscreate = true;
        store.save(SlotsFile::kFile, player);
        // This step reads the quests, houses, entrants and worlds, which a new slot gets from the
        // templates. Heroes and items belong to PlayedStart and are already in memory here.
        ASSERT_TRUE(store.readKinds(ReadAt::CharacterStart, player));
        player.slotOpen = true;
    }
};

TEST_F(CharacterFiles, FirstOpeningCopiesTemplates) {
    PlayerClass player;
    SaveStore store(fs);
    openFresh(player, store, 2);

    EXPECT_EQ(saved("belqorin5world_2.xml"), std::optional<std::string>(kWorldTemplate));
    EXPECT_EQ(saved("belqorin5quest_2.xml"), std::optional<std::string>(kQuestTemplate));
    // Nodes from pugixml are handles into their document, so doc has to outlive them. Each later
    // load into doc makes the old handles invalid, which is why "at" is assigned again for every
    // file.
    pugi::xml_document doc;
    pugi::xml_node at = savedRoot("belqorin5house_2.xml", doc);
    EXPECT_STREQ(at.find_child_by_attribute("a", "id", "1").attribute("lv").value(), "1");
    EXPECT_STREQ(at.find_child_by_attribute("a", "id", "4").attribute("lv").value(), "3");

    ASSERT_EQ(player.houses.size(), 3u);
    // find looks up by id, not by position: house 4 is found although the list holds three.
    EXPECT_EQ(player.houses.find(1)->lv, 1);
    EXPECT_EQ(player.houses.find(1)->name, "Nha chinh") << "language 1 reads \"name\"";
    EXPECT_EQ(player.houses.find(4)->des, "Tui");
    EXPECT_EQ(player.quests.find(2)->name, "Chien binh");
    EXPECT_EQ(player.quests.find(1)->itc2, 4);
    ASSERT_EQ(player.entrants.size(), 2u);
    EXPECT_EQ(player.entrants.find(2)->idname1, 4);
    ASSERT_EQ(player.worlds.size(), 2u);
    // An "__y" of 100 gives 415 - 100 = 315, while x is taken over without a flip.
    EXPECT_EQ(player.worlds[0]->y, 315.0f) << "y = 415 - \"__y\"";
    EXPECT_EQ(player.worlds[1]->x, 300.5f);
    EXPECT_EQ(player.worlds[1]->it5, 10);

    std::optional<std::string> heroFile = saved("belqorin5hero_2.xml");
    ASSERT_TRUE(heroFile);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(heroFile->rfind("<?xml version=\"1.0\"?>\n<at>\n\t<a lc=\"250\" id=\"2\" idrd=\"4242\"", 0), 0u)
        << "declaration, tab indentation, attributes in file order";
    at = savedRoot("belqorin5hero_2.xml", doc);
    // The count and the last name together catch an attribute that is added, dropped or moved to
    // the end, including those this hero never set.
    EXPECT_EQ(attributeNames(at.child("a")).size(), 57u);
    EXPECT_EQ(attributeNames(at.child("a")).back(), "tiemnang4");
    at = savedRoot("belqorin5item_2.xml", doc);
    const std::vector<std::string> itemHead = {"id", "idrd", "status", "star", "lc", "lv", "count", "up", "hoid",
                                               "upc1"};
    std::vector<std::string> itemNames = attributeNames(at.child("a"));
    EXPECT_EQ(itemNames.size(), 33u);
    EXPECT_EQ(std::vector<std::string>(itemNames.begin(), itemNames.begin() + 10), itemHead);
    // Indexes count from 0, so this is the 25th of the 33 names. With the first ten and the last
    // it pins the order at three places.
    EXPECT_EQ(itemNames[24], "upcvl15");
    EXPECT_EQ(itemNames.back(), "upcup8");
}

// Changes something in each kind of record, saves, and compares a separately loaded model with the
// first one.
TEST_F(CharacterFiles, EverythingSavedReadsBackIdentically) {
    PlayerClass player;
    SaveStore store(fs);
    openFresh(player, store, 2);
    CharObject& c = *player.character;
    c.money = 4321;
    c.timereceive = 123456;
    c.timeboss = 654321;
    c.mayman = 60;
    c.atkcup = 900;  // duel opponent block: memory only
    c.atkhero3 = 12;
    c.timeattack = 99999;
    player.heroes[0]->lv = 9;
    player.heroes[0]->upc14 = 3;
    player.store[0]->reserved = 2;  // 3 free + 2 in forge slots
    player.quests.find(1)->isok = true;
    player.houses.find(2)->lv = 4;
    player.houses.find(2)->isup = true;
    // The value lies above 2147483647 but below 4294967296, so it comes back right only if no step
    // squeezes it through a signed 32-bit number.
    player.houses.find(2)->timeup = 3000000000u;
    *player.entrants.find(1)->roundScore(7) = 15;
    *player.entrants.find(1)->roundOpponent(23) = 2;
    player.entrants.find(2)->isatk = true;

    store.save(SlotsFile::kFile, player);
    store.save(HeroFile::kFile, player);
    store.save(ItemFile::kFile, player);
    store.save(QuestFile::kFile, player);
    store.save(HouseFile::kFile, player);
    store.save(ArenaFile::kFile, player);

    // Nothing is shared with the first pair but the directory, so a field the writers leave out
    // cannot be hidden by a copy still in memory.
    PlayerClass fresh;
    SaveStore again(fs);
    again.iniPlayer(fresh);
    fresh.beginCharacter(fresh.slots[1]);
    // The flag comes from the slots file, which shows that this slot is now opened as a played
    // one.
    ASSERT_TRUE(fresh.character->iscreate);
    // PlayedStart brings in the heroes and items, CharacterStart the remaining records; a played
    // slot needs both.
    ASSERT_TRUE(again.readKinds(ReadAt::PlayedStart, fresh));
    ASSERT_TRUE(again.readKinds(ReadAt::CharacterStart, fresh));

    // Starting from a full copy and clearing just the three memory-only fields makes the
    // comparison strict: a further field that is compared but not saved would fail here.
    CharObject expected = c;
    expected.atkcup = 0;
    expected.atkhero3 = 0;
    expected.timeattack = 0;
    EXPECT_EQ(*fresh.character, expected) << "the duel opponent is forgotten, everything else kept";

    ASSERT_EQ(fresh.heroes.size(), 1u);
    EXPECT_EQ(*fresh.heroes[0], *player.heroes[0]);
    ASSERT_EQ(fresh.store.size(), 2u);
    // The stack had 3 free units and 2 reserved, so the file holds 5 and the reading side starts
    // with nothing reserved.
    ItemObject folded = *player.store[0];
    folded.count = 5;
    folded.reserved = 0;
    EXPECT_EQ(*fresh.store[0], folded) << "reserved units return to the stack";
    EXPECT_EQ(*fresh.store[1], *player.store[1]);
    for (const auto& q : player.quests) EXPECT_EQ(*fresh.quests.find(q->id), *q);
    for (const auto& h : player.houses) EXPECT_EQ(*fresh.houses.find(h->id), *h);
    for (const auto& e : player.entrants) EXPECT_EQ(*fresh.entrants.find(e->id), *e);
    // Worlds are compared by position because their order in the list has to be kept as well; the
    // records above are matched by id.
    ASSERT_EQ(fresh.worlds.size(), player.worlds.size());
    for (size_t i = 0; i < fresh.worlds.size(); ++i) EXPECT_EQ(*fresh.worlds[i], *player.worlds[i]);
    // No world was saved in this test, so the file must still be the template byte for byte.
    EXPECT_EQ(saved("belqorin5world_2.xml"), std::optional<std::string>(kWorldTemplate));

    pugi::xml_document doc;
    // The model holds one wording, the one for the chosen language. A writer that built the file
    // from the model alone would lose "nameen".
    pugi::xml_node q1 = savedRoot("belqorin5quest_2.xml", doc).find_child_by_attribute("a", "id", "1");
    EXPECT_STREQ(q1.attribute("nameen").value(), "Chieftain") << "both wordings stay in the quest file";
    EXPECT_STREQ(q1.attribute("isok").value(), "true");
}

// The quest, house and arena records and the catalogs are read at their
// first use: from the documents the start read, whatever became of the
// files and the store since; a save before that use writes each file as it was.
TEST_F(CharacterFiles, RecordsReadAtTheirFirstUseAreThoseTheStartRead) {
    // Declared outside the block because it serves as the expected state after its store is gone.
    PlayerClass player;
    {
        SaveStore store(fs);
        openFresh(player, store, 3);
        player.quests.find(2)->isget = true;
        player.houses.find(4)->lv = 6;
        player.entrants.find(2)->idlv1 = 31;
        store.save(QuestFile::kFile, player);
        store.save(HouseFile::kFile, player);
        store.save(ArenaFile::kFile, player);
    }
    const char* files[] = {"belqorin5quest_3.xml", "belqorin5house_3.xml", "belqorin5board_3.xml"};
    // These bytes are the reference for the saves below, which must reproduce them without a
    // change.
    std::vector<std::optional<std::string>> before;
    for (const char* f : files) before.push_back(saved(f));

    PlayerClass fresh;
    {
        SaveStore again(fs);
        again.iniPlayer(fresh);
        fresh.beginCharacter(fresh.slots[2]);
        ASSERT_TRUE(again.readKinds(ReadAt::CharacterStart, fresh));
        // Deferred means that the start has taken in the document but has not yet turned it into
        // records. Calling find or size on the lists would end that state, so it is checked first.
        ASSERT_TRUE(fresh.quests.deferred() && fresh.houses.deferred() && fresh.entrants.deferred());
        // Saved before anything looked at them: each file as it was.
        again.save(QuestFile::kFile, fresh);
        again.save(HouseFile::kFile, fresh);
        ASSERT_FALSE(fresh.quests.deferred()) << "a save reads the records before it changes the document";
        // The flush comes before the bytes are compared, so that both saves are on disk by then.
        again.flush();
        // The loop stops before the board file because the entrants were not saved here; they stay
        // deferred for the check after the store is gone.
        for (size_t i = 0; i < 2; ++i) EXPECT_EQ(saved(files[i]), before[i]) << files[i];
    }
    // With the store destroyed and the character and catalog files deleted, the lookups below can
    // be answered only from what the model itself still holds.
    for (const char* f : files) tmp.remove(saveName(f));
    for (const char* f : {"belqorin5hero.xml", "belqorin5item.xml", "belqorin5skill.xml"}) tmp.remove(saveName(f));

    ASSERT_TRUE(fresh.entrants.deferred());
    for (const auto& q : player.quests) EXPECT_EQ(*fresh.quests.find(q->id), *q);
    for (const auto& h : player.houses) EXPECT_EQ(*fresh.houses.find(h->id), *h);
    // The sizes are compared first because looking up each known id would not notice an extra
    // record.
    ASSERT_EQ(fresh.entrants.size(), player.entrants.size());
    for (const auto& e : player.entrants) EXPECT_EQ(*fresh.entrants.find(e->id), *e);
    ASSERT_EQ(fresh.heroCatalog.size(), player.heroCatalog.size());
    ASSERT_EQ(fresh.itemCatalog.size(), player.itemCatalog.size());
    ASSERT_EQ(fresh.skillCatalog.size(), player.skillCatalog.size());
    for (const auto& h : player.heroCatalog) EXPECT_EQ(fresh.heroCatalog.find(h->id)->name, h->name);
    for (const auto& i : player.itemCatalog) EXPECT_EQ(fresh.itemCatalog.find(i->id)->pricem, i->pricem);
}

// Deletes three files after they were opened and expects each save to bring back a whole file, not
// just the changed record.
TEST_F(CharacterFiles, InPlaceWritersRecreateAMissingFileFromItsTemplate) {
    PlayerClass player;
    SaveStore store(fs);
    openFresh(player, store, 1);
    player.houses.find(4)->lv = 9;
    player.quests.find(2)->isget = true;
    player.entrants.find(2)->idlv1 = 30;
    for (const char* f : {"belqorin5house_1.xml", "belqorin5quest_1.xml", "belqorin5board_1.xml"})
        tmp.remove(saveName(f));

    store.save(HouseFile::kFile, player);
    store.save(QuestFile::kFile, player);
    store.save(ArenaFile::kFile, player);

    pugi::xml_document doc;
    pugi::xml_node houses = savedRoot("belqorin5house_1.xml", doc);
    EXPECT_STREQ(houses.find_child_by_attribute("a", "id", "4").attribute("lv").value(), "9");
    // With language 1 the model holds "name" and not "nameen", so "Forge" cannot have come from
    // the model. It shows that the rebuilt file keeps what the model does not know.
    EXPECT_STREQ(houses.find_child_by_attribute("a", "id", "2").attribute("nameen").value(), "Forge");
    // A second document keeps the first one loaded, so the handle in houses stays valid.
    pugi::xml_document qdoc;
    EXPECT_STREQ(savedRoot("belqorin5quest_1.xml", qdoc).find_child_by_attribute("a", "id", "2").attribute("isget").value(),
                 "true");
    pugi::xml_document bdoc;
    EXPECT_STREQ(savedRoot("belqorin5board_1.xml", bdoc).find_child_by_attribute("a", "id", "2").attribute("idlv1").value(),
                 "30");
}

TEST_F(CharacterFiles, EnglishOpeningReadsEnglishWordings) {
    // The settings must be on disk before iniPlayer, which reads the language from them. Language
    // 0 takes "nameen" where language 1 takes "name".
    writeSaved("belqorin5cf.xml", "<at><a auto=\"0\" sound=\"0\" soundeff=\"0\" languge=\"0\"/></at>");
    PlayerClass player;
    SaveStore store(fs);
    store.iniPlayer(player);
    player.beginCharacter(player.slots[0]);
    ASSERT_TRUE(store.readKinds(ReadAt::CharacterStart, player));
    EXPECT_EQ(player.quests.find(1)->name, "Chieftain");
    EXPECT_EQ(player.houses.find(1)->name, "Main house");
    EXPECT_EQ(player.houses.find(1)->des, "Caps the others");
}

TEST_F(CharacterFiles, WarBagIsReadOnceAndWrittenOnlyAfterReading) {
    PlayerClass player;
    SaveStore store(fs);
    openFresh(player, store, 3);
    // Written behind the store's back, to stand for a bag saved in an earlier run.
    const std::string bag = "<at><a id=\"18\" idrd=\"7\" count=\"7\" lv=\"2\"/></at>";
    writeSaved("belqorin5iteminbag_3.xml", bag);

    auto item = std::make_shared<ItemObject>();
    item->id = 5;
    // The list has an item but warBagLoaded is still false. Saving now would replace the 7 units
    // on disk with a bag that never took them in, so the writer has to refuse.
    player.warBag.push_back(item);
    store.save(WarBagFile::kFile, player);
    EXPECT_EQ(saved("belqorin5iteminbag_3.xml"), std::optional<std::string>(bag))
        << "before the war bag was read its file is left alone";

    // Emptied so that the one entry counted below must come from the file.
    player.warBag.clear();
    store.read(WarBagFile::kFile, player);
    ASSERT_TRUE(player.warBagLoaded);
    ASSERT_EQ(player.warBag.size(), 1u);
    EXPECT_EQ(player.warBag[0]->count, 7);
    // Unlike the item file, this one does not fold reserved units back in: the count stays 7 and
    // does not become 10.
    player.warBag[0]->reserved = 3;  // the war-bag file holds count alone
    store.save(WarBagFile::kFile, player);
    pugi::xml_document doc;
    EXPECT_STREQ(savedRoot("belqorin5iteminbag_3.xml", doc).child("a").attribute("count").value(), "7");

    // warBagLoaded is still true, so the read returns without touching the list, and the cleared
    // bag stays empty.
    player.warBag.clear();
    store.read(WarBagFile::kFile, player);
    EXPECT_TRUE(player.warBag.empty()) << "a second opening does not read the file again";
}

TEST_F(CharacterFiles, MissingWarBagAndOwnedFilesAreMadeEmpty) {
    PlayerClass player;
    SaveStore store(fs);
    store.iniPlayer(player);
    player.beginCharacter(player.slots[4]);
    // A file that does not exist yet is no failure: it is created empty and the call still reports
    // success. The war bag is not part of this step and is read on its own.
    EXPECT_TRUE(store.readKinds(ReadAt::PlayedStart, player));
    store.read(WarBagFile::kFile, player);
    EXPECT_TRUE(player.heroes.empty());
    EXPECT_TRUE(player.warBagLoaded);
    // A file of no records still has its root: an empty document would be damaged.
    for (const char* f : {"belqorin5hero_5.xml", "belqorin5item_5.xml", "belqorin5iteminbag_5.xml"})
        EXPECT_EQ(saved(f), std::optional<std::string>("<?xml version=\"1.0\"?>\n<at />\n")) << f;

    store.save(HeroFile::kFile, player);
    EXPECT_EQ(saved("belqorin5hero_5.xml"), std::optional<std::string>("<?xml version=\"1.0\"?>\n<at />\n"))
        << "an empty list leaves an \"at\" without records";
    // Reading with a new store proves that the empty root counts as a whole file. Were it taken
    // for damage, it would be moved aside at the next start.
    PlayerClass again;
    SaveStore reader(fs);
    reader.iniPlayer(again);
    again.beginCharacter(again.slots[4]);
    EXPECT_TRUE(reader.readKinds(ReadAt::PlayedStart, again)) << "the store reads its own empty files as whole";
    EXPECT_TRUE(reader.keptAside().empty());
}

TEST_F(CharacterFiles, MissingTemplateMakesNoEmptyCopy) {
    // Removed before the store starts, so the house template is absent for the whole test.
    tmp.remove("assets/belqorin5house.xml");
    PlayerClass player;
    SaveStore store(fs);
    store.iniPlayer(player);
    player.beginCharacter(player.slots[0]);
    // Capturing begins after iniPlayer, so the message must come from readKinds.
    eng::LogCapture log;
    EXPECT_FALSE(store.readKinds(ReadAt::CharacterStart, player));
    EXPECT_FALSE(tmp.exists(saveName("belqorin5house_1.xml")));
    EXPECT_TRUE(player.houses.empty());
    EXPECT_EQ(player.quests.size(), 2u) << "the other files still open";
    EXPECT_TRUE(log.contains("belqorin5house.xml"));
}

TEST_F(CharacterFiles, WritersWithoutAnOpenCharacterWriteNothing) {
    PlayerClass player;
    SaveStore store(fs);
    store.iniPlayer(player);
    // A hero in the list and a loaded war bag rule out other reasons for not writing; what stops
    // the writers is that beginCharacter was never called.
    player.heroes.push_back(std::make_shared<HeroObject>());
    player.warBagLoaded = true;
    eng::LogCapture log;
    store.save(HeroFile::kFile, player);
    store.save(ItemFile::kFile, player);
    store.save(WarBagFile::kFile, player);
    store.save(QuestFile::kFile, player);
    store.save(HouseFile::kFile, player);
    store.save(ArenaFile::kFile, player);
    // Id 0 is included to catch a writer that treats the absent character as number 0 and makes a
    // file for it.
    for (const char* kind : {"hero", "item", "iteminbag", "quest", "house", "board"})
        for (int id = 0; id <= 5; ++id)
            EXPECT_FALSE(tmp.exists("save/" + SavedFiles::characterName(kind, id))) << kind << id;
    EXPECT_TRUE(log.contains("no character is open"));
}

TEST(WorldFile, CoordinatesReadAsPugixmlReadsAFloat) {
    // Whole numbers take a short road; anything else, and the edges of
    // that road, must still come out as pugixml's own as_float.
    const char* const values[] = {"100", "0", "-0", "-35", "007", "9999999", "12345678", "300.5",
                                  "1e2", " 7", "+7", "7 ", "-", "", "abc", "2147483648"};
    // The list mixes plain digits with signs, spaces, exponents and text. "2147483648" is one more
    // than a signed 32-bit integer can hold, so whole-number reading must not overflow on it.
    for (const char* v : values) {
        pugi::xml_document doc;
        pugi::xml_node a = doc.append_child("a");
        a.append_attribute("__x").set_value(v);
        a.append_attribute("__y").set_value(v);
        const WorldObject w = WorldFile::fromXml(a);
        const float expected = a.attribute("__x").as_float(0);
        // Minus zero equals zero in a comparison, so the sign bit is checked separately; without
        // this, "-0" could lose its sign unnoticed.
        EXPECT_EQ(std::signbit(w.x), std::signbit(expected)) << v;
        EXPECT_EQ(w.x, expected) << v;
        // For "-35" the flip gives 415 + 35 = 450.
        EXPECT_EQ(w.y, WorldObject::kYFlip - expected) << v;
    }
    pugi::xml_document doc;
    // Absent attributes count as 0, which puts x at 0 and y at the full flip height.
    const WorldObject none = WorldFile::fromXml(doc.append_child("a"));
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, WorldObject::kYFlip);
}

TEST(RankFile, BlankDocumentHasThirtyRowsInFileOrder) {
    TempDir tmp;
    eng::FileSystem fs(tmp.path(), tmp.path() + "save");
    // Any file under save/ will do; it makes sure that the directory exists.
    tmp.write("save/x", "");
    SaveStore store(fs);
    pugi::xml_document doc;
    // Missing describes the file, not the result: doc is filled with the blank rows all the same.
    EXPECT_EQ(RankFile::loadDocument(store, doc), SaveFile::Status::Missing);
    int n = 0;
    for (pugi::xml_node a : doc.child("at").children("a")) {
        ++n;
        EXPECT_EQ(a.attribute("id").as_int(), n);
        EXPECT_STREQ(a.attribute("name").value(), "");
        EXPECT_EQ(attributeNames(a), (std::vector<std::string>{"id", "name", "lc", "lv", "cup", "hero1", "hero2",
                                                                "hero3", "hero4", "hero5", "timeupdate"}));
    }
    // Without this count the loop would also pass on a document with no rows.
    EXPECT_EQ(n, 30);
}

TEST(RankFile, SaveRankMatchesRowsByIdAndKeepsFullCombatPower) {
    TempDir tmp;
    eng::FileSystem fs(tmp.path(), tmp.path() + "save");
    tmp.write("save/x", "");
    SaveStore store(fs);
    pugi::xml_document doc;
    RankFile::loadDocument(store, doc);
    // Puts the thirty blank rows on disk first, so that the save below has rows to match.
    ASSERT_TRUE(RankFile::saveDocument(store, doc));

    // Sorted in place, with the player's own entry (id 0) mixed in.
    PlayerClass::List<RankObject> list;
    // The ids are out of order on purpose. A writer that went by position would put rival 30 into
    // row 1; id 0 has no row of its own among 1 to 30.
    for (int id : {30, 0, 2, 1}) {
        auto r = std::make_shared<RankObject>();
        r->id = id;
        r->name = "Rival" + std::to_string(id);
        r->lv = 50 + id;
        r->hero1 = 3;  // four empty slots: listed 20000 below the file's value
        r->lc = 100000 + id;
        r->timeupdate = 7;
        list.push_back(r);
    }
    RankFile::save(store, list);

    pugi::xml_document out;
    // The backslash is one character and belongs to the file name; the directory is save.
    std::optional<std::string> bytes = tmp.read("save/\\belqorin5rank.xml");
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(out.load_buffer(bytes->data(), bytes->size()));
    for (int id : {1, 2, 30}) {
        pugi::xml_node a = out.child("at").find_child_by_attribute("a", "id", std::to_string(id).c_str());
        EXPECT_EQ(std::string(a.attribute("name").value()), "Rival" + std::to_string(id));
        EXPECT_EQ(a.attribute("lv").as_int(), 50 + id);
        // Rival 1 is listed with 100001, and the 20000 for its four empty slots is added back,
        // which gives 120001 in the file.
        EXPECT_EQ(a.attribute("lc").as_int(), 120000 + id);
    }
    // Row 3 has no entry in the list, so it must keep its blank values.
    pugi::xml_node untouched = out.child("at").find_child_by_attribute("a", "id", "3");
    EXPECT_STREQ(untouched.attribute("name").value(), "");
    EXPECT_EQ(untouched.attribute("lc").as_int(), 0);
}

}  // namespace
