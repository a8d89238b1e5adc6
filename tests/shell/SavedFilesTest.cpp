// The table of saved files against the save store that writes them: each
// kind's writer writes the file the table names, a character's close
// writes exactly the kinds the table marks, and a save request names one kind.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell/model/PlayerClass.h"
#include "shell/codes/SaveRequest.h"
#include "shell/save/SaveStore.h"
#include "shell/save/SavedFiles.h"
#include "shell/ShellFixture.h"
#include "shell/save/WarBagFile.h"
#include "shell/save/WorldFile.h"

namespace {

class SavedFilesTable : public ShellFixture {
protected:
    // Starts up, opens slot 2 with its files read, then empties the save
    // directory so that only what a save writes is there afterwards.
    void openSlot2(PlayerClass& player, SaveStore& store) {
        store.iniPlayer(player);
        player.beginCharacter(player.slots[1]);
        ASSERT_TRUE(store.readKinds(ReadAt::PlayedStart, player));
        ASSERT_TRUE(store.readKinds(ReadAt::CharacterStart, player));
        store.read(WarBagFile::kFile, player);
        for (const auto& e : std::filesystem::directory_iterator(tmp.path() + "save")) std::filesystem::remove(e.path());
    }

    std::set<std::string> savedNames() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tmp.path() + "save"))
            names.insert(e.path().filename().string());
        return names;
    }
};

TEST_F(SavedFilesTable, EveryWriterWritesTheFileItsRowNames) {
    for (const SavedFile* file : SavedFiles::all()) {
        if (!file->write) continue;
        SCOPED_TRACE(file->name);
        PlayerClass player;
        SaveStore store(fs);
        openSlot2(player, store);
        EXPECT_TRUE(store.save(*file, player));
        EXPECT_EQ(savedNames(), std::set<std::string>{file->fileName(2)});
    }
}

TEST_F(SavedFilesTable, ClosingACharacterWritesExactlyTheKindsMarkedForIt) {
    PlayerClass player;
    SaveStore store(fs);
    openSlot2(player, store);
    EXPECT_TRUE(store.saveOnClose(player));
    std::set<std::string> expected;
    for (const SavedFile* file : SavedFiles::all())
        if (file->savedOnClose) expected.insert(file->fileName(2));
    EXPECT_EQ(savedNames(), expected);
    EXPECT_EQ(expected.size(), 7u) << "slots, heroes, items, war bag, quests, houses, arena";
}

TEST_F(SavedFilesTable, ASaveRequestNamesOneKindAndItsFile) {
    struct Case {
        int code;
        const char* file;
    } cases[] = {
        {SaveRequest::kCharacters, "\\belqorin5data.xml"},  {SaveRequest::kHeroes, "\\belqorin5hero_3.xml"},
        {SaveRequest::kItems, "\\belqorin5item_3.xml"},     {SaveRequest::kSettings, "\\belqorin5cf.xml"},
        {SaveRequest::kHouses, "\\belqorin5house_3.xml"},   {SaveRequest::kArena, "\\belqorin5board_3.xml"},
        {SaveRequest::kWarBag, "\\belqorin5iteminbag_3.xml"}, {SaveRequest::kShopStock, "\\belqorin5item.xml"},
    };
    for (const Case& c : cases) {
        const SavedFile* file = SavedFiles::byRequest(c.code);
        ASSERT_NE(file, nullptr) << c.code;
        EXPECT_EQ(file->fileName(3), c.file);
    }
    EXPECT_EQ(SavedFiles::byRequest(0), nullptr);
    EXPECT_EQ(SavedFiles::byRequest(25), nullptr);
}

TEST_F(SavedFilesTable, AKindTheGameNeverWritesWholeIsRefused) {
    PlayerClass player;
    SaveStore store(fs);
    openSlot2(player, store);
    EXPECT_FALSE(store.save(WorldFile::kFile, player));
    EXPECT_TRUE(savedNames().empty());
}

}  // namespace
