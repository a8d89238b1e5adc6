#include "topup/InterfaceJNI.h"

#include <atomic>
#include <map>
#include <mutex>

#include "base/Log.h"
#include "scene/Director.h"
#include "shell/root/PlatformDoor.h"
#include "shell/root/PlatformListener.h"
#include "topup/PlatformBridge.h"

namespace {

std::atomic<PlatformBridge*> gBridge{nullptr};
std::atomic<eng::Director*> gDirector{nullptr};

// The requests sent to the platform part and not answered yet: store
// purchases by package, and share (1) and invite (2) dialogs by reward
// kind. An answer is only taken against one of them, so a report that no
// request of this run asked for credits nothing.
enum class Request { Purchase, Social };
std::mutex gOpenMutex;
std::map<std::pair<Request, int>, int> gOpen;

void opened(Request r, int value) {
    std::lock_guard<std::mutex> lock(gOpenMutex);
    ++gOpen[{r, value}];
}

bool settle(Request r, int value) {
    std::lock_guard<std::mutex> lock(gOpenMutex);
    auto it = gOpen.find({r, value});
    if (it == gOpen.end()) return false;
    if (--it->second == 0) gOpen.erase(it);
    return true;
}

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

bool postToGame(Request request, const char* what, int value, void (*call)(PlatformListener&, int)) {
    eng::Director* director = gDirector.load();
    if (!director) {
        ENG_LOGW("platform: %s %d arrived with no game running; ignored", what, value);
        return false;
    }
    return director->taskQueue().post([director, request, what, value, call] {
        if (!settle(request, value)) {
            ENG_LOGW("platform: %s %d was never asked for in this run; nothing credited", what, value);
            return;
        }
        // The frame loop is stopped and started again, as the phone's GL
        // view is resumed, before the answer is applied.
        director->stopLoop();
        director->startLoop();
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
void InterfaceJNI::connectGame(eng::Director* director) {
    gDirector.store(director);
    std::lock_guard<std::mutex> lock(gOpenMutex);
    gOpen.clear();
}

#define BRIDGE_CALL(op, ...)                        \
    if (PlatformBridge* b = bridgeFor(#op)) b->op(__VA_ARGS__)

void InterfaceJNI::addBuy(int package) {
    if (PlatformBridge* b = bridgeFor("addBuy")) {
        opened(Request::Purchase, package);
        b->addBuy(package);
    }
}
void InterfaceJNI::openDialogShare(int a, int b, int c, int d) {
    if (PlatformBridge* p = bridgeFor("openDialogShare")) {
        opened(Request::Social, 1);
        p->openDialogShare(a, b, c, d);
    }
}
void InterfaceJNI::openDialogInvite() {
    if (PlatformBridge* b = bridgeFor("openDialogInvite")) {
        opened(Request::Social, 2);
        b->openDialogInvite();
    }
}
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

namespace {

// The game's door: every call is the operation of the same name.
class JniDoor final : public PlatformDoor {
public:
    void addBuy(int package) override { InterfaceJNI::addBuy(package); }
    void openDialogShare(int a, int b, int c, int d) override { InterfaceJNI::openDialogShare(a, b, c, d); }
    void openDialogInvite() override { InterfaceJNI::openDialogInvite(); }
    void addInterstitialAd() override { InterfaceJNI::addInterstitialAd(); }
    void showVideoAd() override { InterfaceJNI::showVideoAd(); }
    void showInterstitialAd() override { InterfaceJNI::showInterstitialAd(); }
    void starGame() override { InterfaceJNI::starGame(); }
    void postMessageToFB() override { InterfaceJNI::postMessageToFB(); }
    void postMessageToTT() override { InterfaceJNI::postMessageToTT(); }
    void exitGame() override { InterfaceJNI::exitGame(); }
    void addAds() override { InterfaceJNI::addAds(); }
    void addAds2() override { InterfaceJNI::addAds2(); }
    void removeAds() override { InterfaceJNI::removeAds(); }
};

}  // namespace

PlatformDoor& InterfaceJNI::door() {
    static JniDoor door;
    return door;
}

bool InterfaceJNI::addBuyCppFunction(int package) {
    return postToGame(Request::Purchase, "purchase of package", package, [](PlatformListener& l, int v) { l.updateRechage(v); });
}

bool InterfaceJNI::addFacebookCppFunction(int kind) {
    return postToGame(Request::Social, "social reward", kind, [](PlatformListener& l, int v) { l.updateFacebook(v); });
}
