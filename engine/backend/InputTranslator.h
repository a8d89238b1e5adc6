#pragma once
// Turns SDL events into the engine's neutral input events. The left mouse
// button is touch 0 (down, moves while held, up); each finger gets its own
// id from 1 up (the smallest free one), positions in window pixels with y
// flipped up. Mouse events SDL makes up from touches are ignored, and SDL is
// told not to make them (nor touches from the mouse). Escape, Backspace and
// AC_Back are the back key unless an edit box has focus, when Backspace,
// Enter and Escape go to the box and text input is passed on; auto-repeat is
// ignored, and a key-up counts only when its key-down did. Losing window
// focus cancels every active touch; minimising the window is background, and
// restoring it (or showing or focusing it again) is foreground.
//
// Owned by the desktop runner for the whole run, next to the window; it
// keeps only the touches and keys in progress.

#include <SDL.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "backend/InputEvent.h"

namespace eng {

class InputTranslator {
public:
    // A translator for a game of width x height pixels; sets SDL's touch and
    // mouse emulation hints off.
    InputTranslator(int width, int height);

    // Tells whether an edit box has focus (it then takes Escape and Backspace).
    void setEditFocused(bool focused) { editFocused_ = focused; }
    // Whether an edit box has focus, as last told.
    bool editFocused() const { return editFocused_; }
    // Appends the neutral events for one SDL event to out.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Reads every pending SDL event and appends their neutral events to out.
    void poll(std::vector<InputEvent>& out);
    // The number of touches in progress (mouse and fingers).
    int activeTouches() const;

    // Sets SDL's hints that turn off synthetic mouse-from-touch and
    // touch-from-mouse events.
    static void applySdlHints();

private:
    Vec2 mousePoint(int x, int y) const;
    Vec2 fingerPoint(float x, float y) const;
    void key(const SDL_KeyboardEvent& k, bool down, std::vector<InputEvent>& out);
    void cancelTouches(std::vector<InputEvent>& out);
    void goBackground(std::vector<InputEvent>& out);
    void goForeground(std::vector<InputEvent>& out);

    int width_;
    int height_;
    bool editFocused_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    // Active fingers: SDL (touch device, finger) -> our id and last position.
    struct Finger {
        int id;
        Vec2 last;
    };
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, Finger> fingers_;
    // Keys whose press was passed on as the back key, so only their release is.
    std::set<SDL_Keycode> backHeld_;
};

}  // namespace eng
