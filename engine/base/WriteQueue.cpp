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
    if (!worker_.joinable()) return write(files);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(files));
    }
    wake_.notify_one();
    return true;
}

void WriteQueue::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool WriteQueue::holds(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& n : writing_)
        if (n == name) return true;
    for (const auto& batch : queue_)
        for (const FileBatch::File& f : batch)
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

bool WriteQueue::write(std::vector<FileBatch::File>& files) {
    FileBatch batch(fs_, dir_, journalName_);
    std::vector<std::string> names;
    for (FileBatch::File& f : files) {
        names.push_back(f.name);
        batch.put(std::move(f.name), std::move(f.bytes));
    }
    WriteResult r = batch.commit();
    FailureHook hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r) {
            ++written_;
        } else {
            ++failed_;
            hook = onFailure_;
        }
    }
    if (hook) hook(names, r);
    return r.ok;
}

void WriteQueue::run() {
    for (;;) {
        std::vector<FileBatch::File> files;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and everything is written
            files = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            writing_.clear();
            for (const FileBatch::File& f : files) writing_.push_back(f.name);
        }
        write(files);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busy_ = false;
            writing_.clear();
        }
        idle_.notify_all();
    }
}

}  // namespace eng
