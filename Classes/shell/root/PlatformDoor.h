#pragma once
// The game's door to the app's platform part: store purchases, the share
// and invite dialogs, the advertisements, the store rating, the social
// post and leaving the app. Every call is one-way; the answers that matter
// come back later through the root layer's PlatformListener. Scenes reach
// the door through their GameServices (popups through their scene's
// ActionDelegate::platform). The application installs the one door of the
// run (the platform part's, in topup, which hands each call to a back end
// that is a door as well: the JNI bridge or the recording stand-in); it
// outlives every caller. A run without one gets none(), which only says in
// the log what it dropped.

class PlatformDoor {
public:
    virtual ~PlatformDoor() = default;

    // Starts the purchase of a store package.
    virtual void addBuy(int package) = 0;
    // Opens the share dialog with four values (kind, mode, value, language).
    virtual void openDialogShare(int a, int b, int c, int d) = 0;
    // Opens the invite dialog.
    virtual void openDialogInvite() = 0;
    // Prepares a full-screen advertisement.
    virtual void addInterstitialAd() = 0;
    // Shows a rewarded video advertisement.
    virtual void showVideoAd() = 0;
    // Shows the prepared full-screen advertisement.
    virtual void showInterstitialAd() = 0;
    // Rates the game in the store.
    virtual void starGame() = 0;
    // Posts the game's message to the social network.
    virtual void postMessageToFB() = 0;
    // The same platform call as postMessageToFB.
    virtual void postMessageToTT() = 0;
    // Leaves the app.
    virtual void exitGame() = 0;
    // Shows the banner advertisement.
    virtual void addAds() = 0;
    // Shows the second kind of banner advertisement.
    virtual void addAds2() = 0;
    // Removes the banner advertisement.
    virtual void removeAds() = 0;

    // The door of a run without a platform part: each call is a log line.
    static PlatformDoor& none();
};
