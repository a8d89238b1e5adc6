#pragma once
// One finger (or the mouse) as the dispatcher hands it to receivers: its id
// and its locations in window pixels, y up. A value.

#include "base/Geometry.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    int id = 0;
    Vec2 location;   // now
    Vec2 previous;   // at the event before
    Vec2 start;      // where it began
};

// The keys the engine tells apart; only the back key reaches layers.
enum class Key { Back, Enter, Escape, Backspace, Other };

}  // namespace eng
