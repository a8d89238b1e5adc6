/*
 * Moves index_ through the steps, starting each just before its first step call and passing on the
 * time it gives back. current_ tells whether the step at index_ has been started, so one that
 * lasts many frames is started once.
 */
#include "scene/Sequence.h"

namespace eng {

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> steps) {
    std::vector<RefPtr<Action>> kept;
    for (auto& s : steps)
        if (s) kept.push_back(s);
    return RefPtr<Sequence>(new Sequence(std::move(kept)));
}

RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<Action>> copies;
    copies.reserve(steps_.size());
    for (const auto& s : steps_) copies.push_back(s->clone());
    return RefPtr<Sequence>(new Sequence(std::move(copies)));
}

double Sequence::duration() const {
    double d = 0;
    for (const auto& s : steps_) d += s->duration();
    return d;
}

void Sequence::start(Node* target, const RunState* state) {
    Action::start(target, state);
    index_ = 0;
    current_ = false;
}

double Sequence::step(double dt) {
    RefPtr<Action> self(this);
    while (index_ < steps_.size()) {
        if (held()) return kNotDone;
        Action* s = steps_[index_].get();
        if (!current_) {
            s->start(target_, state_);
            current_ = true;
        }
        double left = s->step(dt);
        if (left < 0) return kNotDone;
        // With steps of 0.2 and 0.5 and a dt of 0.3, the first returns 0.1 and the second advances
        // by that 0.1.
        dt = left;
        ++index_;
        current_ = false;
    }
    if (cancelled()) return kNotDone;
    return dt;
}

}  // namespace eng
