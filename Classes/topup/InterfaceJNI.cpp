#include "topup/InterfaceJNI.h"

#include <atomic>

#include "base/Log.h"
#include "scene/Director.h"
#include "shell/PlatformListener.h"
#include "topup/PlatformBridge.h"

namespace {

std::atomic<PlatformBridge*> gBridge{nullptr};
std::atomic<eng::Director*> gDirector{nullptr};

PlatformBridge* bridgeFor(const char* op) {
    PlatformBridge* b = gBridge.load();
    if (!b) ENG_LOGW("platform: %s dropped, no platform bridge installed", op);
    return b;
}

// Runs on the game thread: the root layer of the director's running scene.
PlatformListener* rootListener(eng::Director* director) {
    eng::Scene* scene = director->runningScene();
    eng::Node* root = scene ? scene->getChildByTag(InterfaceJNI::kRootTag) : nullptr;
    return dynamic_cast<PlatformListener*>(root);
}

bool postToGame(const char* what, int value, void (*call)(PlatformListener&, int)) {
    eng::Director* director = gDirector.load();
    if (!director) {
        ENG_LOGW("platform: %s %d arrived with no game running; ignored", what, value);
        return false;
    }
    return director->taskQueue().post([director, what, value, call] {
        PlatformListener* root = rootListener(director);
        if (!root) {
            ENG_LOGW("platform: %s %d found no root layer; ignored", what, value);
            return;
        }
        call(*root, value);
    });
}

}  // namespace

void InterfaceJNI::install(PlatformBridge* bridge) { gBridge.store(bridge); }
void InterfaceJNI::connectGame(eng::Director* director) { gDirector.store(director); }

#define BRIDGE_CALL(op, ...)                        \
    if (PlatformBridge* b = bridgeFor(#op)) b->op(__VA_ARGS__)

void InterfaceJNI::addBuy(int package) { BRIDGE_CALL(addBuy, package); }
void InterfaceJNI::openDialogShare(int a, int b, int c, int d) {
    if (PlatformBridge* p = bridgeFor("openDialogShare")) p->openDialogShare(a, b, c, d);
}
void InterfaceJNI::openDialogInvite() { BRIDGE_CALL(openDialogInvite); }
void InterfaceJNI::addInterstitialAd() { BRIDGE_CALL(addInterstitialAd); }
void InterfaceJNI::showVideoAd() { BRIDGE_CALL(showVideoAd); }
void InterfaceJNI::showInterstitialAd() { BRIDGE_CALL(showInterstitialAd); }
void InterfaceJNI::starGame() { BRIDGE_CALL(starGame); }
void InterfaceJNI::postMessageToFB() { BRIDGE_CALL(postMessageToFB); }
void InterfaceJNI::postMessageToTT() { BRIDGE_CALL(postMessageToFB); }
void InterfaceJNI::exitGame() { BRIDGE_CALL(addExit); }
void InterfaceJNI::addAds() { BRIDGE_CALL(addAds); }
void InterfaceJNI::addAds2() { BRIDGE_CALL(addAds2); }
void InterfaceJNI::removeAds() { BRIDGE_CALL(removeAds); }

#undef BRIDGE_CALL

bool InterfaceJNI::addBuyCppFunction(int package) {
    return postToGame("purchase", package, [](PlatformListener& l, int v) { l.updateRechage(v); });
}

bool InterfaceJNI::addFacebookCppFunction(int kind) {
    return postToGame("social action", kind, [](PlatformListener& l, int v) { l.updateFacebook(v); });
}
