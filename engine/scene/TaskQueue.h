#pragma once
// Work handed to the game thread: post() may be called from any thread (the
// HTTP worker, platform call-backs); the director drains the queue at the
// start of each frame, in arrival order. A task posted while the queue is
// being drained runs in the next frame. Nothing is drained while the frame
// loop is stopped. At orderly shutdown the remaining tasks run once and the
// queue refuses posts from then on. Reference counts change only on the
// game thread, so a task made on another thread must not copy engine
// handles there (capture them on the game thread before handing work
// off). Owned by the director.

#include <deque>
#include <functional>
#include <mutex>

namespace eng {

class TaskQueue {
public:
    using Task = std::function<void()>;
    // Queues a task; false (and a log line) once the queue is closed.
    bool post(Task task);
    // Runs the tasks queued before the call, in order.
    void drain();
    // Closes the queue, then runs what was left once.
    void shutdown();
    // Number of tasks waiting.
    size_t size() const;
    // Whether posts are refused.
    bool closed() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
    bool closed_ = false;
};

}  // namespace eng
