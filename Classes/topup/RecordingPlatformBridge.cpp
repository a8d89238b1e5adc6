/*
 * Turns each platform call into a log line and an entry in calls_, in the order the calls arrive.
 * The methods all go through record, and count searches what it stored by exact name.
 */
#include "topup/RecordingPlatformBridge.h"

#include "base/Log.h"

void RecordingPlatformBridge::record(const char* method, std::vector<int> args) {
    // Logged first, because the next line moves the arguments away and their size would no longer
    // be reliable.
    ENG_LOGI("platform: %s (%zu values)", method, args.size());
    calls_.push_back({method, std::move(args)});
}

int RecordingPlatformBridge::count(const std::string& method) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.method == method) ++n;
    return n;
}

void RecordingPlatformBridge::addBuy(int package) { record("addBuy", {package}); }
void RecordingPlatformBridge::openDialogShare(int a, int b, int c, int d) { record("openDialogShare", {a, b, c, d}); }
void RecordingPlatformBridge::openDialogInvite() { record("openDialogInvite"); }
void RecordingPlatformBridge::addInterstitialAd() { record("addInterstitialAd"); }
void RecordingPlatformBridge::showVideoAd() { record("showVideoAd"); }
void RecordingPlatformBridge::showInterstitialAd() { record("showInterstitialAd"); }
void RecordingPlatformBridge::starGame() { record("starGame"); }
void RecordingPlatformBridge::postMessageToFB() { record("postMessageToFB"); }
// Shares its name with the other social post, so count("postMessageToFB") gives the sum of both.
void RecordingPlatformBridge::postMessageToTT() { record("postMessageToFB"); }
void RecordingPlatformBridge::exitGame() {
    // Recorded before the handler runs, so a handler that ends the run still finds the call in the
    // list.
    record("addExit");
    if (exitHandler_) exitHandler_();
}
void RecordingPlatformBridge::addAds() { record("addAds"); }
void RecordingPlatformBridge::addAds2() { record("addAds2"); }
void RecordingPlatformBridge::removeAds() { record("removeAds"); }
