#pragma once
// Scales a node to a target scale, one value per axis or both alike.
// A description like any other action, copied for each run.

#include "base/Geometry.h"
#include "scene/IntervalAction.h"

namespace eng {

class ScaleTo : public IntervalAction {
public:
    // A scale to per-axis targets.
    static RefPtr<ScaleTo> create(double duration, float sx, float sy);
    // A uniform scale to one value.
    static RefPtr<ScaleTo> create(double duration, float s) { return create(duration, s, s); }
    RefPtr<Action> clone() const override;

protected:
    void begin() override;
    void update(double t) override;

private:
    explicit ScaleTo(double duration) : IntervalAction(duration) {}
    float toX_ = 1, toY_ = 1;
    float fromX_ = 1, fromY_ = 1;
};

}  // namespace eng
