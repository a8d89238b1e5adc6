#pragma once
// A stand-in for the director's task queue in the network tests: any thread
// may post, and the test thread runs the tasks by hand, so a test can tell
// which thread a call-back ran on and when. Lives on the test's stack and
// must outlive every client that posts to it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "net/HttpClient.h"

namespace belq_test {

class TestTaskQueue {
public:
    // A poster that appends to this queue (safe from any thread).
    eng::TaskPoster poster() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            ++posted_;
            wake_.notify_all();
        };
    }

    // Runs the tasks queued now on the calling thread; returns how many ran.
    size_t runPending() {
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(tasks_);
        }
        for (auto& t : batch) t();
        return batch.size();
    }

    // Runs tasks as they arrive until done() holds or the time is up;
    // returns done(). The wait is bounded, never a measured assertion.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds maxWait) {
        auto until = std::chrono::steady_clock::now() + maxWait;
        for (;;) {
            runPending();
            if (done()) return true;
            std::unique_lock<std::mutex> lock(mutex_);
            if (!wake_.wait_until(lock, until, [this] { return !tasks_.empty(); })) {
                lock.unlock();
                runPending();
                return done();
            }
        }
    }

    // How many tasks were ever posted.
    size_t posted() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return posted_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    size_t posted_ = 0;
};

}  // namespace belq_test
