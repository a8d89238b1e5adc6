/*
 * Passes batches of files from callers to a single writer and counts how each ends. With a worker,
 * submit() queues a batch and run() takes it up; without one, submit() calls write() directly. One
 * mutex guards the queue, the counters and the busy state, and is never held while a batch is
 * being written.
 */
#include "base/WriteQueue.h"

#include "base/Log.h"

namespace eng {

WriteQueue::WriteQueue(FileSystem& fs, std::string dir, std::string journalName, bool threaded)
    : fs_(fs), dir_(std::move(dir)), journalName_(std::move(journalName)) {
    if (threaded) worker_ = std::thread([this] { run(); });
}

WriteQueue::~WriteQueue() {
    flush();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void WriteQueue::setFailureHook(FailureHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    onFailure_ = std::move(hook);
}

bool WriteQueue::submit(std::vector<FileBatch::File> files) {
    if (files.empty()) return true;
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Numbering and queueing under one lock keeps the queue in ticket order even with several
        // callers.
        ticket = ++submitted_;
        if (worker_.joinable()) queue_.emplace_back(ticket, std::move(files));
    }
    if (!worker_.joinable()) return write(ticket, files);
    wake_.notify_one();
    return true;
}

void WriteQueue::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: run() removes a batch before writing it, and busy_ covers that
    // gap. Without a worker both conditions already hold, so this returns at once.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool WriteQueue::holds(std::string_view name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The batch in progress has left the queue, so its names are looked up separately.
    for (const std::string& n : writing_)
        if (n == name) return true;
    for (const auto& batch : queue_)
        for (const FileBatch::File& f : batch.second)
            if (f.name == name) return true;
    return false;
}

uint64_t WriteQueue::written() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_;
}

uint64_t WriteQueue::failed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

uint64_t WriteQueue::submitted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return submitted_;
}

uint64_t WriteQueue::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return written_ + failed_;
}

bool WriteQueue::write(uint64_t ticket, std::vector<FileBatch::File>& files) {
    FileBatch batch(fs_, dir_, journalName_);
    std::vector<std::string> names;
    for (FileBatch::File& f : files) {
        // The name is copied for the failure hook before the batch takes the original.
        names.push_back(f.name);
        batch.put(std::move(f.name), f.make ? f.make() : std::move(f.bytes));
    }
    WriteResult r = batch.commit();
    if (!r) {
        // Told before the batch counts as finished, so whoever sees it
        // finished also sees what the hook did.
        FailureHook hook;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The hook is called on a copy with the mutex free, so it can read the counters. It
            // must not call flush() from the worker, which is still marked busy and would wait for
            // itself.
            hook = onFailure_;
        }
        if (hook) hook(ticket, names, r);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r)
            ++written_;
        else
            ++failed_;
    }
    return r.ok;
}

void WriteQueue::run() {
    for (;;) {
        std::vector<FileBatch::File> files;
        uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop; batches still queued are written first.
            if (queue_.empty()) return;  // stopping, and everything is written
            ticket = queue_.front().first;
            files = std::move(queue_.front().second);
            queue_.pop_front();
            busy_ = true;
            writing_.clear();
            for (const FileBatch::File& f : files) writing_.push_back(f.name);
        }
        write(ticket, files);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Cleared only after write() has counted the batch, so a caller returning from flush()
            // sees it in written() or failed().
            busy_ = false;
            writing_.clear();
        }
        idle_.notify_all();
    }
}

}  // namespace eng
