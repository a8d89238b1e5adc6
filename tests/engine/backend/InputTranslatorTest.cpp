// SDL events turned into the engine's neutral input events: the mouse and
// fingers as touches with y up, the back key and the edit-box focus rule,
// auto-repeat, focus loss and the window going to the background.

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "backend/InputTranslator.h"

namespace {

using eng::EditKeyCode;
using eng::InputEvent;
using eng::InputKind;

// The window size handed to the translators below. The expected positions follow from it: y is 480
// minus SDL's y, so a mouse press at (10, 20) becomes (10, 460), and a press on SDL's row 0
// becomes y 480, not 479.
constexpr int kW = 800, kH = 480;

// x and y are in SDL's window pixels, counted down from the top. A which of SDL_TOUCH_MOUSEID
// marks a mouse event that SDL made up from a finger; the default 0 stands for a real mouse.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger positions are fractions of the window, not pixels: (0.5, 0.25) in an 800 x 480 window is
// (400, 120) from the top, so (400, 360) with y up. The touch device is the same for all, so
// fingers differ only by id.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// A non-zero repeat marks the key-down events that SDL sends while a key is held; the cases expect
// nothing from them, with or without a focused edit box.
SDL_Event keyEvent(bool down, SDL_Keycode k, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
// The event holds its text in a fixed array, so SDL_strlcpy cuts a longer string to fit and still
// ends it with a zero. Test strings must stay short enough to arrive whole.
SDL_Event textEvent(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// For events whose type says everything, such as quit and the application's background and
// foreground notices.
SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// An expected touch, with x and y already in engine coordinates (y up). Fields not set here keep
// the defaults of InputEvent, as they must in the translator's output wherever the comparison
// looks at them.
InputEvent touch(InputKind kind, int id, float x, float y) {
    InputEvent e;
    e.kind = kind;
    e.touchId = id;
    e.position = eng::Vec2(x, y);
    return e;
}
InputEvent simple(InputKind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}
InputEvent editKey(EditKeyCode k) {
    InputEvent e;
    e.kind = InputKind::EditKey;
    e.key = k;
    return e;
}
InputEvent text(const char* t) {
    InputEvent e;
    e.kind = InputKind::TextInput;
    e.text = t;
    return e;
}

// A step of a case: an SDL event, or a change of the edit box's focus.
struct Focus {
    // Passed to setEditFocused. That call takes no output list, so a focus step adds no event
    // itself and only changes how later keys and text are read.
    bool on;
};
using Step = std::variant<SDL_Event, Focus>;

// The steps run in order on one translator, and expected is the complete output of the whole run.
// An event that must be ignored is therefore tested by its absence from the list.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<InputEvent> expected;
};

// Gives a failed comparison readable text; kind and key appear as their enum numbers.
std::string show(const InputEvent& e) {
    return "kind " + std::to_string(int(e.kind)) + " id " + std::to_string(e.touchId) + " at (" +
           std::to_string(e.position.x) + ", " + std::to_string(e.position.y) + ") key " +
           std::to_string(int(e.key)) + " text '" + e.text + "'";
}

// State carried from step to step is the main subject. In the focus-loss case the mouse was last
// seen at SDL (110, 100), so its cancel comes at (110, 380), followed by the finger's at (400,
// 240). The held Escape is dropped without a BackReleased, and the releases that arrive afterwards
// give nothing, because no touch or key is held any more.
TEST(InputTranslator, SdlEventsBecomeNeutralEvents) {
    const auto B = InputKind::TouchBegan, M = InputKind::TouchMoved, E = InputKind::TouchEnded,
               C = InputKind::TouchCancelled;
    // Ids show the bookkeeping: the mouse is 0, finger 100 gets 1 and finger 200 gets 2. Once
    // finger 100 lifts, 1 is free again and goes to finger 300, while the release of 999, which
    // never went down, is ignored. In the edit-box case one Backspace press gives one edit key,
    // its repeat gives none, AC_Back arrives as Escape, and letters come only from the text event,
    // not from their key events.
    const Case cases[] = {
        {"left button is touch 0 with y flipped",
         {mouseButton(true, 10, 20), mouseMove(15, 30), mouseMove(16, 31), mouseButton(false, 17, 40)},
         {touch(B, 0, 10, 460), touch(M, 0, 15, 450), touch(M, 0, 16, 449), touch(E, 0, 17, 440)}},
        {"moves without the button, other buttons and stray releases are ignored",
         {mouseMove(5, 5), mouseButton(true, 5, 5, SDL_BUTTON_RIGHT), mouseButton(false, 5, 5),
          mouseButton(true, 1, 479), mouseButton(true, 2, 2), mouseButton(false, 3, 3),
          mouseMove(4, 4)},
         {touch(B, 0, 1, 1), touch(E, 0, 3, 477)}},
        {"mouse events made up from touches are ignored",
         {mouseButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMove(20, 20, SDL_TOUCH_MOUSEID),
          mouseButton(false, 20, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {}},
        {"fingers get their own ids from 1, the smallest free one",
         {finger(SDL_FINGERDOWN, 100, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 200, 0.25f, 1.0f),
          finger(SDL_FINGERMOTION, 100, 0.5f, 0.5f), finger(SDL_FINGERUP, 100, 0.5f, 0.5f),
          finger(SDL_FINGERDOWN, 300, 0.0f, 0.0f), finger(SDL_FINGERUP, 999, 0.1f, 0.1f)},
         {touch(B, 1, 400, 360), touch(B, 2, 200, 0), touch(M, 1, 400, 240), touch(E, 1, 400, 240),
          touch(B, 1, 0, 480)}},
        {"mouse and finger side by side",
         {mouseButton(true, 0, 0), finger(SDL_FINGERDOWN, 5, 1.0f, 0.5f), mouseButton(false, 0, 0),
          finger(SDL_FINGERUP, 5, 1.0f, 0.5f)},
         {touch(B, 0, 0, 480), touch(B, 1, 800, 240), touch(E, 0, 0, 480), touch(E, 1, 800, 240)}},
        {"Escape, Backspace and AC_Back are the back key",
         {keyEvent(true, SDLK_ESCAPE), keyEvent(false, SDLK_ESCAPE), keyEvent(true, SDLK_BACKSPACE),
          keyEvent(false, SDLK_BACKSPACE), keyEvent(true, SDLK_AC_BACK), keyEvent(false, SDLK_AC_BACK)},
         {simple(InputKind::BackPressed), simple(InputKind::BackReleased),
          simple(InputKind::BackPressed), simple(InputKind::BackReleased),
          simple(InputKind::BackPressed), simple(InputKind::BackReleased)}},
        {"auto-repeat and other keys are ignored",
         {keyEvent(true, SDLK_ESCAPE), keyEvent(true, SDLK_ESCAPE, 1), keyEvent(true, SDLK_ESCAPE, 1),
          keyEvent(false, SDLK_ESCAPE), keyEvent(true, SDLK_a), keyEvent(false, SDLK_a),
          keyEvent(true, SDLK_RETURN), textEvent("x")},
         {simple(InputKind::BackPressed), simple(InputKind::BackReleased)}},
        {"with an edit box focused the keys and text go to it",
         {Focus{true}, keyEvent(true, SDLK_BACKSPACE), keyEvent(false, SDLK_BACKSPACE),
          keyEvent(true, SDLK_BACKSPACE, 1), keyEvent(true, SDLK_ESCAPE), keyEvent(false, SDLK_ESCAPE),
          keyEvent(true, SDLK_RETURN), keyEvent(true, SDLK_KP_ENTER), keyEvent(true, SDLK_AC_BACK),
          keyEvent(true, SDLK_a), textEvent("Tr\xe1\xba\xa7n ")},
         {editKey(EditKeyCode::Backspace), editKey(EditKeyCode::Escape), editKey(EditKeyCode::Enter),
          editKey(EditKeyCode::Enter), editKey(EditKeyCode::Escape), text("Tr\xe1\xba\xa7n ")}},
        {"a key that ended editing on its way down is not the back key on its way up",
         {Focus{true}, keyEvent(true, SDLK_ESCAPE), Focus{false}, keyEvent(false, SDLK_ESCAPE),
          keyEvent(true, SDLK_ESCAPE), keyEvent(false, SDLK_ESCAPE)},
         {editKey(EditKeyCode::Escape), simple(InputKind::BackPressed), simple(InputKind::BackReleased)}},
        {"a back press made before focus still releases",
         {keyEvent(true, SDLK_ESCAPE), Focus{true}, keyEvent(false, SDLK_ESCAPE)},
         {simple(InputKind::BackPressed), simple(InputKind::BackReleased)}},
        {"losing focus cancels every touch in progress, and a held back key",
         {mouseButton(true, 100, 100), mouseMove(110, 100), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
          keyEvent(true, SDLK_ESCAPE), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseMove(120, 100), mouseButton(false, 120, 100), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
          keyEvent(false, SDLK_ESCAPE), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseButton(true, 1, 1)},
         {touch(B, 0, 100, 380), touch(M, 0, 110, 380), touch(B, 1, 400, 240),
          simple(InputKind::BackPressed), touch(C, 0, 110, 380), touch(C, 1, 400, 240),
          touch(B, 0, 1, 479)}},
        {"minimise and restore are background and foreground, once each",
         {windowEvent(SDL_WINDOWEVENT_RESTORED), mouseButton(true, 0, 480),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_RESTORED),
          plain(SDL_APP_WILLENTERBACKGROUND), plain(SDL_APP_DIDENTERFOREGROUND)},
         {touch(B, 0, 0, 0), touch(C, 0, 0, 0), simple(InputKind::Background),
          simple(InputKind::Foreground), simple(InputKind::Background),
          simple(InputKind::Foreground)}},
        {"a minimised window that is shown or focused again is in the foreground",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_SHOWN),
          windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_SHOWN),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_RESTORED)},
         {simple(InputKind::Background), simple(InputKind::Foreground),
          simple(InputKind::Background), simple(InputKind::Foreground)}},
        {"quit", {plain(SDL_QUIT)}, {simple(InputKind::Quit)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new translator for each case, so held buttons, finger ids, edit focus and the
        // background state cannot pass from one case to the next.
        eng::InputTranslator translator(kW, kH);
        // Not cleared between steps: translate has to append, or the earlier events of a case
        // would be lost.
        std::vector<InputEvent> out;
        for (const Step& step : c.steps) {
            if (const auto* f = std::get_if<Focus>(&step))
                translator.setEditFocused(f->on);
            else
                translator.translate(std::get<SDL_Event>(step), out);
        }
        // Must be an ASSERT: the loop below indexes expected by the size of out and would run past
        // its end if out were longer.
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], c.expected[i]) << "event " << i << ": got " << show(out[i])
                                             << ", want " << show(c.expected[i]);
    }
}

// The mouse and the fingers share one count, and focus loss empties it at once, without waiting
// for the releases.
TEST(InputTranslator, ActiveTouchesFollowTheEvents) {
    eng::InputTranslator translator(kW, kH);
    std::vector<InputEvent> out;
    translator.translate(mouseButton(true, 1, 1), out);
    translator.translate(finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f), out);
    EXPECT_EQ(translator.activeTouches(), 2);
    translator.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    EXPECT_EQ(translator.activeTouches(), 0);
}

// The same translation through SDL's real event queue, together with the hints that the
// translator's constructor sets.
TEST(InputTranslator, PollReadsPushedEventsAndSetsTheEmulationHintsOff) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Switched on beforehand, so that reading it as off below proves the constructor changed it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    eng::InputTranslator translator(kW, kH);
    // SDL_TRUE is the answer for a hint that is not set, so these two checks pass only if both
    // hints were set to off.
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE));
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_TRUE));
    // Starting the subsystem may queue events of its own; they would show up in the exact
    // comparison below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event down = keyEvent(true, SDLK_AC_BACK), up = keyEvent(false, SDLK_AC_BACK),
              quit = plain(SDL_QUIT);
    // SDL copies the event into its queue, so the local variables may be pushed by address.
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    SDL_PushEvent(&quit);
    std::vector<InputEvent> out;
    // One call has to drain the queue and keep the order in which the events were pushed.
    translator.poll(out);
    std::vector<InputEvent> expected = {simple(InputKind::BackPressed),
                                        simple(InputKind::BackReleased), simple(InputKind::Quit)};
    EXPECT_EQ(out, expected);
    // Balances the SDL_InitSubSystem above, as SDL counts the uses of a subsystem.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
