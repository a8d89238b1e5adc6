// The game's calls into the platform part reach the installed bridge under
// the platform's method names.

#include <gtest/gtest.h>

#include <functional>

#include "base/Log.h"
#include "topup/InterfaceJNI.h"
#include "topup/RecordingPlatformBridge.h"

namespace {

// Runs each game-side operation against a recording bridge and compares the platform method and
// the arguments that arrive there. The calls are stored as functions, so each one runs only after
// the loop has installed a bridge of its own. The expected string is the platform's name, which
// can differ from the game's: exitGame arrives as addExit.
TEST(InterfaceJNI, EachOperationCallsItsPlatformMethod) {
    struct Case {
        std::function<void()> call;
        std::string method;
        std::vector<int> args;
    };
    const std::vector<Case> cases = {
        {[] { InterfaceJNI::door().addBuy(4); }, "addBuy", {4}},
        {[] { InterfaceJNI::door().openDialogShare(1, 2, 30, 1); }, "openDialogShare", {1, 2, 30, 1}},
        {[] { InterfaceJNI::door().openDialogInvite(); }, "openDialogInvite", {}},
        {[] { InterfaceJNI::door().addInterstitialAd(); }, "addInterstitialAd", {}},
        {[] { InterfaceJNI::door().showVideoAd(); }, "showVideoAd", {}},
        {[] { InterfaceJNI::door().showInterstitialAd(); }, "showInterstitialAd", {}},
        {[] { InterfaceJNI::door().starGame(); }, "starGame", {}},
        {[] { InterfaceJNI::door().postMessageToFB(); }, "postMessageToFB", {}},
        {[] { InterfaceJNI::door().postMessageToTT(); }, "postMessageToFB", {}},
        {[] { InterfaceJNI::door().exitGame(); }, "addExit", {}},
        {[] { InterfaceJNI::door().addAds(); }, "addAds", {}},
        {[] { InterfaceJNI::door().addAds2(); }, "addAds2", {}},
        {[] { InterfaceJNI::door().removeAds(); }, "removeAds", {}},
    };
    for (const Case& c : cases) {
        RecordingPlatformBridge bridge;
        InterfaceJNI::install(&bridge);
        c.call();
        // The bridge is taken out before the checks, because a failing ASSERT leaves the test at
        // once and would leave the door pointing at a destroyed local object.
        InterfaceJNI::install(nullptr);
        // Exactly one call is allowed, and the check also protects the index 0 below.
        ASSERT_EQ(bridge.calls().size(), 1u) << c.method;
        EXPECT_EQ(bridge.calls()[0].method, c.method);
        EXPECT_EQ(bridge.calls()[0].args, c.args) << c.method;
    }
}

// Having no bridge is a permitted state: the call returns normally and its name in the log is the
// only trace.
TEST(InterfaceJNI, WithoutABridgeNothingIsCalledAndItIsLogged) {
    eng::LogCapture log;
    InterfaceJNI::install(nullptr);
    InterfaceJNI::door().addAds();
    EXPECT_TRUE(log.contains("addAds"));
}

}  // namespace
