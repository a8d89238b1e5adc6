#pragma once
// Waits; does nothing to its node.
// A description like any other action, copied for each run.

#include "base/Geometry.h"
#include "scene/IntervalAction.h"

namespace eng {

class DelayTime : public IntervalAction {
public:
    // A wait of the duration.
    static RefPtr<DelayTime> create(double duration);
    RefPtr<Action> clone() const override;

protected:
    void begin() override;
    void update(double t) override;

private:

    explicit DelayTime(double duration) : IntervalAction(duration) {}

};

}  // namespace eng
