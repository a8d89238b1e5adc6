// The HTTP client's poster: tasks reach the director's queue from any
// thread, and a task the closed queue refuses is neither run nor destroyed
// on the posting thread, only let go by dropRefused() on the game thread.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "runner/GameThreadPoster.h"
#include "scene/TaskQueue.h"

namespace {

// Records the thread its last holder let go of it on.
struct Handle {
    explicit Handle(std::thread::id* where) : destroyedOn(where) {}
    Handle(const Handle&) = delete;
    std::thread::id* destroyedOn;
    ~Handle() { *destroyedOn = std::this_thread::get_id(); }
};

TEST(GameThreadPoster, PostsFromAnyThreadAndKeepsRefusedTasksForTheGameThread) {
    eng::TaskQueue queue;
    eng::GameThreadPoster poster(queue);
    eng::TaskPoster post = poster.poster();

    int ran = 0;
    std::thread::id destroyedOn;
    {
        auto handle = std::make_shared<Handle>(&destroyedOn);
        std::thread worker([&, handle]() mutable {
            post([&ran, handle] { ++ran; });
            handle.reset();
        });
        worker.join();
    }
    EXPECT_EQ(queue.size(), 1u);
    queue.drain();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());

    queue.shutdown();
    destroyedOn = std::thread::id();
    {
        auto handle = std::make_shared<Handle>(&destroyedOn);
        std::thread worker([&, handle]() mutable {
            post([&ran, handle] { ++ran; });
            handle.reset();
        });
        worker.join();
    }
    // Refused: still held, not run, not destroyed on the worker.
    EXPECT_EQ(poster.refusedCount(), 1u);
    EXPECT_EQ(destroyedOn, std::thread::id());
    poster.dropRefused();
    EXPECT_EQ(poster.refusedCount(), 0u);
    EXPECT_EQ(destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(ran, 1);
}

}  // namespace
