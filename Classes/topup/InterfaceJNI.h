#pragma once
// The one door between the game and the app's platform part: the game
// reaches it as the PlatformDoor of its services (door()), which forwards
// each call to the installed back end, itself a PlatformDoor (the JNI
// bridge or the recording stand-in; none installed: a log line and
// nothing). The two callbacks may arrive on any thread: they only queue
// a task on the connected director's game-thread queue, and the task finds
// the root layer (the running scene's child under kRootTag) and calls it
// there, so the model and the scenes are only touched on the game thread,
// in the order the reports arrived. A report is only taken against a
// request of this run still unanswered (a purchase of that package, a share
// or invite dialog): one nobody asked for is logged and credits nothing.
// Process-wide; the application installs the back end and connects its
// director at launch and disconnects both before they go away.

namespace eng {
class Director;
}
class PlatformDoor;

class InterfaceJNI {
public:
    // The running scene's child tag under which the root layer hangs.
    static constexpr int kRootTag = 0;

    // Installs the back end the door forwards to (null: none).
    static void install(PlatformDoor* backEnd);
    // Connects the director whose game thread the callbacks post to (null:
    // none); the unanswered requests are forgotten.
    static void connectGame(eng::Director* director);

    // The game's platform door (GameServices::platform), used on the game
    // thread: each call goes to the installed back end's call of the same
    // name, a purchase, share or invite being noted as asked for first.
    static PlatformDoor& door();

    // The platform reports a finished store purchase (any thread); false
    // when no game is connected or its queue is closed.
    static bool addBuyCppFunction(int package);
    // The platform reports a finished share (1) or invite (2) (any thread).
    static bool addFacebookCppFunction(int kind);
};
