// Saves that are interrupted, and save files that no longer parse.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "base/Log.h"
#include "shell/model/PlayerClass.h"
#include "shell/save/SaveStore.h"
#include "shell/ShellFixture.h"
#include "shell/save/SettingsFile.h"
#include "shell/save/SlotsFile.h"
#include "shell/save/HeroFile.h"
#include "shell/save/ItemFile.h"
#include "shell/save/QuestFile.h"
#include "shell/save/HouseFile.h"
#include "shell/save/ArenaFile.h"
#include "shell/save/RankFile.h"

namespace {

// A file system whose process "dies" after the temporary file of a save was
// written and flushed but before the rename: the temporary file's bytes are
// kept for the test, the target is never touched.
class CrashBeforeRename : public eng::FileSystem {
public:
    using eng::FileSystem::FileSystem;
    // Lets the real write happen, then notes the name and reads the bytes back at once, so the
    // test can look at them whatever becomes of the temporary file after the failed rename. The
    // caller must pass a valid temp pointer, as it is dereferenced here.
    eng::WriteResult writeTemporary(const std::string& target, std::string_view bytes, std::string* temp) override {
        eng::WriteResult r = eng::FileSystem::writeTemporary(target, bytes, temp);
        lastTemp = *temp;
        std::ifstream in(lastTemp, std::ios::binary);
        // The empty braces make a default stream iterator, which marks the end of the input, so
        // the whole file is read.
        lastTempBytes.assign(std::istreambuf_iterator<char>(in), {});
        return r;
    }
    // Reporting failure without doing anything leaves the target as it was, just as if the process
    // had stopped at this point.
    bool rename(const std::string&, const std::string&) override { return false; }
    std::string lastTemp;
    std::string lastTempBytes;
};

// A file system on which nothing can be renamed.
class NoRename : public eng::FileSystem {
public:
    using eng::FileSystem::FileSystem;
    // Moving a damaged file aside needs a rename too, so on this file system both that and the
    // last step of a save fail.
    bool rename(const std::string&, const std::string&) override { return false; }
};

// Each test damages or interrupts something in the save directory and then checks two things: what
// the player's data looks like on disk, and what the caller is told.
class CrashSafety : public ShellFixture {
protected:
    // Starts up and opens slot 2 with one hero, everything saved once.
    void openSlot2(PlayerClass& player, SaveStore& store) {
        // Slot 2 is slots[1]. After the last step the hero, item, slots, quest, house and board
        // files are all on disk, so a test can damage any of them.
        store.iniPlayer(player);
        player.beginCharacter(player.slots[1]);
        auto hero = std::make_shared<HeroObject>();
        hero->id = 2;
        hero->idrd = 77;
        player.heroes.push_back(hero);
        store.save(HeroFile::kFile, player);
        store.save(ItemFile::kFile, player);
        player.character->iscreate = true;
        store.save(SlotsFile::kFile, player);
        ASSERT_TRUE(store.readKinds(ReadAt::CharacterStart, player));
    }
};

TEST_F(CrashSafety, InterruptedSaveLeavesTheOldFileIntact) {
    PlayerClass player;
    {
        // The first store is gone before the reference bytes are taken, and the crashing one
        // starts without any document from it.
        SaveStore store(fs);
        openSlot2(player, store);
    }
    const std::optional<std::string> oldData = saved("belqorin5data.xml");
    const std::optional<std::string> oldHeroes = saved("belqorin5hero_2.xml");
    ASSERT_TRUE(oldData && oldHeroes);

    // It has the same directories as fs, so its temporary files land among the real saves.
    CrashBeforeRename crashing(fs.assetRoot(), fs.writablePath());
    SaveStore store(crashing);
    player.character->money = 4321;
    player.heroes[0]->lv = 30;
    eng::LogCapture log;

    EXPECT_FALSE(store.save(SlotsFile::kFile, player)) << "the caller learns the save failed";
    // The temporary file has to be in the save directory because a rename replaces its target in
    // one step only within one file system.
    EXPECT_EQ(crashing.lastTemp.rfind(fs.writablePath(), 0), 0u) << "the temporary file lies beside the save";
    // Finding the new amount here proves that the write itself was complete and that the save
    // failed afterwards, at the rename.
    EXPECT_NE(crashing.lastTempBytes.find("money=\"4321\""), std::string::npos);
    EXPECT_EQ(saved("belqorin5data.xml"), oldData);

    EXPECT_FALSE(store.save(HeroFile::kFile, player));
    EXPECT_NE(crashing.lastTempBytes.find("lv=\"30\""), std::string::npos);
    EXPECT_EQ(saved("belqorin5hero_2.xml"), oldHeroes);
    EXPECT_TRUE(log.contains("could not save"));

    // The next start reads the last complete save.
    PlayerClass after;
    SaveStore(fs).iniPlayer(after);
    // 200 is the amount a slot starts with; the 4321 never got past the temporary file.
    EXPECT_EQ(after.slotById(2)->money, 200);
}

TEST_F(CrashSafety, CorruptHeroFileIsKeptAsideNotReplacedByAnEmptyList) {
    PlayerClass player;
    SaveStore store(fs);
    openSlot2(player, store);
    // Cut off in the middle of an attribute value, as a half-written file would be.
    const std::string damaged = "<at>\n\t<a lc=\"250\" id=\"2\" idrd=\"77\" lv=\"3";
    writeSaved("belqorin5hero_2.xml", damaged);

    PlayerClass next;
    SaveStore reader(fs);
    reader.iniPlayer(next);
    next.beginCharacter(next.slots[1]);
    eng::LogCapture log;
    // The heroes come back empty, which alone would look like a new slot; the false result and
    // keptAside are what tell the two apart.
    EXPECT_FALSE(reader.readKinds(ReadAt::PlayedStart, next)) << "the caller learns that a file was damaged";
    EXPECT_TRUE(next.heroes.empty());
    ASSERT_EQ(reader.keptAside().size(), 1u);
    EXPECT_EQ(reader.keptAside()[0], fs.writablePathFor("\\belqorin5hero_2.xml.corrupt"));
    EXPECT_EQ(tmp.read(saveName("belqorin5hero_2.xml.corrupt")), std::optional<std::string>(damaged));
    EXPECT_TRUE(log.contains("does not parse"));

    // Playing on and saving never touches the damaged copy.
    next.heroes.push_back(std::make_shared<HeroObject>());
    // The damaged file has been moved away, so this save creates a new one under the usual name.
    reader.save(HeroFile::kFile, next);
    EXPECT_EQ(tmp.read(saveName("belqorin5hero_2.xml.corrupt")), std::optional<std::string>(damaged));

    // A second damaged file does not push the first one out.
    writeSaved("belqorin5hero_2.xml", "garbage<");
    // The name ending in .corrupt is already taken, so the second copy gets .corrupt1 and both
    // stay readable.
    next.heroes.clear();
    reader.readKinds(ReadAt::PlayedStart, next);
    EXPECT_EQ(tmp.read(saveName("belqorin5hero_2.xml.corrupt")), std::optional<std::string>(damaged));
    EXPECT_EQ(tmp.read(saveName("belqorin5hero_2.xml.corrupt1")), std::optional<std::string>("garbage<"));
}

TEST_F(CrashSafety, EveryWriterKeepsADamagedFileAsideAndRebuildsFromMemory) {
    struct Case {
        const char* file;
        std::function<void(PlayerClass&)> change;
        std::function<void(SaveStore&, PlayerClass&)> save;
        const char* recordId;  // the record that must carry the value
        const char* attr;
        const char* value;
    };
    // Each row gives a file, a change in memory, the writer to call, and the attribute that must
    // carry the change afterwards. A null recordId means that the first record is checked.
    const Case cases[] = {
        {"belqorin5data.xml", [](PlayerClass& p) { p.slots[3]->gold = 5; },
         [](SaveStore& s, PlayerClass& p) { s.save(SlotsFile::kFile, p); }, "4", "gold", "5"},
        {"belqorin5cf.xml", [](PlayerClass& p) { p.sound = false; },
         [](SaveStore& s, PlayerClass& p) { s.save(SettingsFile::kFile, p); }, nullptr, "sound", "false"},
        {"belqorin5item_2.xml",
         [](PlayerClass& p) {
             auto it = std::make_shared<ItemObject>();
             it->id = 19;
             it->count = 2;
             p.store.push_back(it);
         },
         [](SaveStore& s, PlayerClass& p) { s.save(ItemFile::kFile, p); }, nullptr, "id", "19"},
        {"belqorin5quest_2.xml", [](PlayerClass& p) { p.quests.find(2)->isok = true; },
         [](SaveStore& s, PlayerClass& p) { s.save(QuestFile::kFile, p); }, "2", "isok", "true"},
        {"belqorin5house_2.xml", [](PlayerClass& p) { p.houses.find(2)->lv = 6; },
         [](SaveStore& s, PlayerClass& p) { s.save(HouseFile::kFile, p); }, "2", "lv", "6"},
        {"belqorin5board_2.xml", [](PlayerClass& p) { *p.entrants.find(1)->roundScore(1) = 3; },
         [](SaveStore& s, PlayerClass& p) { s.save(ArenaFile::kFile, p); }, "1", "atkscore1", "3"},
        {"belqorin5rank.xml",
         [](PlayerClass& p) {
             auto r = std::make_shared<RankObject>();
             r->id = 4;
             r->name = "Kha";
             p.ranking.push_back(r);
         },
         [](SaveStore& s, PlayerClass& p) { RankFile::save(s, p.ranking); }, "4", "name", "Kha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayerClass player;
        {
            SaveStore first(fs);
            openSlot2(player, first);
        }
        // A store writes from the document it last read or wrote; this one
        // has not read the file yet, so it meets the damage on disk.
        SaveStore store(fs);
        // An unclosed tag makes the text unparsable, and the file name in it makes each kept copy
        // recognisable as its own.
        const std::string damaged = std::string("<at><a id=\"1\" ") + c.file;
        writeSaved(c.file, damaged);
        c.change(player);
        eng::LogCapture log;
        c.save(store, player);

        EXPECT_EQ(tmp.read(saveName(std::string(c.file) + ".corrupt")), std::optional<std::string>(damaged));
        pugi::xml_document doc;
        pugi::xml_node at = savedRoot(c.file, doc);
        // The settings record is looked up without an id. In the item file the pushed stack comes
        // first, since openSlot2 adds no items.
        pugi::xml_node a = c.recordId ? at.find_child_by_attribute("a", "id", c.recordId) : at.child("a");
        EXPECT_STREQ(a.attribute(c.attr).value(), c.value);
        if (std::string(c.file) == "belqorin5data.xml") {
            // The change touched slot 4 alone, yet all five slots must be written, and slot 2 must
            // still be marked as created. A writer that put back just the changed slot would lose
            // the others.
            EXPECT_EQ(std::distance(at.children("a").begin(), at.children("a").end()), 5)
                << "rebuilt with all five slots";
            EXPECT_STREQ(at.find_child_by_attribute("a", "id", "2").attribute("iscreate").value(), "true");
        }
        tmp.remove(saveName(std::string(c.file) + ".corrupt"));
    }
}

TEST_F(CrashSafety, DamagedFileThatCannotBeMovedIsNeverWrittenOver) {
    PlayerClass player;
    {
        SaveStore store(fs);
        openSlot2(player, store);
    }
    // The damage cannot be moved out of the way here, so writing would destroy the one copy there
    // is.
    NoRename stuck(fs.assetRoot(), fs.writablePath());
    SaveStore store(stuck);
    for (const char* f : {"belqorin5data.xml", "belqorin5hero_2.xml", "belqorin5house_2.xml"}) writeSaved(f, "<at><");
    eng::LogCapture log;
    store.save(SlotsFile::kFile, player);
    store.save(HeroFile::kFile, player);
    store.save(HouseFile::kFile, player);
    for (const char* f : {"belqorin5data.xml", "belqorin5hero_2.xml", "belqorin5house_2.xml"})
        EXPECT_EQ(saved(f), std::optional<std::string>("<at><")) << f;
    // Ordinary saves would fail on this file system as well, so unchanged bytes do not tell the
    // whole story. The message shows that the store stopped because it could not keep the damaged
    // file.
    EXPECT_TRUE(log.contains("could not keep the damaged file"));
}

TEST_F(CrashSafety, DamagedDataFileAtStartIsKeptAsideAndSlotsStartFresh) {
    // Three kinds of damage: a tag cut short, an empty file, and XML that parses but has the wrong
    // root. The last shows that parsing alone does not make a data file valid.
    for (const std::string damaged : {"<at><a id=\"1\" money=\"5", "", "<?xml version=\"1.0\"?>\n<root/>"}) {
        SCOPED_TRACE(damaged);
        writeSaved("belqorin5data.xml", damaged);
        PlayerClass player;
        SaveStore store(fs);
        store.iniPlayer(player);
        EXPECT_EQ(tmp.read(saveName("belqorin5data.xml.corrupt")), std::optional<std::string>(damaged));
        ASSERT_EQ(player.slots.size(), 5u);
        // A fresh slot has 200; the 5 in the first damaged text must not be picked up from the
        // part that could still be read.
        EXPECT_EQ(player.slots[0]->money, 200);
        EXPECT_EQ(store.keptAside().size(), 1u);
        // Frees the name, so the next round's copy is again called .corrupt and not .corrupt1.
        tmp.remove(saveName("belqorin5data.xml.corrupt"));
    }
}

TEST_F(CrashSafety, TemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
    // A process that has ended: its temporary files can be nobody's save in progress.
    const pid_t child = fork();
    // _exit ends the child without running the exit handlers and buffer flushes it inherited from
    // the test program.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child still holds its process id and would look alive to a
    // check.
    waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(getpid());
    // The name carries the process id and a counter after .tmp. Whether a file goes depends on
    // that process having ended or being this one, and on the name being one of the store's.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"belqorin5hero_2.xml.tmp" + dead + "_0", true},
        {"belqorin5data.xml.tmp" + self + "_7", true},  // an earlier run that had this process's id
        {"belqorin5cf.xml.tmp1_3", false},              // a running process may be saving
        {"belqorin5hero_2.xml.corrupt", false},
        {"belqorin5hero_2.xml.tmpfoo", false},
        {"notes.xml.tmp" + dead + "_0", false},  // not the store's
    };
    for (const auto& f : files) writeSaved(f.name, "<at>");
    // The ending fits and the process is dead, but the name is not one of the store's, so the file
    // must stay.
    tmp.write("save/other.tmp" + dead + "_1", "x");

    PlayerClass player;
    SaveStore(fs).iniPlayer(player);
    // A file must exist exactly when it is not marked as removed, so one line checks both
    // directions.
    for (const auto& f : files) EXPECT_EQ(saved(f.name).has_value(), !f.removed) << f.name;
    EXPECT_TRUE(tmp.exists("save/other.tmp" + dead + "_1"));
    // The data file existed only as a temporary one, which is not used in its place; the slots are
    // set up as for a first start.
    EXPECT_EQ(player.slots.size(), 5u);
}

}  // namespace
