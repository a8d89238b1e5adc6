#include "scene/DestroyQueue.h"

#include <vector>

#include "scene/Ref.h"

namespace eng {
namespace {

int& depth() {
    static int d = 0;
    return d;
}

std::vector<Ref*>& queue() {
    static std::vector<Ref*> q;
    return q;
}

}  // namespace

DestroyQueue::Scope::Scope() { ++depth(); }

DestroyQueue::Scope::~Scope() { --depth(); }

bool DestroyQueue::deferring() { return depth() > 0; }

void DestroyQueue::defer(Ref* object) {
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    queue().push_back(object);
}

void DestroyQueue::drain() {
    // Deleting an object may release others, which join the queue; loop
    // until a pass finds nothing new.
    while (!queue().empty()) {
        std::vector<Ref*> batch;
        batch.swap(queue());
        for (Ref* object : batch) {
            object->pendingDestroy_ = false;
            if (object->count_ == 0) delete object;
        }
    }
}

size_t DestroyQueue::pending() { return queue().size(); }

}  // namespace eng
