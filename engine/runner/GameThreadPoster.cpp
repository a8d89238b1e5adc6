#include "runner/GameThreadPoster.h"

#include "scene/TaskQueue.h"

namespace eng {

GameThreadPoster::GameThreadPoster(TaskQueue& queue) : queue_(queue) {}

TaskPoster GameThreadPoster::poster() {
    return [this](std::function<void()> task) { post(std::move(task)); };
}

void GameThreadPoster::post(Task task) {
    // The queue gets a wrapper; the task itself stays shared so a refusal
    // (which destroys the wrapper on this thread) leaves it alive here.
    auto shared = std::make_shared<Task>(std::move(task));
    if (!queue_.post([shared] { (*shared)(); })) {
        std::lock_guard<std::mutex> lock(mutex_);
        refused_.push_back(std::move(shared));
    }
}

void GameThreadPoster::dropRefused() {
    std::vector<std::shared_ptr<Task>> doomed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        doomed.swap(refused_);
    }
    doomed.clear();
}

size_t GameThreadPoster::refusedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refused_.size();
}

}  // namespace eng
