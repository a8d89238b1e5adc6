#pragma once
// The Java VM of a desktop run: on a phone the app's Java part hosts the
// game, on the desktop the game hosts a VM of its own that runs our
// stand-in of that Java part. It loads the VM library named at run time
// (no link-time tie to it), starts one VM for the process with the given
// class path, checks that the main class is there and binds its two native
// callbacks. A process can start only one VM, so this is process-wide and
// the VM lives until the process ends.

#include <jni.h>
#include <string>

class DesktopJavaVm {
public:
    // Starts the process's VM from that library with that class path, the
    // first time; then returns the VM already started. Null (logged) when
    // the library, the VM or the main class is missing.
    static JavaVM* start(const std::string& jvmLibrary, const std::string& classPath);
    // The VM started so far, or null.
    static JavaVM* vm();
};
