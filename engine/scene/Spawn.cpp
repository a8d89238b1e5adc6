/*
 * Gives each unfinished member the full dt and notes in leftover_ what it returned, so a finished
 * member is not stepped again. An empty group is done at once and gives back all of dt.
 */
#include "scene/Spawn.h"

#include <algorithm>

namespace eng {

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<Action>> members) {
    std::vector<RefPtr<Action>> kept;
    for (auto& m : members)
        if (m) kept.push_back(m);
    return RefPtr<Spawn>(new Spawn(std::move(kept)));
}

RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<Action>> copies;
    for (const auto& m : members_) copies.push_back(m->clone());
    return RefPtr<Spawn>(new Spawn(std::move(copies)));
}

double Spawn::duration() const {
    double d = 0;
    for (const auto& m : members_) d = std::max(d, m->duration());
    return d;
}

void Spawn::start(Node* target, const RunState* state) {
    Action::start(target, state);
    leftover_.assign(members_.size(), kNotDone);
    for (auto& m : members_) m->start(target, state);
}

double Spawn::step(double dt) {
    // Keeps the group alive should a member's call-back drop the last other holder.
    RefPtr<Action> self(this);
    bool all = true;
    double left = dt;
    for (size_t i = 0; i < members_.size(); ++i) {
        // One member can hold the run, and those after it are then not stepped in this call.
        if (held()) return kNotDone;
        if (leftover_[i] < 0) leftover_[i] = members_[i]->step(dt);
        if (leftover_[i] < 0) all = false;
        else left = std::min(left, leftover_[i]);
    }
    if (cancelled() || !all) return kNotDone;
    return left;
}

}  // namespace eng
