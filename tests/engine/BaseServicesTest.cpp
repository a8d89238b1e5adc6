// The engine's base services: the random stream, the manual clock, the
// file system's atomic saves and the log capture.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Clock.h"
#include "base/FileSystem.h"
#include "base/Log.h"
#include "base/Random.h"

namespace fs = std::filesystem;

namespace {

// Drives each base service through its public calls and checks the answers against values worked
// out by hand. The file tests make a TempDir first and point a FileSystem into it; being declared
// first, it is destroyed last, so the folder goes after everything that used it, even when an
// ASSERT returns early. The two counting allocator functions share liveBlocks, which must be back
// at 0 once a buffer is gone. The log tests depend on scope instead: a LogCapture sees lines only
// while it lives.
struct TempDir {
    std::string path;
    TempDir() {
        // An array and not a string literal, because mkdtemp writes the unique name over the X's
        // in place.
        char tmpl[] = "/tmp/belq_base_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(Random, SameSeedGivesSameSequence) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int32_t va = a.next31();
        ASSERT_EQ(va, b.next31());
        ASSERT_GE(va, 0);
        // c is drawn on each pass, match or not, so the three streams stay in step. Two seeds may
        // agree on single values; only 100 matches in a row would count as the same sequence.
        if (va != c.next31()) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST(Random, QueuedValuesComeFirstAndMapExactly) {
    eng::Random r(7);
    r.queueUniform(1.0);
    r.queueUniform(0.5);
    r.queueInt(2147483647 - 63);  // top 64 values round to 1.0f
    // Floats just below 2^31 lie 128 apart. The value above is 2^31 - 64, a tie that rounds up to
    // 2^31; this one is 2^31 - 129 and rounds to 2^31 - 128, the nearest float below, so it must
    // stay under 1.
    r.queueInt(2147483647 - 64 - 64);
    r.queueUniform(0.0);
    EXPECT_EQ(r.uniform(), 1.0f);
    EXPECT_EQ(r.uniform(), 0.5f);
    EXPECT_EQ(r.uniform(), 1.0f);
    EXPECT_LT(r.uniform(), 1.0f);
    EXPECT_EQ(r.uniform(), 0.0f);
    EXPECT_EQ(r.queued(), 0u);
    // An untouched stream with the same seed: equal next values show that the five queued draws
    // took nothing from r's own sequence.
    eng::Random fresh(7);
    EXPECT_EQ(r.next31(), fresh.next31()) << "the seeded stream resumes where it stood";
}

TEST(ManualClock, AdvancesInWholeSecondsAndKeepsFractions) {
    eng::ManualClock clock(1000, 3600);
    clock.advance(0.4);
    EXPECT_EQ(clock.now(), 1000);
    // 0.4 kept from the first call plus 0.6 makes the whole second; dropping fractions would leave
    // the clock at 1000.
    clock.advance(0.6);
    EXPECT_EQ(clock.now(), 1001);
    // 1/60 has no exact binary form, so the sum of sixty may miss 1 by a rounding error; the clock
    // must still reach the next second.
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60.0);
    EXPECT_EQ(clock.now(), 1002);
    clock.set(86400 - 3600 - 1);  // 23:59:59 local with the +1 h zone
    eng::LocalTime t = clock.localNow();
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 59);
    clock.advance(1);
    EXPECT_EQ(clock.localNow().hour, 0);
    // 82799 + 1 + 3600 is 86400, midnight after 1 January 1970 in local time, so the date must
    // roll over together with the hour.
    EXPECT_EQ(clock.localNow().day, 2);
}

TEST(FileSystem, BackslashNamesAreKeptAsOrdinaryBytes) {
    TempDir dir;
    eng::FileSystem files("/nonexistent", dir.path);
    // dir.path has no slash at its end; the file system adds it, so that names can be appended
    // directly.
    ASSERT_EQ(files.writablePath().back(), '/');
    std::string path = files.writablePathFor("\\belqorin5cf.xml");
    ASSERT_TRUE(files.writeAtomic(path, "<at/>"));
    EXPECT_TRUE(fs::exists(fs::path(dir.path) / "\\belqorin5cf.xml"));
    EXPECT_EQ(files.readWhole(path).value(), "<at/>");
}

TEST(FileSystem, MissingDiffersFromEmpty) {
    TempDir dir;
    // One folder serves as asset root and save folder, so the file written by full path can be
    // read back as an asset.
    eng::FileSystem files(dir.path, dir.path);
    EXPECT_FALSE(files.readWhole(dir.path + "/absent").has_value());
    ASSERT_TRUE(files.writeAtomic(dir.path + "/empty", ""));
    auto empty = files.readAsset("empty");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_FALSE(files.exists(dir.path)) << "a directory is not a file";
}

// Blocks handed out and given back by the allocator a read is given.
int liveBlocks = 0;
void* countedAllocate(size_t n) {
    ++liveBlocks;
    return std::malloc(n);
}
// The count falls for a null pointer too, so a buffer that owns nothing must not call this, or the
// balance would go to -1.
void countedFree(void* p) {
    --liveBlocks;
    std::free(p);
}

TEST(FileSystem, ABlockReadHoldsWhatTheWholeReadGivesFromTheGivenAllocator) {
    TempDir dir;
    const std::string saves = dir.path + "/save/";
    fs::create_directories(saves);
    eng::FileSystem files(dir.path, saves);
    std::string big(100000, 'x');
    // Every seventh byte differs from the filling (a, h, o, v, c, ...), so a shifted or repeated
    // piece would show in the comparison.
    for (size_t k = 0; k < big.size(); k += 7) big[k] = static_cast<char>('a' + k % 26);
    ASSERT_TRUE(files.writeAtomic(saves + "big", big));
    ASSERT_TRUE(files.writeAtomic(saves + "empty", ""));
    ASSERT_TRUE(files.writeAtomic(dir.path + "/asset", "<at/>"));
    fs::create_directory(saves + "folder");
    fs::create_symlink(dir.path + "/asset", saves + "link");
    fs::create_symlink(dir.path + "/asset", dir.path + "/assetlink");
    // Opening a pipe that has no writer normally waits for one; both reads must answer without
    // hanging here.
    ASSERT_EQ(mkfifo((saves + "pipe").c_str(), 0644), 0);
    const std::string paths[] = {saves + "big",    saves + "empty", dir.path + "/asset", saves + "absent",
                                 saves + "folder", saves + "link",  dir.path + "/assetlink", saves + "pipe"};
    for (const std::string& path : paths) {
        const std::optional<std::string> whole = files.readWhole(path);
        {
            std::optional<eng::FileBuffer> block = files.readBuffer(path, countedAllocate, countedFree);
            ASSERT_EQ(block.has_value(), whole.has_value()) << path;
            if (block) {
                EXPECT_EQ(std::string(block->data(), block->size()), *whole) << path;
                // Holds for the empty file as well: it has a block of its own although its size is
                // 0.
                EXPECT_EQ(liveBlocks, 1) << path;
            }
        }
        EXPECT_EQ(liveBlocks, 0) << path << ": the block goes back to the allocator's partner";
    }
    EXPECT_FALSE(files.readWhole(saves + "link").has_value()) << "no read through a link in the save folder";
    EXPECT_EQ(files.readWhole(dir.path + "/assetlink"), std::optional<std::string>("<at/>"));

    // A released block is the caller's to free.
    std::optional<eng::FileBuffer> block = files.readAssetBuffer("asset", countedAllocate, countedFree);
    ASSERT_TRUE(block);
    // The release must come before the reset: it takes the block away from the buffer, whose end
    // then frees nothing.
    char* taken = block->release();
    block.reset();
    EXPECT_EQ(liveBlocks, 1);
    countedFree(taken);
    EXPECT_EQ(liveBlocks, 0);
}

TEST(FileSystem, UncommittedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    eng::FileSystem files(dir.path, dir.path);
    std::string path = dir.path + "/save.xml";
    ASSERT_TRUE(files.writeAtomic(path, "old contents"));
    std::string temp;
    {
        eng::PendingWrite w(path);
        ASSERT_TRUE(w.write("new contents that never land"));
        // Copied while w lives, since the name is needed after its destructor has removed the
        // file.
        temp = w.tempPath();
        EXPECT_TRUE(fs::exists(temp));
        EXPECT_EQ(files.readWhole(path).value(), "old contents");
    }  // interrupted before the rename
    EXPECT_EQ(files.readWhole(path).value(), "old contents");
    EXPECT_FALSE(fs::exists(temp));
}

TEST(FileSystem, TemporaryNamesAreRecognisedWithTheirWritersId) {
    TempDir dir;
    eng::PendingWrite w(dir.path + "/save.xml");
    long pid = 0;
    const std::string temp = fs::path(w.tempPath()).filename().string();
    EXPECT_TRUE(eng::PendingWrite::isTemporaryName(temp, &pid)) << temp;
    EXPECT_EQ(pid, static_cast<long>(getpid()));
    // The accepted form is target, ".tmp", digits, "_", digits. These names lack in turn the
    // suffix, both numbers, the underscore, the second number and the first; then come a letter in
    // the first number, an empty target and text after the end.
    for (const char* name : {"save.xml", "save.xml.tmp", "save.xml.tmp12", "save.xml.tmp12_", "save.xml.tmp_3",
                             "save.xml.tmp1x_3", ".tmp1_2", "save.xml.tmp1_2.corrupt"})
        EXPECT_FALSE(eng::PendingWrite::isTemporaryName(name)) << name;
}

TEST(FileSystem, FailedWriteReportsItsStep) {
    eng::LogCapture log;
    eng::FileSystem files("/", "/nonexistent_dir_for_belq");
    eng::WriteResult r = files.writeAtomic("/nonexistent_dir_for_belq/x.xml", "data");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, "open");
    EXPECT_TRUE(log.contains("x.xml"));
}

TEST(FileSystem, MakeDirectoriesCreatesParents) {
    TempDir dir;
    std::string nested = dir.path + "/a/b/c";
    EXPECT_TRUE(eng::makeDirectories(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    // A folder that already exists counts as success, so callers may ask again without checking.
    EXPECT_TRUE(eng::makeDirectories(nested));
}

TEST(Log, CaptureSeesFormattedLinesAndRestoresTheSink) {
    {
        eng::LogCapture log;
        // The percent signs arrive as an argument and must come out unchanged; formatting the
        // finished line a second time would look for arguments that do not exist.
        const char* data = "100% %s";
        ENG_LOGW("value %d of %s", 3, data);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "value 3 of 100% %s");
    }
    eng::LogCapture outer;
    {
        eng::LogCapture inner;
        ENG_LOGI("inner");
        EXPECT_TRUE(inner.contains("inner"));
    }
    ENG_LOGI("outer");
    // Exactly one line: the inner capture kept its own line to itself, and its end put back the
    // outer capture, not the default sink.
    EXPECT_EQ(outer.lines().size(), 1u);
}

}  // namespace
