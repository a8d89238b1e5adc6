#pragma once
// The one door between the game and the app's platform part: the game
// reaches it as the PlatformDoor of its services (door()). Its static
// operations forward to the installed PlatformBridge (none installed: a log
// line and nothing). The two callbacks may arrive on any thread: they only
// queue a task on the connected director's game-thread queue, and the task
// finds the root layer (the running scene's child under kRootTag) and calls it
// there, so the model and the scenes are only touched on the game thread,
// in the order the reports arrived. A report is only taken against a
// request of this run still unanswered (a purchase of that package, a share
// or invite dialog): one nobody asked for is logged and credits nothing.
// Process-wide; the application installs the bridge and connects its
// director at launch and disconnects both before they go away.

namespace eng {
class Director;
}
class PlatformBridge;
class PlatformDoor;

class InterfaceJNI {
public:
    // The running scene's child tag under which the root layer hangs.
    static constexpr int kRootTag = 0;

    // Installs the back end the operations forward to (null: none).
    static void install(PlatformBridge* bridge);
    // Connects the director whose game thread the callbacks post to (null:
    // none); the unanswered requests are forgotten.
    static void connectGame(eng::Director* director);

    // The game's calls into the platform part, all on the game thread.
    // Starts the purchase of a store package.
    static void addBuy(int package);
    // Opens the share dialog with four values.
    static void openDialogShare(int a, int b, int c, int d);
    // Opens the invite dialog.
    static void openDialogInvite();
    // Prepares a full-screen advertisement.
    static void addInterstitialAd();
    // Shows a rewarded video advertisement.
    static void showVideoAd();
    // Shows the prepared full-screen advertisement.
    static void showInterstitialAd();
    // Rates the game in the store.
    static void starGame();
    // Posts the game's message to the social network.
    static void postMessageToFB();
    // The same platform method as postMessageToFB.
    static void postMessageToTT();
    // Leaves the app through the platform method "addExit".
    static void exitGame();
    // Shows the banner advertisement.
    static void addAds();
    // Shows the second kind of banner advertisement.
    static void addAds2();
    // Removes the banner advertisement.
    static void removeAds();

    // The game's platform door (GameServices::platform) onto these operations.
    static PlatformDoor& door();

    // The platform reports a finished store purchase (any thread); false
    // when no game is connected or its queue is closed.
    static bool addBuyCppFunction(int package);
    // The platform reports a finished share (1) or invite (2) (any thread).
    static bool addFacebookCppFunction(int kind);
};
