#pragma once
// An action with a fixed duration that changes one property linearly from
// the value it finds when it starts to its target (subclasses say which).
// Owned like every action run.

#include "scene/Action.h"

namespace eng {

class IntervalAction : public Action {
public:
    double duration() const override { return duration_; }
    void start(Node* target, const RunState* state) override;
    double step(double dt) override;

protected:
    explicit IntervalAction(double duration) : duration_(duration < 0 ? 0 : duration) {}
    // Reads the start value from the target.
    virtual void begin() {}
    // Applies progress t in [0, 1); update(1) must set the exact target.
    virtual void update(double t) {}

private:
    double duration_;
    double elapsed_ = 0;
};

}  // namespace eng
