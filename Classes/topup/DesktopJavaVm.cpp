/*
 * Loads a Java VM library at run time and keeps the one VM started from it. The first start call
 * runs createVm and stores its result; later calls, and vm, just read that pointer. One mutex
 * covers both, so a second thread waits for a start in progress.
 */
#include "topup/DesktopJavaVm.h"

#include <dlfcn.h>

#include <mutex>

#include "base/Log.h"
#include "topup/JniPlatformBridge.h"

namespace {

std::mutex gMutex;
JavaVM* gVm = nullptr;
// Kept apart from gVm so that a failed start is remembered too: later calls return null without
// trying again, whatever paths they pass.
bool gTried = false;

using CreateVm = jint (*)(JavaVM**, void**, void*);

JavaVM* createVm(const std::string& jvmLibrary, const std::string& classPath) {
    void* lib = dlopen(jvmLibrary.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        ENG_LOGW("platform: no Java VM library at %s", jvmLibrary.c_str());
        return nullptr;
    }
    auto create = reinterpret_cast<CreateVm>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!create) {
        ENG_LOGW("platform: %s has no JNI_CreateJavaVM", jvmLibrary.c_str());
        return nullptr;
    }
    // The options hold a bare pointer into this string, so it must live until create has returned.
    std::string path = "-Djava.class.path=" + classPath;
    // A small, quick VM that leaves the process's signals to the game.
    JavaVMOption options[] = {
        {const_cast<char*>(path.c_str()), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_6;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    args.ignoreUnrecognized = JNI_TRUE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // Success also attaches the calling thread to the VM, which is why env can be used straight
    // away below.
    if (create(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK || !vm || !env) {
        ENG_LOGW("platform: the Java VM did not start");
        return nullptr;
    }
    if (!JniPlatformBridge::registerNatives(env)) {
        ENG_LOGW("platform: the desktop Java part is not on the class path %s", classPath.c_str());
        return nullptr;
    }
    ENG_LOGI("platform: desktop Java part started");
    return vm;
}

}  // namespace

JavaVM* DesktopJavaVm::start(const std::string& jvmLibrary, const std::string& classPath) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gTried) {
        gTried = true;
        gVm = createVm(jvmLibrary, classPath);
    }
    return gVm;
}

JavaVM* DesktopJavaVm::vm() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gVm;
}
