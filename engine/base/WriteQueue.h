#pragma once
// The one writer of a directory's files. Batches handed in (each committed
// all or nothing by FileBatch) are written in the order given, one at a
// time, by a worker thread, so the game thread never waits on a disk; built
// without the thread, each batch is written at once on the caller's thread.
// A file may carry how to make its bytes instead of the bytes (see
// FileBatch::File): the writing thread makes them, so a caller hands over
// only what it needs to keep unchanged. Batches are numbered in the order
// handed in (their tickets, from 1); finished() tells how far the writer
// got. flush() returns when every batch handed in so far is on disk (or failed);
// the destructor flushes, so nothing handed in before the end is lost. A
// failed batch is logged and reported through the failure hook, on the
// writing thread. The file system must allow reads on other threads while
// it writes (the real one does).
//
// Owned by the save store (or a test) for its lifetime; the file system
// outlives it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/FileBatch.h"
#include "base/FileSystem.h"

namespace eng {

class WriteQueue {
public:
    // Told of a batch that could not be written: its ticket, its file names and the failure.
    using FailureHook =
        std::function<void(uint64_t ticket, const std::vector<std::string>& names, const WriteResult& result)>;

    // A queue writing into the directory with the journal's name in it;
    // threaded false writes on the caller's thread.
    WriteQueue(FileSystem& fs, std::string dir, std::string journalName, bool threaded);
    // Flushes, then stops the worker.
    ~WriteQueue();
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Sets what hears of failed batches (set it before the first submit).
    void setFailureHook(FailureHook hook);
    // Hands in one batch; an empty one is ignored. Without the thread the
    // answer is whether it was written; with it, true (a later failure goes
    // to the hook).
    bool submit(std::vector<FileBatch::File> files);
    // The ticket of the last batch handed in (0: none yet); an empty batch takes none.
    uint64_t submitted() const;
    // How many batches, counted in the order handed in, have been written or have failed.
    uint64_t finished() const;
    // Waits until every batch handed in so far has been written or has failed.
    void flush();
    // Whether a batch naming the file is waiting or being written.
    bool holds(std::string_view name) const;
    // Whether a worker thread writes.
    bool threaded() const { return worker_.joinable(); }
    // Batches written whole so far.
    uint64_t written() const;
    // Batches that failed so far.
    uint64_t failed() const;

private:
    void run();
    bool write(uint64_t ticket, std::vector<FileBatch::File>& files);

    FileSystem& fs_;
    std::string dir_;
    std::string journalName_;
    FailureHook onFailure_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::pair<uint64_t, std::vector<FileBatch::File>>> queue_;
    std::vector<std::string> writing_;  // the names of the batch being written
    bool busy_ = false;
    bool stopping_ = false;
    uint64_t written_ = 0;
    uint64_t failed_ = 0;
    uint64_t submitted_ = 0;
    std::thread worker_;
};

}  // namespace eng
