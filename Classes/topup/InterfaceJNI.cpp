#include "topup/InterfaceJNI.h"

#include <atomic>
#include <map>
#include <mutex>

#include "base/Log.h"
#include "scene/Director.h"
#include "shell/root/PlatformDoor.h"
#include "shell/root/PlatformListener.h"

namespace {

std::atomic<PlatformDoor*> gBackEnd{nullptr};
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

PlatformDoor* backEndFor(const char* op) {
    PlatformDoor* b = gBackEnd.load();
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

// The game's door: a purchase, share or invite is noted as asked for, then
// every call goes to the installed back end's call of the same name.
class JniDoor final : public PlatformDoor {
public:
    void addBuy(int package) override {
        if (PlatformDoor* b = backEndFor("addBuy")) {
            opened(Request::Purchase, package);
            b->addBuy(package);
        }
    }
    void openDialogShare(int a, int b, int c, int d) override {
        if (PlatformDoor* p = backEndFor("openDialogShare")) {
            opened(Request::Social, 1);
            p->openDialogShare(a, b, c, d);
        }
    }
    void openDialogInvite() override {
        if (PlatformDoor* b = backEndFor("openDialogInvite")) {
            opened(Request::Social, 2);
            b->openDialogInvite();
        }
    }
// A call that only goes on; a dropped one is logged under the platform
// method's name.
#define BACK_END_CALL(op, method)                           \
    void op() override {                                    \
        if (PlatformDoor* b = backEndFor(method)) b->op();  \
    }
    BACK_END_CALL(addInterstitialAd, "addInterstitialAd")
    BACK_END_CALL(showVideoAd, "showVideoAd")
    BACK_END_CALL(showInterstitialAd, "showInterstitialAd")
    BACK_END_CALL(starGame, "starGame")
    BACK_END_CALL(postMessageToFB, "postMessageToFB")
    BACK_END_CALL(postMessageToTT, "postMessageToFB")
    BACK_END_CALL(exitGame, "addExit")
    BACK_END_CALL(addAds, "addAds")
    BACK_END_CALL(addAds2, "addAds2")
    BACK_END_CALL(removeAds, "removeAds")
#undef BACK_END_CALL
};

}  // namespace

void InterfaceJNI::install(PlatformDoor* backEnd) { gBackEnd.store(backEnd); }
void InterfaceJNI::connectGame(eng::Director* director) {
    gDirector.store(director);
    std::lock_guard<std::mutex> lock(gOpenMutex);
    gOpen.clear();
}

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
