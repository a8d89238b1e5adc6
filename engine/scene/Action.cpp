/*
 * Records a run's target and shared stop flag, from which held decides whether to halt.
 */
#include "scene/Action.h"

#include "scene/Node.h"

namespace eng {

void Action::start(Node* target, const RunState* state) {
    target_ = target;
    state_ = state;
}

bool Action::held() const { return cancelled() || (target_ && !target_->isRunning()); }

}  // namespace eng
