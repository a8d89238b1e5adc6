#pragma once
// The description of a timed change of a node, and the state of one run of
// it. Descriptions are copied for every run (runAction clones, and so do
// sequences and repeats for their steps), so one description can be used
// any number of times. A run is owned by the action manager from runAction
// until it finishes or is stopped.
//
// Timing: step(dt) consumes time and returns the time left over when the
// action finished in it (>= 0), or kNotDone. A step is due when its elapsed
// time reaches its duration less 1e-6 s, and it ends by setting its exact
// target; leftover time flows into the next step.

#include "scene/Ref.h"
#include "scene/RefPtr.h"

namespace eng {

class Node;

// Shared by every action of one run: set when the run is stopped, so the
// steps still on the stack do nothing more.
struct RunState {
    bool cancelled = false;
};

class Action : public Ref {
public:
    static constexpr double kNotDone = -1.0;
    static constexpr double kEpsilon = 1e-6;

    // A fresh, unstarted copy of this description.
    virtual RefPtr<Action> clone() const = 0;
    // Total duration in seconds (infinite for repeat-forever).
    virtual double duration() const = 0;
    // Begins a run on the target: reads the start values.
    virtual void start(Node* target, const RunState* state);
    // Advances the run; leftover time when it finished, else kNotDone.
    virtual double step(double dt) = 0;
    // The node the run acts on.
    Node* target() const { return target_; }

protected:
    // Whether the run this action belongs to was stopped.
    bool cancelled() const { return state_ && state_->cancelled; }
    // Whether the run must go no further in this frame: it was stopped, or
    // its node left the running tree (its remaining steps are held).
    bool held() const;
    Node* target_ = nullptr;
    const RunState* state_ = nullptr;
};

}  // namespace eng
