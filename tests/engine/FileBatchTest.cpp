// Batches of whole-file writes committed all or nothing: a process stopped
// at any step leaves, after the next start's recovery, every file of the
// batch as it was or every one as it became; journals name only temporary
// files of their own targets; the writer thread keeps the order and is
// flushed by its end.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "base/FileBatch.h"
#include "base/WriteQueue.h"
#include "support/GatedDisk.h"
#include "support/MemoryFileSystem.h"
#include "support/StoppingFileSystem.h"
#include "support/TempDir.h"

namespace {

// Commits batches on file systems that stop, fail or wait at a chosen moment, then judges them
// mainly by the files left behind. A batch collects files with put, and commit writes them under
// temporary names, records the moves in the journal and renames; recover follows a whole journal
// found at the next start. Steps are cut and failed in memory, while links, folders and threads
// are tried on a real disk. WriteQueue sends the same kind of batch through, either inside submit
// or on a writer thread, and flush is the point after which results may be read.
constexpr const char* kJournal = "journal";

// Gives the files of the save folder by name, without the folder's prefix. Temporary files and the
// journal are not filtered out, so comparing this map with an expected one also proves that none
// is left.
std::map<std::string, std::string> savedFiles(const MemoryFileSystem& fs) {
    std::map<std::string, std::string> out;
    for (const auto& [path, bytes] : fs.files())
        if (path.rfind(fs.writablePath(), 0) == 0) out[path.substr(fs.writablePath().size())] = bytes;
    return out;
}

TEST(FileBatch, AStopAtAnyStepLeavesTheBatchAllBeforeOrAllAfter) {
    const std::map<std::string, std::string> before = {{"data", "old data"}, {"heroes", "old heroes"}};
    // "items" has no old version, which covers a file the batch creates: undone, it must be absent
    // and not empty.
    const std::map<std::string, std::string> after = {
        {"data", "new data"}, {"heroes", "new heroes"}, {"items", "new items"}};
    // The map is walked in name order, so every run puts the files in the same order and the step
    // counted in one run is the same step in the next.
    auto commitOn = [&](StoppingFileSystem& fs) {
        eng::FileBatch batch(fs, fs.writablePath(), kJournal);
        for (const auto& [name, bytes] : after) batch.put(name, bytes);
        return batch.commit();
    };
    // How many changing operations a whole commit takes.
    StoppingFileSystem whole;
    for (const auto& [name, bytes] : before) whole.putSaved(name, bytes);
    ASSERT_TRUE(commitOn(whole));
    EXPECT_EQ(savedFiles(whole), after);
    const int steps = whole.operations();

    int finishedByRecovery = 0;
    // Both ends are included: 0 stops before the first change, and steps lets the whole commit
    // through, the one run whose answer is checked.
    for (int stop = 0; stop <= steps; ++stop) {
        SCOPED_TRACE("stopped after " + std::to_string(stop) + " of " + std::to_string(steps) + " steps");
        StoppingFileSystem fs;
        for (const auto& [name, bytes] : before) fs.putSaved(name, bytes);
        // Set after the old files are in place, so that the stop falls within the commit and not
        // in the preparation.
        fs.stopAfter(stop);
        // What the commit answers no longer matters to a stopped process; only the files do.
        const bool ok = static_cast<bool>(commitOn(fs));
        if (stop == steps) EXPECT_TRUE(ok);

        // The next start: recovery first, then the stale temporary files go.
        fs.stopAfter(-1);
        const eng::FileBatch::Recovery r = eng::FileBatch::recover(fs, fs.writablePath(), kJournal);
        // Cleaning before recovery would delete temporary files that a whole journal still has to
        // rename, and the batch could end half new.
        fs.removeStaleTemporaries("");
        const std::map<std::string, std::string> now = savedFiles(fs);
        EXPECT_TRUE(now == before || now == after) << "a mix of old and new files";
        // Counts only runs that recovery itself completed; a commit that had finished its renames
        // gives r.renamed == 0.
        if (now == after && r.renamed > 0) ++finishedByRecovery;
        EXPECT_FALSE(r.stuck);
    }
    // Without this check the loop could pass with every stop falling before the journal or after
    // the last rename, and rolling forward would go untested.
    EXPECT_GT(finishedByRecovery, 0) << "some stops fall after the journal and are rolled forward";
}

TEST(FileBatch, AFailedRenameLeavesTheJournalForTheNextCommitToFinish) {
    // A file system on which one rename fails once, the process going on.
    class OneRenameFails : public MemoryFileSystem {
    public:
        bool rename(const std::string& from, const std::string& to) override {
            // The size check comes first because size() - 6 would wrap around for a shorter path.
            // Only a target ending in "heroes" fails, so moving the journal or "data" is not
            // disturbed.
            if (to.size() >= 6 && to.compare(to.size() - 6, 6, "heroes") == 0 && !failed_) {
                // Set before the failure is returned, so the retry by the next commit gets
                // through.
                failed_ = true;
                return false;
            }
            return MemoryFileSystem::rename(from, to);
        }

    private:
        bool failed_ = false;
    } fs;
    fs.putSaved("data", "old data");
    fs.putSaved("heroes", "old heroes");
    eng::FileBatch first(fs, fs.writablePath(), kJournal);
    first.put("data", "new data");
    first.put("heroes", "new heroes");
    const eng::WriteResult r = first.commit();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.failedStep, "rename");
    // The journal has to stay: it is the only record of which temporary file still belongs to
    // which target.
    EXPECT_TRUE(fs.exists(fs.writablePathFor(kJournal)));

    eng::FileBatch second(fs, fs.writablePath(), kJournal);
    // The second batch names neither "data" nor "heroes". Their new contents below can come only
    // from the first journal, which has to be finished before another takes its name.
    second.put("items", "new items");
    ASSERT_TRUE(second.commit());
    EXPECT_EQ(savedFiles(fs), (std::map<std::string, std::string>{
                                  {"data", "new data"}, {"heroes", "new heroes"}, {"items", "new items"}}));
}

TEST(FileBatch, OnlyWholeJournalsNamingTemporaryFilesOfTheirOwnTargetsAreFollowed) {
    struct Case {
        const char* label;
        std::string text;
        bool whole;
    };
    // A whole journal has its header, one line per move with the temporary name, a tab and the
    // target, and an end line with the number of moves: two moves need "end 2". Each later row
    // breaks one rule and must be refused entirely, since following part of a journal would itself
    // mix old and new files.
    const Case cases[] = {
        {"whole", "journal 1\ndata.tmp12_3\tdata\nheroes.tmp12_4\theroes\nend 2\n", true},
        {"cut short", "journal 1\ndata.tmp12_3\tdata\nheroes.tmp12_4\the", false},
        {"no end", "journal 1\ndata.tmp12_3\tdata\n", false},
        {"wrong count", "journal 1\ndata.tmp12_3\tdata\nend 2\n", false},
        {"empty batch", "journal 1\nend 0\n", false},
        {"another header", "journal 2\ndata.tmp12_3\tdata\nend 1\n", false},
        {"a path outside", "journal 1\n..%2Fx.tmp1_2\t../x\nend 1\n", false},
        {"a folder", "journal 1\nsub/data.tmp1_2\tsub/data\nend 1\n", false},
        {"not a temporary file", "journal 1\nsettings\tdata\nend 1\n", false},
        {"another file's temporary", "journal 1\nsettings.tmp1_2\tdata\nend 1\n", false},
        {"one target twice", "journal 1\ndata.tmp1_2\tdata\ndata.tmp1_3\tdata\nend 2\n", false},
        {"text after the end", "journal 1\ndata.tmp1_2\tdata\nend 1\nmore", false},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> moves;
        EXPECT_EQ(eng::FileBatch::readJournal(c.text, &moves), c.whole) << c.label;
    }
    // The round trip ties writer and reader together: a change to the text format in one of them
    // alone fails here.
    std::vector<std::pair<std::string, std::string>> moves = {{"a.tmp1_2", "a"}, {"b.tmp1_3", "b"}};
    std::vector<std::pair<std::string, std::string>> back;
    ASSERT_TRUE(eng::FileBatch::readJournal(eng::FileBatch::journalText(moves), &back));
    EXPECT_EQ(back, moves);

    // A journal that is not whole moves nothing; it is removed.
    MemoryFileSystem fs;
    fs.putSaved("settings", "mine");
    fs.putSaved("settings.tmp1_2", "theirs");
    // The move itself would be allowed, as the temporary file belongs to "settings"; only the
    // count, 7 for one move, stops it from replacing "mine".
    fs.putSaved(kJournal, "journal 1\nsettings.tmp1_2\tsettings\nend 7\n");
    const eng::FileBatch::Recovery r = eng::FileBatch::recover(fs, fs.writablePath(), kJournal);
    EXPECT_TRUE(r.journalFound);
    EXPECT_FALSE(r.journalWhole);
    EXPECT_EQ(fs.readWhole(fs.writablePathFor("settings")), std::optional<std::string>("mine"));
    EXPECT_FALSE(fs.exists(fs.writablePathFor(kJournal)));
}

TEST(FileBatch, ADirectoryOrLinkInATargetsPlaceRefusesTheBatchBeforeAnythingIsWritten) {
    // On the disk: a directory or a link stands where one file of the batch goes.
    for (const char* kind : {"directory", "link"}) {
        SCOPED_TRACE(kind);
        TempDir tmp;
        eng::FileSystem fs(tmp.path() + "assets", tmp.path() + "save");
        tmp.write("save/data", "old data");
        tmp.write("outside", "not the game's");
        if (std::string(kind) == "directory")
            std::filesystem::create_directories(tmp.path() + "save/heroes");
        else
            std::filesystem::create_symlink(tmp.path() + "outside", tmp.path() + "save/heroes");
        eng::FileBatch batch(fs, fs.writablePath(), kJournal);
        // An ordinary target put ahead of the blocked one: it must stay old too, so all targets
        // have to be checked before the first write.
        batch.put("data", "new data");
        batch.put("heroes", "new heroes");
        EXPECT_FALSE(batch.commit());
        EXPECT_EQ(tmp.read("save/data"), std::optional<std::string>("old data"));
        // Writing through the link would have changed this file, which lies outside the save
        // folder.
        EXPECT_EQ(tmp.read("outside"), std::optional<std::string>("not the game's"));
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(fs.writablePath()))
            names.push_back(e.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"data", "heroes"})) << "no temporary file, no journal";
    }
}

TEST(WriteQueue, BatchesLandInOrderOnDiskAndTheEndFlushesTheLast) {
    TempDir dir;
    eng::FileSystem fs(dir.path(), dir.path());
    {
        eng::WriteQueue queue(fs, dir.path(), kJournal, true);
        ASSERT_TRUE(queue.threaded());
        for (int i = 0; i < 8; ++i) {
            queue.submit({{"a", "a" + std::to_string(i)}, {"b", "b" + std::to_string(i)}});
            // A batch of its own, so each pass hands in two and eight passes make the 16 counted
            // below.
            queue.submit({{"c", "c" + std::to_string(i)}});
        }
        queue.flush();
        EXPECT_EQ(queue.written(), 16u);
        // "a" was written eight times; the last value handed in survives only if batches keep
        // their order.
        EXPECT_EQ(dir.read("a"), std::optional<std::string>("a7"));
        // Handed in just before the end: on disk when the queue is gone.
        queue.submit({{"a", "last a"}, {"b", "last b"}});
    }
    // No flush was called for this batch, so the queue's destructor must have waited for the
    // writer to finish it.
    EXPECT_EQ(dir.read("a"), std::optional<std::string>("last a"));
    EXPECT_EQ(dir.read("b"), std::optional<std::string>("last b"));
    EXPECT_EQ(dir.read("c"), std::optional<std::string>("c7"));
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a", "b", "c"})) << "no temporary file or journal is left";
}

TEST(WriteQueue, TellsWhichFilesItStillHoldsUntilTheyAreOnDisk) {
    TempDir dir;
    testsupport::GatedDisk disk(dir.path(), dir.path());
    // Closed before the queue exists, so the writer cannot finish a batch before the holds checks.
    disk.open = false;
    eng::WriteQueue queue(disk, dir.path(), kJournal, true);
    // Declared after the queue and therefore destroyed before it. The queue's end waits for its
    // writer, which would never finish behind a closed gate if the test returned early.
    testsupport::GatedDisk::Reopen reopen{disk};
    queue.submit({{"a", "1"}});
    queue.submit({{"b", "2"}, {"c", "3"}});
    // Covers the batch the writer may already have taken as well as the one still waiting; a name
    // is held until its file is written.
    for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(queue.holds(name)) << name;
    EXPECT_FALSE(queue.holds("d"));
    // The gate must open before the flush, which would otherwise wait forever.
    disk.open = true;
    queue.flush();
    for (const char* name : {"a", "b", "c"}) EXPECT_FALSE(queue.holds(name)) << name;
    EXPECT_EQ(dir.read("c"), std::optional<std::string>("3"));
}

TEST(WriteQueue, MakesBytesOnTheWritingThreadAndCountsBatchesByTicket) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "writer thread" : "at once");
        TempDir dir;
        testsupport::GatedDisk disk(dir.path(), dir.path());
        // Without a thread submit writes on this very thread, so a closed gate would block the
        // test itself.
        disk.open = !threaded;
        eng::WriteQueue queue(disk, dir.path(), kJournal, threaded);
        testsupport::GatedDisk::Reopen reopen{disk};
        std::thread::id madeOn;
        EXPECT_EQ(queue.submitted(), 0u);
        // The third member makes the bytes when the batch is written, in place of the empty string
        // before it. It stores into madeOn by reference, which is read only after the flush.
        queue.submit({{"a", "", [&madeOn] {
                           madeOn = std::this_thread::get_id();
                           return std::string("made");
                       }}});
        queue.submit({{"b", "plain"}});
        queue.submit({});  // nothing: no ticket
        EXPECT_EQ(queue.submitted(), 2u);
        EXPECT_EQ(queue.finished(), threaded ? 0u : 2u) << "the writer is held";
        disk.open = true;
        queue.flush();
        EXPECT_EQ(queue.finished(), 2u);
        EXPECT_EQ(dir.read("a"), std::optional<std::string>("made"));
        EXPECT_EQ(dir.read("b"), std::optional<std::string>("plain"));
        // At once: same thread, true == true. Threaded: another thread, false == false. A function
        // that never ran is caught by the "made" check above.
        EXPECT_EQ(madeOn == std::this_thread::get_id(), !threaded) << "made by whoever writes";
    }
}

TEST(WriteQueue, AFailedBatchIsReportedAndChangesNothing) {
    TempDir dir;
    // The folder "missing/" is never created, so the batch already fails on opening its first
    // file.
    eng::FileSystem fs(dir.path(), dir.path() + "missing/");
    for (bool threaded : {false, true}) {
        std::vector<std::string> told;
        eng::WriteQueue queue(fs, dir.path() + "missing/", kJournal, threaded);
        // Set before the first submit, because a queue without a thread reports the failure from
        // inside that call.
        queue.setFailureHook(
            [&told](uint64_t ticket, const std::vector<std::string>& names, const eng::WriteResult& r) {
                for (const auto& n : names) told.push_back(std::to_string(ticket) + n + ":" + r.failedStep);
            });
        // Written at once, the answer is the failure; handed to the thread, it is only "taken".
        EXPECT_EQ(queue.submit({{"a", "1"}, {"b", "2"}}), threaded);
        queue.flush();
        // One report names both files of ticket 1. Each pass has a new queue, so the tickets start
        // again at 1.
        EXPECT_EQ(told, (std::vector<std::string>{"1a:open", "1b:open"})) << threaded;
        // Batches are counted, not files: two names, one failure.
        EXPECT_EQ(queue.failed(), 1u);
        EXPECT_EQ(queue.written(), 0u);
        EXPECT_EQ(queue.finished(), 1u) << "a failed batch is finished too";
    }
}

}  // namespace
