#pragma once
// The desktop stand-in of the platform part: it shows and charges nothing,
// logs each call and records it by the platform method's name with its
// arguments, so tests and scripted runs can ask what the game asked for.
// Owned by the application or the test for the whole run.

#include <functional>
#include <string>
#include <vector>

#include "topup/PlatformBridge.h"

class RecordingPlatformBridge final : public PlatformBridge {
public:
    // One recorded call: the platform method's name and its int arguments.
    struct Call {
        std::string method;
        std::vector<int> args;
    };

    // The PlatformBridge calls: each is logged and recorded.
    void addBuy(int package) override;
    void openDialogShare(int a, int b, int c, int d) override;
    void openDialogInvite() override;
    void addInterstitialAd() override;
    void showVideoAd() override;
    void showInterstitialAd() override;
    void starGame() override;
    void postMessageToFB() override;
    void addExit() override;
    void addAds() override;
    void addAds2() override;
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
