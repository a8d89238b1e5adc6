#pragma once
// The calls the game makes into the app's platform part (store purchases,
// share and invite dialogs, advertisements, leaving the app). Each call is
// one-way: nothing is returned, and the answers that matter come back later
// through InterfaceJNI's two callbacks. The program installs one back end
// for the whole run (the desktop stand-in records the calls; a phone build
// would call into its Java part); it outlives every caller.

class PlatformBridge {
public:
    virtual ~PlatformBridge() = default;
    // Starts the purchase of a store package (1 to 7).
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
    // Rates the game in the store (nothing reaches it).
    virtual void starGame() = 0;
    // Posts the game's message to the social network.
    virtual void postMessageToFB() = 0;
    // Leaves the app (the platform method is "addExit").
    virtual void addExit() = 0;
    // Shows the banner advertisement.
    virtual void addAds() = 0;
    // Shows the second kind of banner advertisement.
    virtual void addAds2() = 0;
    // Removes the banner advertisement.
    virtual void removeAds() = 0;
};
