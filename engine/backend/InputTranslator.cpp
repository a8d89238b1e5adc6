/*
 * Turns SDL events into engine events, appending them to the caller's vector. poll() drains SDL's
 * queue into translate(), which handles the mouse and fingers itself and passes keys and app state
 * to helpers. The object remembers what is held down (the mouse, fingers and back keys), so a move
 * or release is passed on only if its press was, and losing focus can end everything at once.
 */
#include "backend/InputTranslator.h"

#include <cmath>
#include <cstring>

#include "base/Log.h"

namespace eng {
namespace {

InputEvent touch(InputKind kind, int id, Vec2 p) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.position = p;
    return e;
}

InputEvent simple(InputKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

// Backspace counts as back only while no edit box has focus; key() handles the focused case first.
bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

}  // namespace

InputTranslator::InputTranslator(int width, int height) : width_(width), height_(height) {
    applySdlHints();
}

void InputTranslator::applySdlHints() {
    // Stops SDL from making mouse events out of touches and touches out of mouse events, which
    // would report one press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Vec2 InputTranslator::mousePoint(int x, int y) const {
    // SDL counts y downwards from the top: in a window 600 high, y 10 becomes 590.
    return Vec2(static_cast<float>(x), static_cast<float>(height_ - y));
}

Vec2 InputTranslator::fingerPoint(float x, float y) const {
    // SDL gives fingers as fractions of the window, y down.
    if (!std::isfinite(x)) x = 0;
    // A y that is not finite becomes 0, the top edge in SDL's terms. A normal y of 0.25 in a
    // window 600 high gives 0.75 * 600 = 450.
    if (!std::isfinite(y)) y = 0;
    return Vec2(x * width_, (1.0f - y) * height_);
}

int InputTranslator::activeTouches() const {
    return (mouseDown_ ? 1 : 0) + static_cast<int>(fingers_.size());
}

void InputTranslator::cancelTouches(std::vector<InputEvent>& out) {
    // No position comes with a cancel, so the last known one is sent.
    if (mouseDown_) out.push_back(touch(InputKind::TouchCancelled, 0, mouseLast_));
    mouseDown_ = false;
    for (auto& [key, finger] : fingers_)
        out.push_back(touch(InputKind::TouchCancelled, finger.id, finger.last));
    fingers_.clear();
    // A back key held while focus goes never acts: its release may never come.
    backHeld_.clear();
}

void InputTranslator::goBackground(std::vector<InputEvent>& out) {
    // Minimising and the app's own background event can both arrive for one change; only the first
    // gets through.
    if (background_) return;
    // Touches are cancelled first, so their ends come before the Background event in the vector.
    cancelTouches(out);
    background_ = true;
    out.push_back(simple(InputKind::Background));
}

void InputTranslator::goForeground(std::vector<InputEvent>& out) {
    if (!background_) return;
    background_ = false;
    out.push_back(simple(InputKind::Foreground));
}

void InputTranslator::key(const SDL_KeyboardEvent& k, bool down, std::vector<InputEvent>& out) {
    // Auto-repeat is dropped, so holding Backspace in an edit box deletes once per press.
    if (k.repeat) return;
    SDL_Keycode code = k.keysym.sym;
    if (!down) {
        // Only a key whose press was the back key releases it, so a key that
        // ended editing on its way down never also acts as back on its way up.
        if (backHeld_.erase(code)) out.push_back(simple(InputKind::BackReleased));
        return;
    }
    // While an edit box has focus, every press ends here, including keys it has no use for, so
    // none of them acts as back.
    if (editFocused_) {
        EditKeyCode edit = EditKeyCode::None;
        if (code == SDLK_BACKSPACE) edit = EditKeyCode::Backspace;
        else if (code == SDLK_RETURN || code == SDLK_KP_ENTER) edit = EditKeyCode::Enter;
        else if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) edit = EditKeyCode::Escape;
        if (edit != EditKeyCode::None) {
            InputEvent e = simple(InputKind::EditKey);
            e.key = edit;
            out.push_back(e);
        }
        return;
    }
    // The insert fails for a key already held, so each held key reports one BackPressed. Two
    // different back keys held together each report their own.
    if (isBackKey(code) && backHeld_.insert(code).second)
        out.push_back(simple(InputKind::BackPressed));
}

// One SDL event may give no engine event, or several: losing focus cancels each active touch.
void InputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL made from a touch are skipped, since the finger events already
        // cover them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        if (mouseDown_) return;
        mouseDown_ = true;
        mouseLast_ = mousePoint(event.button.x, event.button.y);
        out.push_back(touch(InputKind::TouchBegan, 0, mouseLast_));
        return;
    case SDL_MOUSEMOTION:
        // Movement with no button held is hovering, not a touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
        mouseLast_ = mousePoint(event.motion.x, event.motion.y);
        out.push_back(touch(InputKind::TouchMoved, 0, mouseLast_));
        return;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        // A release whose touch was already cancelled, by a loss of focus for example, gives
        // nothing.
        if (!mouseDown_) return;
        mouseDown_ = false;
        mouseLast_ = mousePoint(event.button.x, event.button.y);
        out.push_back(touch(InputKind::TouchEnded, 0, mouseLast_));
        return;
    case SDL_FINGERDOWN: {
        // Finger ids are told apart per touch device, so the key holds both.
        auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
        if (fingers_.count(key)) return;
        // Finds the lowest free id from 1 up; 0 belongs to the mouse. With ids 1 and 3 held, 1 is
        // taken and 2 is free, so the new finger gets 2. The scan restarts after each clash
        // because the map is not ordered by id: if it holds 2 and then 1, the first pass moves on
        // to 2 and the second to 3.
        int id = 1;
        for (bool taken = true; taken; ) {
            taken = false;
            for (auto& [k, f] : fingers_)
                if (f.id == id) {
                    taken = true;
                    ++id;
                    break;
                }
        }
        Finger f{id, fingerPoint(event.tfinger.x, event.tfinger.y)};
        fingers_.emplace(key, f);
        out.push_back(touch(InputKind::TouchBegan, f.id, f.last));
        return;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        auto it = fingers_.find(std::make_pair(event.tfinger.touchId, event.tfinger.fingerId));
        // A finger forgotten by cancelTouches() stays silent until it is put down again.
        if (it == fingers_.end()) return;
        it->second.last = fingerPoint(event.tfinger.x, event.tfinger.y);
        bool up = event.type == SDL_FINGERUP;
        out.push_back(touch(up ? InputKind::TouchEnded : InputKind::TouchMoved, it->second.id,
                            it->second.last));
        // Erased only after the event is built, because the event reads the id and position
        // through the iterator.
        if (up) fingers_.erase(it);
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        key(event.key, event.type == SDL_KEYDOWN, out);
        return;
    case SDL_TEXTINPUT:
        // Text typed with no edit box in focus is dropped.
        if (!editFocused_ || event.text.text[0] == '\0') return;
        {
            InputEvent e = simple(InputKind::TextInput);
            // SDL null-terminates within the fixed buffer; bound the read anyway.
            e.text.assign(event.text.text, ::strnlen(event.text.text, sizeof event.text.text));
            out.push_back(e);
        }
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        // Losing focus ends the touches but does not send the app to the background, as the window
        // may still be visible.
        case SDL_WINDOWEVENT_FOCUS_LOST: cancelTouches(out); return;
        case SDL_WINDOWEVENT_MINIMIZED: goBackground(out); return;
        // Some window managers show a restored window without saying
        // "restored"; a minimised window that is shown or focused is back.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        // On a window that was not in the background these do nothing, because goForeground()
        // checks first.
        case SDL_WINDOWEVENT_FOCUS_GAINED: goForeground(out); return;
        default: return;
        }
    case SDL_APP_WILLENTERBACKGROUND: goBackground(out); return;
    case SDL_APP_DIDENTERFOREGROUND: goForeground(out); return;
    case SDL_QUIT: out.push_back(simple(InputKind::Quit)); return;
    default: return;
    }
}

// Appends without clearing the vector, so events the caller has not yet handled stay in front.
void InputTranslator::poll(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

}  // namespace eng
