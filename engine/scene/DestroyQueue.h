#pragma once
// The fixed point where released objects die. While a frame or an injected
// event runs (a Scope is open), an object whose last holder lets go is kept
// here instead of being deleted; the director's destroy step drains the
// queue, repeating until nothing is pending (deleting a node releases its
// children). An object retained again before the drain survives.
// Process-wide, game thread only.

#include <cstddef>

namespace eng {

class Ref;

class DestroyQueue {
public:
    // Keeps releases deferred while it lives (frames and injected events).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Whether releases are deferred right now.
    static bool deferring();
    // Queues an object whose count reached zero.
    static void defer(Ref* object);
    // Deletes every queued object still unheld, until none is pending.
    static void drain();
    // Number of objects waiting to be destroyed.
    static size_t pending();
};

}  // namespace eng
