#pragma once
// The desktop stand-in of the platform part, a platform door that shows and
// charges nothing: it logs each call and records it by the name of the Java
// method the real app would run (leaving the app is "addExit", both social
// posts are "postMessageToFB") with its arguments, so tests and scripted
// runs can ask what the game asked for.
// Owned by the application or the test for the whole run.

#include <functional>
#include <string>
#include <vector>

#include "shell/root/PlatformDoor.h"

class RecordingPlatformBridge final : public PlatformDoor {
public:
    // One recorded call: the platform method's name and its int arguments.
    struct Call {
        std::string method;
        std::vector<int> args;
    };

    // Records "addBuy" with the package.
    void addBuy(int package) override;
    // Records "openDialogShare" with the four values.
    void openDialogShare(int a, int b, int c, int d) override;
    // Records "openDialogInvite".
    void openDialogInvite() override;
    // Records "addInterstitialAd".
    void addInterstitialAd() override;
    // Records "showVideoAd".
    void showVideoAd() override;
    // Records "showInterstitialAd".
    void showInterstitialAd() override;
    // Records "starGame".
    void starGame() override;
    // Records "postMessageToFB".
    void postMessageToFB() override;
    // Records "postMessageToFB", the same platform call.
    void postMessageToTT() override;
    // Records "addExit", then runs the exit handler.
    void exitGame() override;
    // Records "addAds".
    void addAds() override;
    // Records "addAds2".
    void addAds2() override;
    // Records "removeAds".
    void removeAds() override;

    // What leaving the app does on the desktop (called after the call is recorded).
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

    // Every call so far, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    // How many calls went to the platform method of that name.
    int count(const std::string& method) const;

private:
    void record(const char* method, std::vector<int> args = {});
    std::function<void()> exitHandler_;
    std::vector<Call> calls_;
};
