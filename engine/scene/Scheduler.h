#pragma once
// The game's timers, keyed per node, fired in scheduling order. A repeating
// timer counts from the frame after it was scheduled (or after its node
// entered); while its elapsed time reaches the interval and it is still
// scheduled it fires and the interval is taken off, so late frames catch
// up and keep the remainder. A one-shot fires once. A zero interval fires
// once per frame. Scheduling a key again replaces the timer and resets its
// time. Unscheduling works from anywhere, including the timer's own call.
// Owned by the director; holds each node for the length of its call.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Fn = std::function<void(float)>;
    // Schedules (or replaces) the node's timer under the key.
    void schedule(Node* target, const std::string& key, double interval, bool once, Fn fn, uint64_t frame);
    // Cancels one timer of the node.
    void unschedule(const Node* target, const std::string& key);
    // Cancels every timer of the node.
    void unscheduleAll(const Node* target);
    // Whether the node has a timer under the key.
    bool isScheduled(const Node* target, const std::string& key) const;
    // The node's keys in scheduling order.
    std::vector<std::string> keysFor(const Node* target) const;
    // Advances the timers by dt in frame `frame`, firing those due.
    void step(double dt, uint64_t frame);
    // Drops every timer.
    void clear();

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        double interval = 0;
        bool once = false;
        double elapsed = 0;
        uint64_t addedFrame = 0;
        std::shared_ptr<Fn> fn;
        bool dead = false;
    };
    void compact();
    std::vector<std::unique_ptr<Timer>> timers_;
    bool stepping_ = false;
};

}  // namespace eng
