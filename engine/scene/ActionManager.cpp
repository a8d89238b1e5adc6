/*
 * Keeps one Run per added action and steps them in order. Finished and stopped runs are both
 * marked through the cancelled flag and erased by compact outside the stepping loop, so call-backs
 * may add or stop runs while it is walking the list.
 */
#include "scene/ActionManager.h"

#include <algorithm>

#include "scene/Node.h"

namespace eng {

void ActionManager::add(Node* target, const RefPtr<Action>& description, uint64_t frame) {
    auto run = std::make_unique<Run>();
    run->target = target;
    run->action = description->clone();
    run->state = std::make_unique<RunState>();
    run->addedFrame = frame;
    runs_.push_back(std::move(run));
}

void ActionManager::removeAllFor(const Node* target) {
    for (auto& r : runs_)
        if (r->target == target) r->state->cancelled = true;
    if (!stepping_) compact();
}

int ActionManager::countFor(const Node* target) const {
    int n = 0;
    for (const auto& r : runs_)
        if (r->target == target && !r->state->cancelled) ++n;
    return n;
}

void ActionManager::step(double dt, uint64_t frame) {
    bool outer = !stepping_;
    stepping_ = true;
    // Runs added by call-backs land beyond this count and wait for a later step.
    const size_t n = runs_.size();
    for (size_t i = 0; i < n; ++i) {
        // The reference survives growth of the vector, which moves only the unique_ptrs.
        Run& r = *runs_[i];
        if (r.state->cancelled) continue;
        Node* t = r.target;
        // A run added in frame 10 is first stepped in frame 11.
        if (!t->isRunning() || frame <= r.addedFrame || frame <= t->enteredFrame()) continue;
        // Keeps node and action alive should a call-back release them.
        RefPtr<Node> keepNode(t);
        RefPtr<Action> keepAction(r.action);
        if (!r.started) {
            r.started = true;
            keepAction->start(t, r.state.get());
        }
        double left = keepAction->step(dt);
        if (left >= 0) r.state->cancelled = true;  // finished
    }
    // A nested step leaves erasing to the outermost one, whose indices must stay valid.
    if (outer) {
        stepping_ = false;
        compact();
    }
}

void ActionManager::clear() {
    for (auto& r : runs_) r->state->cancelled = true;
    if (!stepping_) runs_.clear();
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (const auto& r : runs_)
        if (!r->state->cancelled) ++n;
    return n;
}

void ActionManager::compact() {
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [](const std::unique_ptr<Run>& r) { return r->state->cancelled; }),
                runs_.end());
}

}  // namespace eng
