#pragma once
// Steps run one after another; time left at the end of one flows into the
// next, and each step reads its start values when it begins. A stop of the
// run from inside a step (a call-back) ends the sequence at once. A
// description copied (with its steps) for each run.

#include <vector>

#include "scene/Action.h"

namespace eng {

class Sequence : public Action {
public:
    // A sequence of the steps (null entries are skipped).
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> steps);
    RefPtr<Action> clone() const override;
    double duration() const override;
    void start(Node* target, const RunState* state) override;
    double step(double dt) override;

private:
    explicit Sequence(std::vector<RefPtr<Action>> steps) : steps_(std::move(steps)) {}
    std::vector<RefPtr<Action>> steps_;
    size_t index_ = 0;
    bool current_ = false;
};

}  // namespace eng
