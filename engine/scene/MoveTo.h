#pragma once
// Moves a node's position in a straight line to a point.
// A description like any other action, copied for each run.

#include "base/Geometry.h"
#include "scene/IntervalAction.h"

namespace eng {

class MoveTo : public IntervalAction {
public:
    // A move of the position to a point.
    static RefPtr<MoveTo> create(double duration, Vec2 to);
    RefPtr<Action> clone() const override;

protected:
    void begin() override;
    void update(double t) override;

private:
    explicit MoveTo(double duration) : IntervalAction(duration) {}
    Vec2 to_;
    Vec2 from_;
};

}  // namespace eng
