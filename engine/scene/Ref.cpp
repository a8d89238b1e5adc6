/*
 * Drops one holder and, at zero, deletes the object or queues it, so a caller must not use it
 * after giving up its hold.
 */
#include "scene/Ref.h"

#include "base/Log.h"
#include "scene/DestroyQueue.h"

namespace eng {

void Ref::release() {
    if (count_ <= 0) {
        ENG_LOGE("Ref::release on an object with no holder (count %d)", static_cast<int>(count_));
        return;
    }
    if (--count_ > 0) return;
    if (DestroyQueue::deferring()) {
        DestroyQueue::defer(this);
    } else {
        delete this;
    }
}

}  // namespace eng
