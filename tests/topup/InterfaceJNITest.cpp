// The game's calls into the platform part reach the installed bridge under
// the platform's method names.

#include <gtest/gtest.h>

#include <functional>

#include "base/Log.h"
#include "topup/InterfaceJNI.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

TEST(InterfaceJNI, EachOperationCallsItsPlatformMethod) {
    struct Case {
        std::function<void()> call;
        std::string method;
        std::vector<int> args;
    };
    const std::vector<Case> cases = {
        {[] { InterfaceJNI::addBuy(4); }, "addBuy", {4}},
        {[] { InterfaceJNI::openDialogShare(1, 2, 30, 1); }, "openDialogShare", {1, 2, 30, 1}},
        {[] { InterfaceJNI::openDialogInvite(); }, "openDialogInvite", {}},
        {[] { InterfaceJNI::addInterstitialAd(); }, "addInterstitialAd", {}},
        {[] { InterfaceJNI::showVideoAd(); }, "showVideoAd", {}},
        {[] { InterfaceJNI::showInterstitialAd(); }, "showInterstitialAd", {}},
        {[] { InterfaceJNI::starGame(); }, "starGame", {}},
        {[] { InterfaceJNI::postMessageToFB(); }, "postMessageToFB", {}},
        {[] { InterfaceJNI::postMessageToTT(); }, "postMessageToFB", {}},
        {[] { InterfaceJNI::exitGame(); }, "addExit", {}},
        {[] { InterfaceJNI::addAds(); }, "addAds", {}},
        {[] { InterfaceJNI::addAds2(); }, "addAds2", {}},
        {[] { InterfaceJNI::removeAds(); }, "removeAds", {}},
    };
    for (const Case& c : cases) {
        RecordingPlatformBridge bridge;
        InterfaceJNI::install(&bridge);
        c.call();
        InterfaceJNI::install(nullptr);
        ASSERT_EQ(bridge.calls().size(), 1u) << c.method;
        EXPECT_EQ(bridge.calls()[0].method, c.method);
        EXPECT_EQ(bridge.calls()[0].args, c.args) << c.method;
    }
}

TEST(InterfaceJNI, WithoutABridgeNothingIsCalledAndItIsLogged) {
    eng::LogCapture log;
    InterfaceJNI::install(nullptr);
    InterfaceJNI::addAds();
    EXPECT_TRUE(log.contains("addAds"));
}

}  // namespace
