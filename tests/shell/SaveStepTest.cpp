// Steps of the game whose files are written all or nothing, the writer
// thread that takes the writing off the game thread, and the first start
// that never writes over a played character's files.

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "support/GatedDisk.h"
#include "support/StoppingFileSystem.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/HeroFile.h"
#include "shell/save/ItemFile.h"

namespace {

class SaveStepTest : public ShellFixture {
protected:
    // A memory file system holding the fixture's assets.
    void copyAssets(MemoryFileSystem& mem) {
        for (const char* name : {"belqorin5cf.xml", "belqorin5data.xml", "belqorin5quest.xml", "belqorin5house.xml",
                                 "belqorin5board.xml", "belqorin5world.xml", "belqorin5text.xml", "belqorin5hero.xml",
                                 "belqorin5item.xml", "belqorin5skill.xml"})
            mem.putAsset(name, tmp.read(std::string("assets/") + name).value_or(""));
    }

    // Starts up and opens slot 2 with one hero and one stack, everything saved once.
    static void openSlot2(PlayerClass& player, SaveStore& store) {
        store.iniPlayer(player);
        player.beginCharacter(player.slots[1]);
        auto hero = std::make_shared<HeroObject>();
        hero->id = 2;
        hero->idrd = 77;
        hero->exp = 10;
        player.heroes.push_back(hero);
        player.character->iscreate = true;
        SaveStore::Step step(store);
        store.save(HeroFile::kFile, player);
        store.save(ItemFile::kFile, player);
        store.save(SlotsFile::kFile, player);
    }

    // A battle result: gold and experience, the hero's experience, a drop;
    // the three files as one step. Its answer.
    static bool battleResult(PlayerClass& player, SaveStore& store) {
        player.character->gold += 500;
        player.character->exp += 40;
        player.heroes[0]->exp += 20;
        auto drop = std::make_shared<ItemObject>();
        drop->id = 20;
        drop->idrd = 900;
        drop->count = 1;
        player.store.push_back(drop);
        SaveStore::Step step(store);
        store.save(SlotsFile::kFile, player);
        store.save(HeroFile::kFile, player);
        store.save(ItemFile::kFile, player);
        return step.end();
    }

    static std::map<std::string, std::string> savedFiles(const MemoryFileSystem& fs) {
        std::map<std::string, std::string> out;
        for (const auto& [path, bytes] : fs.files())
            if (path.rfind(fs.writablePath(), 0) == 0) out[path.substr(fs.writablePath().size())] = bytes;
        return out;
    }
};

TEST_F(SaveStepTest, AKillAtAnyMomentOfABattleResultLeavesItsFilesAllBeforeOrAllAfter) {
    // The whole step once, to learn its files before and after and how many
    // changing operations it takes.
    StoppingFileSystem whole;
    copyAssets(whole);
    std::map<std::string, std::string> before;
    int steps = 0;
    {
        PlayerClass player;
        SaveStore store(whole);
        openSlot2(player, store);
        before = savedFiles(whole);
        const int start = whole.operations();
        ASSERT_TRUE(battleResult(player, store));
        steps = whole.operations() - start;
    }
    const std::map<std::string, std::string> after = savedFiles(whole);
    ASSERT_NE(before, after);
    ASSERT_GT(steps, 6) << "three temporary files, the journal, three renames";

    int rolledForward = 0;
    for (int stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE("killed after " + std::to_string(stop) + " of " + std::to_string(steps) + " operations");
        StoppingFileSystem fs;
        copyAssets(fs);
        {
            PlayerClass player;
            SaveStore store(fs);
            openSlot2(player, store);
            ASSERT_EQ(savedFiles(fs), before);
            fs.stopAfter(stop);
            battleResult(player, store);  // what it answers no longer matters to a killed process
        }
        // The next start: a new process on what the kill left.
        fs.stopAfter(-1);
        PlayerClass next;
        SaveStore(fs).iniPlayer(next);
        const std::map<std::string, std::string> now = savedFiles(fs);
        EXPECT_TRUE(now == before || now == after) << "the data, hero and item files are a mix of old and new";
        if (now == after && stop < steps) ++rolledForward;
        ASSERT_EQ(next.slots.size(), 5u);
        EXPECT_EQ(next.slotById(2)->gold, now == after ? 10500 : 10000);
    }
    EXPECT_GT(rolledForward, 0) << "kills after the journal was made are finished by the next start";
}

TEST_F(SaveStepTest, ASaveThatCannotBeMadeInsideAStepWritesNoneOfItsFiles) {
    PlayerClass player;
    SaveStore store(fs);
    openSlot2(player, store);
    const std::optional<std::string> data = saved("belqorin5data.xml");
    player.character->gold = 1;
    {
        SaveStore::Step step(store);
        EXPECT_TRUE(store.save(SlotsFile::kFile, player)) << "taken into the step";
        // The hero file has no open character to belong to.
        std::shared_ptr<CharObject> open = player.character;
        player.character.reset();
        EXPECT_FALSE(store.save(HeroFile::kFile, player));
        player.character = open;
        eng::LogCapture log;
        EXPECT_FALSE(step.end());
        EXPECT_TRUE(log.contains("none of them is written"));
    }
    EXPECT_TRUE(saved("belqorin5data.xml") == data) << "the data file changed";

    // Steps nest: only the outermost writes, once.
    {
        SaveStore::Step outer(store);
        {
            SaveStore::Step inner(store);
            store.save(SlotsFile::kFile, player);
            EXPECT_TRUE(inner.end());
        }
        EXPECT_TRUE(saved("belqorin5data.xml") == data) << "written before the outer step ends";
        EXPECT_TRUE(store.inStep());
    }
    EXPECT_FALSE(store.inStep());
    PlayerClass back;
    SaveStore(fs).iniPlayer(back);
    EXPECT_EQ(back.slotById(2)->gold, 1);
}

TEST_F(SaveStepTest, WritesFromTheDocumentItHoldsWithoutReadingTheFileAgain) {
    // A file system that counts the reads of the data file.
    class CountingReads : public eng::FileSystem {
    public:
        using eng::FileSystem::FileSystem;
        std::optional<std::string> readWhole(const std::string& path) const override {
            if (path.find("belqorin5data.xml") != std::string::npos) ++reads;
            return eng::FileSystem::readWhole(path);
        }
        std::optional<eng::FileBuffer> readBuffer(const std::string& path, eng::FileBuffer::Allocate allocate,
                                                  eng::FileBuffer::Deallocate deallocate) const override {
            if (path.find("belqorin5data.xml") != std::string::npos) ++reads;
            return eng::FileSystem::readBuffer(path, allocate, deallocate);
        }
        mutable int reads = 0;
    };
    CountingReads counting(fs.assetRoot(), fs.writablePath());
    PlayerClass player;
    SaveStore store(counting);
    openSlot2(player, store);
    const int readsAfterStart = counting.reads;
    for (int gold = 1; gold <= 5; ++gold) {
        player.character->gold = gold;
        ASSERT_TRUE(store.save(SlotsFile::kFile, player));
    }
    EXPECT_EQ(counting.reads, readsAfterStart);
    PlayerClass back;
    SaveStore(fs).iniPlayer(back);
    EXPECT_EQ(back.slotById(2)->gold, 5);
}

TEST_F(SaveStepTest, TheWriterThreadKeepsTheOrderAndEverySaveIsOnDiskWhenTheStoreEnds) {
    // A disk that can be made slow, so the last save is surely still on its
    // way when the store ends.
    class SlowDisk : public eng::FileSystem {
    public:
        using eng::FileSystem::FileSystem;
        eng::WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* temp) override {
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(40));
            return eng::FileSystem::writeTemporary(target, bytes, temp);
        }
        std::atomic<bool> slow{false};
    };
    SlowDisk disk(fs.assetRoot(), fs.writablePath());
    PlayerClass player;
    {
        SaveStore store(disk, SaveStore::Writing::Background);
        ASSERT_TRUE(store.writesInBackground());
        openSlot2(player, store);
        for (int gold = 1; gold <= 20; ++gold) {
            player.character->gold = gold;
            EXPECT_TRUE(store.save(SlotsFile::kFile, player));
        }
        // A reader of the store waits for the writer: it sees the last save.
        PlayerClass reread;
        store.read(SlotsFile::kFile, reread);
        EXPECT_EQ(reread.slotById(2)->gold, 20);

        // Asked for just before the end: on disk once the store is gone.
        disk.slow = true;
        player.character->gold = 777;
        player.heroes[0]->exp = 4242;
        battleResult(player, store);
    }
    PlayerClass back;
    SaveStore(fs).iniPlayer(back);
    EXPECT_EQ(back.slotById(2)->gold, 1277);
    back.beginCharacter(back.slots[1]);
    ASSERT_TRUE(SaveStore(fs).readKinds(ReadAt::PlayedStart, back));
    ASSERT_EQ(back.heroes.size(), 1u);
    EXPECT_EQ(back.heroes[0]->exp, 4262);
    EXPECT_EQ(back.store.size(), 1u);
}

TEST_F(SaveStepTest, AWriteTheThreadCannotMakeIsCountedAndChangesNothing) {
    // A file system on which no temporary file can be made.
    class Full : public eng::FileSystem {
    public:
        using eng::FileSystem::FileSystem;
        eng::WriteResult writeTemporary(const std::string&, std::string_view, std::string*) override {
            eng::WriteResult r;
            r.failedStep = "write";
            r.error = ENOSPC;
            return r;
        }
    };
    PlayerClass player;
    {
        SaveStore store(fs);
        openSlot2(player, store);
    }
    const std::optional<std::string> data = saved("belqorin5data.xml");
    Full full(fs.assetRoot(), fs.writablePath());
    SaveStore store(full, SaveStore::Writing::Background);
    player.character->gold = 3;
    EXPECT_TRUE(store.save(SlotsFile::kFile, player)) << "handed to the thread";
    store.flush();
    EXPECT_EQ(store.takeBackgroundFailures(), 1);
    EXPECT_EQ(store.takeBackgroundFailures(), 0) << "told once";
    EXPECT_TRUE(saved("belqorin5data.xml") == data) << "the data file changed";
}

TEST_F(SaveStepTest, LeavingHandsTheFilesToTheWriterAndWhatFailedIsWrittenAgain) {
    PlayerClass player;
    {
        SaveStore store(fs);
        openSlot2(player, store);
    }
    const std::optional<std::string> heroes = saved("belqorin5hero_2.xml");
    testsupport::GatedDisk disk(fs.assetRoot(), fs.writablePath());
    SaveStore store(disk, SaveStore::Writing::Background);
    testsupport::GatedDisk::Reopen reopen{disk};
    EXPECT_EQ(store.closed(), SaveStore::Closed::Written) << "nothing was closed yet";

    disk.open = false;
    player.character->gold = 55;
    player.heroes[0]->exp = 99;
    EXPECT_TRUE(store.saveOnClose(player)) << "handed over: leaving does not wait for the disk";
    EXPECT_EQ(store.closed(), SaveStore::Closed::Writing);
    disk.full = true;
    disk.open = true;
    store.flush();
    EXPECT_EQ(store.closed(), SaveStore::Closed::Failed);
    EXPECT_EQ(saved("belqorin5hero_2.xml"), heroes) << "a failed step changes nothing";

    // The disk takes writes again; a save made since then carries newer slots and stands.
    disk.full = false;
    player.character->gold = 66;
    ASSERT_TRUE(store.save(SlotsFile::kFile, player));
    EXPECT_TRUE(store.writeClosedAgain());
    store.flush();
    EXPECT_EQ(store.closed(), SaveStore::Closed::Written);
    EXPECT_FALSE(store.writeClosedAgain()) << "nothing is left to write";
    PlayerClass back;
    SaveStore(fs).iniPlayer(back);
    EXPECT_EQ(back.slotById(2)->gold, 66);
    back.beginCharacter(back.slots[1]);
    ASSERT_TRUE(SaveStore(fs).readKinds(ReadAt::PlayedStart, back));
    ASSERT_EQ(back.heroes.size(), 1u);
    EXPECT_EQ(back.heroes[0]->exp, 99);
}

TEST_F(SaveStepTest, AFirstStartKeepsAnExistingHeroOrItemFileAside) {
    const std::string heroes = "<at><a id=\"1\" idrd=\"5\" lv=\"12\" exp=\"300\"/></at>";
    writeSaved("belqorin5hero_3.xml", heroes);
    writeSaved("belqorin5item_3.xml", "<at />");  // no records: nothing to keep
    SaveStore store(fs);
    EXPECT_EQ(store.keepAsideBeforeFirstStart(3), 1);
    EXPECT_EQ(saved("belqorin5hero_3.xml.replaced"), std::optional<std::string>(heroes));
    EXPECT_FALSE(saved("belqorin5hero_3.xml").has_value());
    EXPECT_TRUE(saved("belqorin5item_3.xml").has_value());
    EXPECT_FALSE(saved("belqorin5item_3.xml.replaced").has_value());

    // A second time: the first copy stays, the new one takes the next name.
    writeSaved("belqorin5hero_3.xml", "<at><a id=\"2\"/></at>");
    EXPECT_EQ(store.keepAsideBeforeFirstStart(3), 1);
    EXPECT_EQ(saved("belqorin5hero_3.xml.replaced"), std::optional<std::string>(heroes));
    EXPECT_EQ(saved("belqorin5hero_3.xml.replaced1"), std::optional<std::string>("<at><a id=\"2\"/></at>"));
    EXPECT_EQ(store.keepAsideBeforeFirstStart(0), 0);
}

TEST_F(SaveStepTest, AJournalThatNamesOtherFilesIsNotFollowedAtStart) {
    // Written by hand (or damaged): it names a file that is no temporary
    // file of its target. Nothing moves; the journal goes.
    writeSaved("belqorin5journal", "journal 1\n\\belqorin5cf.xml\t\\belqorin5data.xml\nend 1\n");
    writeSaved("belqorin5cf.xml", "<at><a sound=\"true\"/></at>");
    PlayerClass player;
    SaveStore(fs).iniPlayer(player);
    EXPECT_FALSE(saved("belqorin5journal").has_value());
    EXPECT_EQ(saved("belqorin5cf.xml"), std::optional<std::string>("<at><a sound=\"true\"/></at>"));
    EXPECT_EQ(player.slots.size(), 5u);
}

}  // namespace
