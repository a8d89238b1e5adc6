#pragma once
// Every action run of the running program, in global start order. Each
// frame steps the runs of running nodes that were started (or whose node
// entered) before this frame; a node that is not running keeps its runs
// held with their elapsed time. Stopping a node's runs takes effect at
// once, also for a sequence whose own call-back asked for it. Owned by the
// director; holds no reference on the nodes (a node's destructor removes
// its runs), but holds each node for the length of its step.

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/Action.h"

namespace eng {

class Node;

class ActionManager {
public:
    // Starts a run of a copy of the description on the node.
    void add(Node* target, const RefPtr<Action>& description, uint64_t frame);
    // Stops every run of the node at once.
    void removeAllFor(const Node* target);
    // Number of the node's runs not finished.
    int countFor(const Node* target) const;
    // Steps the due runs by dt in frame `frame`.
    void step(double dt, uint64_t frame);
    // Drops every run.
    void clear();
    // Number of runs kept (finished ones excluded).
    size_t size() const;

private:
    struct Run {
        Node* target = nullptr;
        RefPtr<Action> action;
        std::unique_ptr<RunState> state;
        uint64_t addedFrame = 0;
        bool started = false;
    };
    void compact();
    std::vector<std::unique_ptr<Run>> runs_;
    bool stepping_ = false;
};

}  // namespace eng
