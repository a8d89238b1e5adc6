#pragma once
// An instant step that calls game code with the node it runs on (the
// "finished" call-backs of popups, toasts and loading steps). The node is
// held for the length of the call. A description copied for each run.

#include <functional>

#include "scene/Action.h"

namespace eng {

class CallFunc : public Action {
public:
    using Fn = std::function<void(Node*)>;
    // A call-back step.
    static RefPtr<CallFunc> create(Fn fn);
    RefPtr<Action> clone() const override;
    double duration() const override { return 0; }
    double step(double dt) override;

private:
    explicit CallFunc(Fn fn) : fn_(std::move(fn)) {}
    Fn fn_;
};

}  // namespace eng
