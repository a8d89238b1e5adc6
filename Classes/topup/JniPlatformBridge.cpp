/*
 * Carries calls between the game and the Java main class in both directions. Going out, each door
 * method gives callStatic a Java method name, its signature and its integers; callStatic finds an
 * environment for the thread, runs the method and logs the outcome. Coming in, the two exported
 * functions pass their number to InterfaceJNI, which queues it for the game thread. A door
 * method's caller gets no result, so a failed call shows only in the log.
 */
#include "topup/JniPlatformBridge.h"

#include <vector>

#include "base/Log.h"
#include "topup/InterfaceJNI.h"

extern "C" {

// The name spells out the Java package, class and method, which is how a VM finds the function by
// itself; renaming any of them in Java means renaming it here and in kMainClass. Java expects no
// result, so the bool of InterfaceJNI is dropped.
JNIEXPORT void JNICALL Java_com_quenfold_belqorin_belqorin_addBuyCppFunction(JNIEnv*, jclass, jint package) {
    InterfaceJNI::addBuyCppFunction(static_cast<int>(package));
}

JNIEXPORT void JNICALL Java_com_quenfold_belqorin_belqorin_addFacebookCppFunction(JNIEnv*, jclass, jint kind) {
    InterfaceJNI::addFacebookCppFunction(static_cast<int>(kind));
}

}  // extern "C"

namespace {

// Clears a pending Java exception; true when there was one.
bool clearException(JNIEnv* env) {
    // Most JNI calls are not allowed while an exception is pending, so each failed lookup or call
    // is followed by this.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

JniPlatformBridge::JniPlatformBridge(JavaVM* vm, std::string mainClass) : vm_(vm), mainClass_(std::move(mainClass)) {}

bool JniPlatformBridge::registerNatives(JNIEnv* env, const char* mainClass) {
    jclass cls = env->FindClass(mainClass);
    if (!cls) {
        clearException(env);
        ENG_LOGE("platform: main class %s not found; its callbacks are not bound", mainClass);
        return false;
    }
    const JNINativeMethod methods[] = {
        {const_cast<char*>("addBuyCppFunction"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_quenfold_belqorin_belqorin_addBuyCppFunction)},
        {const_cast<char*>("addFacebookCppFunction"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_quenfold_belqorin_belqorin_addFacebookCppFunction)},
    };
    // The count must equal the number of entries in methods.
    const bool ok = env->RegisterNatives(cls, methods, 2) == JNI_OK;
    if (!ok) {
        clearException(env);
        ENG_LOGE("platform: the callbacks of %s could not be bound", mainClass);
    }
    env->DeleteLocalRef(cls);
    return ok;
}

void JniPlatformBridge::callStatic(const char* method, const char* signature, std::initializer_list<int> args) {
    ENG_LOGD("platform: calling %s", method);
    if (!vm_) {
        ENG_LOGW("platform: %s dropped, no Java VM", method);
        return;
    }
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    // JNI_EDETACHED means that this thread is unknown to the VM, the one case that attaching can
    // mend.
    const jint got = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED) {
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
            ENG_LOGW("platform: %s dropped, this thread could not be attached to the Java VM", method);
            return;
        }
        // Remembered so that only an attachment made here is undone; detaching a thread that was
        // already attached would take the environment away from code still using it.
        attachedHere = true;
    } else if (got != JNI_OK || !env) {
        ENG_LOGW("platform: %s dropped, no JNI environment at version 1.6", method);
        return;
    }

    const char* outcome = "done";
    jclass cls = env->FindClass(mainClass_.c_str());
    if (!cls) {
        clearException(env);
        outcome = "main class not found";
    } else {
        jmethodID id = env->GetStaticMethodID(cls, method, signature);
        if (!id) {
            clearException(env);
            outcome = "method not found";
        } else {
            std::vector<jvalue> values;
            for (int a : args) {
                jvalue v;
                v.i = static_cast<jint>(a);
                values.push_back(v);
            }
            env->CallStaticVoidMethodA(cls, id, values.empty() ? nullptr : values.data());
            if (clearException(env)) outcome = "the Java method threw";
        }
        // A thread that stays attached may not return to Java for a long time, so the reference is
        // released by hand instead of piling up with each call. It must go before the detach,
        // after which env is no longer valid.
        env->DeleteLocalRef(cls);
    }
    if (attachedHere) vm_->DetachCurrentThread();
    ENG_LOGI("platform: %s %s: %s", method, signature, outcome);
}

void JniPlatformBridge::addBuy(int package) { callStatic("addBuy", "(I)V", {package}); }
void JniPlatformBridge::openDialogShare(int a, int b, int c, int d) {
    callStatic("openDialogShare", "(IIII)V", {a, b, c, d});
}
void JniPlatformBridge::openDialogInvite() { callStatic("openDialogInvite", "()V"); }
void JniPlatformBridge::addInterstitialAd() { callStatic("addInterstitialAd", "()V"); }
void JniPlatformBridge::showVideoAd() { callStatic("showVideoAd", "()V"); }
void JniPlatformBridge::showInterstitialAd() { callStatic("showInterstitialAd", "()V"); }
void JniPlatformBridge::starGame() { callStatic("starGame", "()V"); }
void JniPlatformBridge::postMessageToFB() { callStatic("postMessageToFB", "()V"); }
void JniPlatformBridge::postMessageToTT() { callStatic("postMessageToFB", "()V"); }
void JniPlatformBridge::exitGame() {
    callStatic("addExit", "()V");
    // Runs even when the Java call was dropped or threw, since callStatic returns normally in
    // those cases too.
    if (exitHandler_) exitHandler_();
}
void JniPlatformBridge::addAds() { callStatic("addAds", "()V"); }
void JniPlatformBridge::addAds2() { callStatic("addAds2", "()V"); }
void JniPlatformBridge::removeAds() { callStatic("removeAds", "()V"); }
