// What stands in the save folder that the game never made: a directory or a
// symbolic link in a saved file's place, and a journal entry naming a link.
// Each is moved out of the way once (the player told) or refused, nothing is
// ever read through a link, and no save leaves temporary files or a journal
// behind because of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/FileBatch.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/WarBagFile.h"

namespace {

namespace stdfs = std::filesystem;

// A hero record the game never wrote, kept outside the save folder.
constexpr const char* kOutsideHeroes = "<at><a id=\"2\" idrd=\"666\" lv=\"99\" /></at>";

class ForeignEntries : public ShellFixture {
protected:
    // Starts up, opens slot 2 as a played character, reads all its files and
    // saves everything the way leaving the city does. What the store kept aside.
    std::vector<std::string> playRound(PlayerClass& player) {
        SaveStore store(fs);
        store.iniPlayer(player);
        player.slots[1]->iscreate = true;
        player.beginCharacter(player.slots[1]);
        store.readKinds(ReadAt::PlayedStart, player);
        store.readKinds(ReadAt::CharacterStart, player);
        store.read(WarBagFile::kFile, player);
        EXPECT_TRUE(store.saveOnClose(player));
        EXPECT_TRUE(store.save(SettingsFile::kFile, player));
        return store.keptAside();
    }

    // Names in the save folder that a finished save never leaves.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (const auto& e : stdfs::directory_iterator(fs.writablePath())) {
            const std::string name = e.path().filename().string();
            if (eng::PendingWrite::isTemporaryName(name) || name == SaveStore::kJournalName) out.push_back(name);
        }
        return out;
    }

    std::string savePath(const std::string& name) const { return fs.writablePathFor("\\" + name); }
};

TEST_F(ForeignEntries, ADirectoryInASavedFilesPlaceIsSetAsideOnceAndThePlayerIsTold) {
    for (const char* name : {"belqorin5data.xml", "belqorin5cf.xml", "belqorin5hero_2.xml", "belqorin5quest_2.xml",
                             "belqorin5iteminbag_2.xml"}) {
        SCOPED_TRACE(name);
        for (const auto& e : stdfs::directory_iterator(fs.writablePath())) stdfs::remove_all(e.path());
        stdfs::create_directories(savePath(name));
        tmp.write(saveName(name) + "/inside.txt", "the player's own");

        PlayerClass first;
        const std::vector<std::string> kept = playRound(first);
        EXPECT_EQ(kept, std::vector<std::string>{savePath(name) + ".corrupt"}) << "listed, so the player is told";
        EXPECT_TRUE(stdfs::is_directory(savePath(name) + ".corrupt"));
        EXPECT_EQ(tmp.read(saveName(name) + ".corrupt/inside.txt"), std::optional<std::string>("the player's own"));
        EXPECT_TRUE(fs.exists(savePath(name))) << "a save file stands in its place";
        EXPECT_EQ(leftovers(), std::vector<std::string>{});

        // The next runs find nothing more to set aside and leave nothing.
        for (int run = 0; run < 2; ++run) {
            PlayerClass again;
            EXPECT_EQ(playRound(again), std::vector<std::string>{});
            EXPECT_EQ(leftovers(), std::vector<std::string>{});
        }
        EXPECT_FALSE(stdfs::exists(savePath(name) + ".corrupt1"));
    }
}

TEST_F(ForeignEntries, ALinkInASavedFilesPlaceIsSetAsideAndNeverReadThrough) {
    tmp.write("outside.xml", kOutsideHeroes);
    stdfs::create_directories(fs.writablePath());
    stdfs::create_symlink(tmp.path() + "outside.xml", savePath("belqorin5hero_2.xml"));

    PlayerClass player;
    const std::vector<std::string> kept = playRound(player);
    EXPECT_TRUE(player.heroes.empty()) << "the hero behind the link was read as the character's";
    EXPECT_EQ(kept, std::vector<std::string>{savePath("belqorin5hero_2.xml") + ".corrupt"});
    EXPECT_TRUE(stdfs::is_symlink(savePath("belqorin5hero_2.xml") + ".corrupt")) << "the link itself moved";
    EXPECT_FALSE(stdfs::is_symlink(savePath("belqorin5hero_2.xml")));
    EXPECT_EQ(tmp.read("outside.xml"), std::optional<std::string>(kOutsideHeroes)) << "nothing was written through it";
}

TEST_F(ForeignEntries, AJournalEntryNamingALinkIsRefusedAndItsTargetKept) {
    // A played character's hero and item files, then a whole journal whose
    // hero entry names a link to outside bytes and whose item entry names a
    // real finished temporary file.
    {
        PlayerClass player;
        playRound(player);
    }
    const std::optional<std::string> heroes = saved("belqorin5hero_2.xml");
    ASSERT_TRUE(heroes);
    tmp.write("outside.xml", kOutsideHeroes);
    const std::string heroTemp = "\\belqorin5hero_2.xml.tmp999999_0";
    const std::string itemTemp = "\\belqorin5item_2.xml.tmp999999_1";
    const std::string items = "<?xml version=\"1.0\"?>\n<at>\n\t<a id=\"18\" idrd=\"5\" count=\"3\" />\n</at>\n";
    stdfs::create_symlink(tmp.path() + "outside.xml", fs.writablePathFor(heroTemp));
    tmp.write("save/" + itemTemp, items);
    tmp.write("save/" + std::string(SaveStore::kJournalName),
              eng::FileBatch::journalText({{heroTemp, "\\belqorin5hero_2.xml"}, {itemTemp, "\\belqorin5item_2.xml"}}));

    PlayerClass next;
    SaveStore store(fs);
    store.iniPlayer(next);
    EXPECT_EQ(saved("belqorin5hero_2.xml"), heroes) << "the link was not moved over the hero file";
    EXPECT_EQ(saved("belqorin5item_2.xml"), std::optional<std::string>(items)) << "the plain entry is finished";
    EXPECT_FALSE(stdfs::is_symlink(fs.writablePathFor(heroTemp))) << "the refused link is gone";
    EXPECT_FALSE(stdfs::exists(fs.writablePathFor(SaveStore::kJournalName)));
    EXPECT_EQ(tmp.read("outside.xml"), std::optional<std::string>(kOutsideHeroes));
    next.slots[1]->iscreate = true;
    next.beginCharacter(next.slots[1]);
    ASSERT_TRUE(store.readKinds(ReadAt::PlayedStart, next));
    for (const auto& h : next.heroes) EXPECT_NE(h->idrd, 666) << "outside bytes were read as save data";
}

}  // namespace
