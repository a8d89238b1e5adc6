#pragma once
// The platform bridge of the real app: each call runs one static void
// method of the app's Java main class through JNI, on the calling thread
// (the game thread). A thread without a JNI environment is attached for the
// length of the call and detached again; the class and the method are looked
// up afresh on every call; a missing class or method and a Java exception
// are cleared and logged, never passed to the caller. It also holds the
// game's two exported native callbacks and can register them on a class
// (a desktop VM, where no System.loadLibrary makes the JNI names visible).
// Owned by whoever started the VM; the VM must outlive it.

#include <functional>
#include <initializer_list>
#include <jni.h>
#include <string>

#include "topup/PlatformBridge.h"

class JniPlatformBridge final : public PlatformBridge {
public:
    // The app's Java main class in its JNI form.
    static constexpr const char* kMainClass = "com/quenfold/belqorin/belqorin";

    // A bridge into that VM (null: every call does nothing) and class.
    explicit JniPlatformBridge(JavaVM* vm, std::string mainClass = kMainClass);

    // Binds the two native callbacks of the main class to the game's
    // exported functions; false (logged) when the class or a method is missing.
    static bool registerNatives(JNIEnv* env, const char* mainClass = kMainClass);

    // What leaving the app does besides telling the Java part (desktop: close the window).
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

    // The PlatformBridge calls, each one static Java method.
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

private:
    void callStatic(const char* method, const char* signature, std::initializer_list<int> args = {});

    JavaVM* vm_;
    std::string mainClass_;
    std::function<void()> exitHandler_;
};

extern "C" {
// The Java part's report of a finished store purchase (any thread).
JNIEXPORT void JNICALL Java_com_quenfold_belqorin_belqorin_addBuyCppFunction(JNIEnv*, jclass, jint package);
// The Java part's report of a finished share (1) or invite (2) (any thread).
JNIEXPORT void JNICALL Java_com_quenfold_belqorin_belqorin_addFacebookCppFunction(JNIEnv*, jclass, jint kind);
}
