#pragma once
// The base of every engine object that is shared by reference counting:
// nodes, actions and sprite frames. Objects start with no holder; a RefPtr
// (or an explicit retain) takes one. When the last holder lets go the object
// is deleted at once, or, while a frame or an injected event is running, at
// the frame's destroy point (see DestroyQueue), so no object dies while a
// call on its stack is still running. Counts change only on the game thread.

#include <cstdint>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one holder.
    void retain() { ++count_; }
    // Drops one holder; the last one destroys the object (maybe deferred).
    void release();
    // The number of holders.
    int32_t refCount() const { return count_; }

protected:
    Ref() = default;
    virtual ~Ref() = default;

private:
    friend class DestroyQueue;
    int32_t count_ = 0;
    bool pendingDestroy_ = false;
};

}  // namespace eng
