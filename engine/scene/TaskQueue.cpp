/*
 * Passes tasks between threads under one mutex but runs them with it released. drain swaps the
 * waiting batch out first, so a running task can post without deadlock.
 */
#include "scene/TaskQueue.h"

#include "base/Log.h"

namespace eng {

bool TaskQueue::post(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        ENG_LOGW("TaskQueue: post after shutdown refused");
        return false;
    }
    tasks_.push_back(std::move(task));
    return true;
}

void TaskQueue::drain() {
    std::deque<Task> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& t : batch)
        if (t) t();
}

void TaskQueue::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return;
        // Set before the drain, so no later post can leave a task behind unrun.
        closed_ = true;
    }
    drain();
}

size_t TaskQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size();
}

bool TaskQueue::closed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

}  // namespace eng
