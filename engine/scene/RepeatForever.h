#pragma once
// Runs a fresh copy of its inner action again and again; leftover time
// carries into the next round, and every round reads its start values
// anew. An inner action of zero length runs once per frame, never in a
// loop within one frame. A description copied for each run.

#include "scene/Action.h"

namespace eng {

class RepeatForever : public Action {
public:
    // Repeats the inner action for as long as the run lasts.
    static RefPtr<RepeatForever> create(RefPtr<Action> inner);
    RefPtr<Action> clone() const override;
    double duration() const override;
    void start(Node* target, const RunState* state) override;
    double step(double dt) override;

private:
    explicit RepeatForever(RefPtr<Action> inner) : inner_(std::move(inner)) {}
    RefPtr<Action> inner_;
    RefPtr<Action> round_;
};

}  // namespace eng
