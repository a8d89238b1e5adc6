#pragma once
// Steps run side by side, all starting together; the group lasts as long
// as its longest member ("at the same moment"). A description copied (with
// its members) for each run.

#include <vector>

#include "scene/Action.h"

namespace eng {

class Spawn : public Action {
public:
    // A parallel group of the members (null entries are skipped).
    static RefPtr<Spawn> create(std::vector<RefPtr<Action>> members);
    RefPtr<Action> clone() const override;
    double duration() const override;
    void start(Node* target, const RunState* state) override;
    double step(double dt) override;

private:
    explicit Spawn(std::vector<RefPtr<Action>> members) : members_(std::move(members)) {}
    std::vector<RefPtr<Action>> members_;
    std::vector<double> leftover_;  // per member: kNotDone until it finishes
};

}  // namespace eng
