/*
 * Supplies an interval action whose begin and update do nothing, so that only its duration has
 * effect.
 */
#include "scene/DelayTime.h"

namespace eng {

RefPtr<DelayTime> DelayTime::create(double duration) { return RefPtr<DelayTime>(new DelayTime(duration)); }

RefPtr<Action> DelayTime::clone() const { return create(duration()); }

void DelayTime::begin() {}

void DelayTime::update(double) {}

}  // namespace eng
