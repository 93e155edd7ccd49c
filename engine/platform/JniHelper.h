#pragma once
// The engine's JNI utility: the process's Java VM, the calling thread's JNI
// environment, static-method lookup for requests to the Java host and host
// strings from UTF-8. The VM is handed over by whoever made it: the host
// activity on Android, the bridge's desktop launcher on Linux.
//
// This is the one engine header with JNI types; only the engine and the game's
// host bridge include it. Built without a JDK (SHYGLIMPSE_HAVE_JNI unset) it
// keeps only its JNI-free part: there is never a VM and `isAvailable()` is
// false. Requests to the host go through JniHost.h, not through this.
//
// Promises: a failed lookup logs one line naming the class, the method and the
// signature, and never leaves a Java exception pending. Requests are made on
// the engine's thread; a thread that asks for its environment stays attached.

#include <string>

#if SHYGLIMPSE_HAVE_JNI
#include <jni.h>
#endif

namespace engine {

#if SHYGLIMPSE_HAVE_JNI
// What a successful lookup hands back. `classID` is a local reference that the
// caller deletes when the call is done.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};
#endif

class JniHelper {
public:
    // True when the engine was built with JNI (a JDK at configure time, or Android).
    static bool isAvailable();

    // True once the process has a Java VM.
    static bool hasJavaVM();

#if SHYGLIMPSE_HAVE_JNI
    // Makes `vm` the process's VM (there is only ever one).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread when it is not
    // yet attached; null when there is no VM.
    static JNIEnv* getEnv();

    // From now on classes are looked up through the class loader of `appClass`
    // (null: through FindClass again). On Android a thread the engine attaches
    // to the VM sees only the system's classes with FindClass; the loader of one
    // of the app's classes, taken in JNI_OnLoad, sees the app's. False, with one
    // log line and the previous loader kept, when the loader cannot be taken.
    static bool setClassLoaderFrom(JNIEnv* env, jclass appClass);

    // Finds a static method by class path ("com/example/Host"), name and JNI
    // signature ("(I)V"). False, with one log line and no pending exception,
    // when there is no VM or the class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);

    // A new local string reference holding UTF-8 `text` (made from UTF-16, so
    // characters outside the BMP survive, unlike NewStringUTF). A null `text`
    // gives a null reference. Null on failure, with no exception pending.
    static jstring newStringUTF8(JNIEnv* env, const char* text);

    // When an exception is pending: clears it and returns its text
    // ("java.lang.IllegalStateException: why"); otherwise returns "". Never
    // leaves an exception pending.
    static std::string takeException(JNIEnv* env);

private:
    // A new local reference to the class, or null with the exception taken.
    static jclass findClass(JNIEnv* env, const char* classPath);
#endif
};

} // namespace engine
