#pragma once
// The platform door of the real app: each call runs one static void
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

#include "shell/root/PlatformDoor.h"

class JniPlatformBridge final : public PlatformDoor {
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

    // Runs the Java method addBuy (I)V with the package.
    void addBuy(int package) override;
    // Runs the Java method openDialogShare (IIII)V with the four values.
    void openDialogShare(int a, int b, int c, int d) override;
    // Runs the Java method openDialogInvite ()V.
    void openDialogInvite() override;
    // Runs the Java method addInterstitialAd ()V.
    void addInterstitialAd() override;
    // Runs the Java method showVideoAd ()V.
    void showVideoAd() override;
    // Runs the Java method showInterstitialAd ()V.
    void showInterstitialAd() override;
    // Runs the Java method starGame ()V.
    void starGame() override;
    // Runs the Java method postMessageToFB ()V.
    void postMessageToFB() override;
    // Runs the Java method postMessageToFB ()V as well: the Java part has one post.
    void postMessageToTT() override;
    // Runs the Java method addExit ()V, then the exit handler.
    void exitGame() override;
    // Runs the Java method addAds ()V.
    void addAds() override;
    // Runs the Java method addAds2 ()V.
    void addAds2() override;
    // Runs the Java method removeAds ()V.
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
