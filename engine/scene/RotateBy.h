#pragma once
// Turns a node by an angle (clockwise degrees) from wherever it stands.
// A description like any other action, copied for each run.

#include "base/Geometry.h"
#include "scene/IntervalAction.h"

namespace eng {

class RotateBy : public IntervalAction {
public:
    // A turn by an angle in degrees, clockwise.
    static RefPtr<RotateBy> create(double duration, float degrees);
    RefPtr<Action> clone() const override;

protected:
    void begin() override;
    void update(double t) override;

private:
    explicit RotateBy(double duration) : IntervalAction(duration) {}
    float by_ = 0;
    float from_ = 0;
};

}  // namespace eng
