#pragma once
// Fades a node's opacity to a target value.
// A description like any other action, copied for each run.

#include <cstdint>

#include "base/Geometry.h"
#include "scene/IntervalAction.h"

namespace eng {

class FadeTo : public IntervalAction {
public:
    // A fade of the opacity to a value.
    static RefPtr<FadeTo> create(double duration, uint8_t opacity);
    RefPtr<Action> clone() const override;

protected:
    void begin() override;
    void update(double t) override;

private:
    explicit FadeTo(double duration) : IntervalAction(duration) {}
    int to_ = 255;
    int from_ = 255;
};

}  // namespace eng
