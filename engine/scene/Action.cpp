#include "scene/Action.h"

namespace eng {

void Action::start(Node* target, const RunState* state) {
    target_ = target;
    state_ = state;
}

}  // namespace eng
