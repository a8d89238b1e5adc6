/*
 * Supplies the door used when no platform part is installed: every call is logged by name and
 * otherwise ignored, so callers need no null test. The class is local to these lines and is
 * reached only through none().
 */
#include "shell/root/PlatformDoor.h"

#include "base/Log.h"

namespace {

// Says in the log what a run without a platform part dropped.
class NoPlatform final : public PlatformDoor {
public:
    void addBuy(int) override { dropped("addBuy"); }
    void openDialogShare(int, int, int, int) override { dropped("openDialogShare"); }
    void openDialogInvite() override { dropped("openDialogInvite"); }
    void addInterstitialAd() override { dropped("addInterstitialAd"); }
    void showVideoAd() override { dropped("showVideoAd"); }
    void showInterstitialAd() override { dropped("showInterstitialAd"); }
    void starGame() override { dropped("starGame"); }
    void postMessageToFB() override { dropped("postMessageToFB"); }
    void postMessageToTT() override { dropped("postMessageToTT"); }
    void exitGame() override { dropped("exitGame"); }
    void addAds() override { dropped("addAds"); }
    void addAds2() override { dropped("addAds2"); }
    void removeAds() override { dropped("removeAds"); }

private:
    // Arguments are not logged: addBuy(3) and addBuy(5) both give "platform: addBuy dropped, no
    // platform door".
    static void dropped(const char* op) { ENG_LOGI("platform: %s dropped, no platform door", op); }
};

}  // namespace

PlatformDoor& PlatformDoor::none() {
    // Built on the first call and shared by all later ones, so the reference stays valid until the
    // program exits.
    static NoPlatform door;
    return door;
}
