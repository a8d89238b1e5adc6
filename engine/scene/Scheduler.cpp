/*
 * Keeps the timers in one vector and, while a step runs, only marks them dead, since a call-back
 * may cancel or clear timers in mid-loop. The outermost step, or a cancel made outside one, sweeps
 * them out. Targets are raw pointers, so a node's timers must be unscheduled before it is
 * destroyed.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "scene/Action.h"
#include "scene/Node.h"

namespace eng {

void Scheduler::schedule(Node* target, const std::string& key, double interval, bool once, Fn fn, uint64_t frame) {
    unschedule(target, key);
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->interval = interval < 0 ? 0 : interval;
    t->once = once;
    t->addedFrame = frame;
    t->fn = std::make_shared<Fn>(std::move(fn));
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->dead = true;
    if (!stepping_) compact();
}

void Scheduler::unscheduleAll(const Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    if (!stepping_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

std::vector<std::string> Scheduler::keysFor(const Node* target) const {
    std::vector<std::string> keys;
    for (const auto& t : timers_)
        if (!t->dead && t->target == target) keys.push_back(t->key);
    return keys;
}

void Scheduler::step(double dt, uint64_t frame) {
    bool outer = !stepping_;
    stepping_ = true;
    // Timers added by a call-back land past n and wait for a later step. The reference t survives
    // growth of the vector because each Timer is its own heap object.
    const size_t n = timers_.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& t = *timers_[i];
        if (t.dead || !t.target->isRunning() || frame <= t.addedFrame || frame <= t.target->enteredFrame()) continue;
        t.elapsed += dt;
        RefPtr<Node> keep(t.target);
        // With an interval of 0.3, an elapsed 0.7 fires twice and keeps 0.1. The kEpsilon slack
        // lets a sum that rounding left just short still fire.
        while (!t.dead && t.target->isRunning() && t.elapsed >= t.interval - Action::kEpsilon) {
            bool instant = t.interval <= Action::kEpsilon;
            t.elapsed = instant ? 0 : t.elapsed - t.interval;
            // Marked before the call, so isScheduled is already false inside it and the loop ends
            // after this one firing.
            if (t.once) t.dead = true;
            std::shared_ptr<Fn> fn = t.fn;
            if (*fn) (*fn)(static_cast<float>(instant ? dt : t.interval));
            if (instant) break;
        }
    }
    if (outer) {
        stepping_ = false;
        compact();
    }
}

void Scheduler::clear() {
    for (auto& t : timers_) t->dead = true;
    if (!stepping_) timers_.clear();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return t->dead; }),
                  timers_.end());
}

}  // namespace eng
