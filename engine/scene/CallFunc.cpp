/*
 * Calls a copy of its function, holding node and action in case the call-back releases them, and
 * returns all of dt as leftover time.
 */
#include "scene/CallFunc.h"

#include "scene/Node.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(Fn fn) { return RefPtr<CallFunc>(new CallFunc(std::move(fn))); }

RefPtr<Action> CallFunc::clone() const { return create(fn_); }

double CallFunc::step(double dt) {
    if (fn_ && !cancelled()) {
        RefPtr<Node> keep(target_);
        RefPtr<Action> self(this);
        Fn fn = fn_;
        fn(target_);
    }
    return dt;
}

}  // namespace eng
