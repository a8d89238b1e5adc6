#pragma once
// The neutral input events the SDL back end produces for the engine: touches
// with an id and a window-pixel position (origin bottom-left, y up), the
// back key, edit-box keys and text, the app going to the background and
// coming back, and the request to quit. Plain values; the translator fills a
// vector of them and the frame loop queues them for the scene graph.

#include <string>

#include "base/Geometry.h"

namespace eng {

enum class InputKind {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCancelled,
    BackPressed,
    BackReleased,
    EditKey,     // a key meant for the focused edit box (see EditKeyCode)
    TextInput,   // UTF-8 text typed into the focused edit box
    Background,
    Foreground,
    Quit,
};

// Keys an edit box reacts to while it has focus.
enum class EditKeyCode { None, Backspace, Enter, Escape };

struct InputEvent {
    InputKind kind = InputKind::Quit;
    int touchId = -1;        // touches: 0 the mouse, 1 and up the fingers
    Vec2 position;           // touches: window pixels, y up
    EditKeyCode key = EditKeyCode::None;  // EditKey
    std::string text;        // TextInput

    bool operator==(const InputEvent&) const = default;
};

}  // namespace eng
