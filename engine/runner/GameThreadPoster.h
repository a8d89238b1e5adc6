#pragma once
// The task poster the HTTP client is given: it hands tasks to the
// director's queue, and keeps any task the queue refuses (once it has shut
// down) instead of letting it be destroyed on whatever thread posted it, so
// the handles such a task holds are still let go on the game thread, when
// the runner calls dropRefused() after the client has stopped. Owned by the
// runner; it must outlive the client it serves.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "net/HttpClient.h"

namespace eng {

class TaskQueue;

class GameThreadPoster {
public:
    // A poster onto the queue (which must outlive it).
    explicit GameThreadPoster(TaskQueue& queue);
    // The poster to hand to a client; safe to call from any thread.
    TaskPoster poster();
    // Game thread: destroys the refused tasks without running them.
    void dropRefused();
    // Number of refused tasks kept.
    size_t refusedCount() const;

private:
    using Task = std::function<void()>;
    void post(Task task);

    TaskQueue& queue_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Task>> refused_;
};

}  // namespace eng
