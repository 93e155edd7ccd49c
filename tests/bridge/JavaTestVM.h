#pragma once
// The Java VM of a bridge test process: JNI allows one VM per process, so it
// starts on first use and lives until the process ends. It runs with
// -Xcheck:jni and the reference host and test host jars on its class path;
// whatever the VM prints (its JNI check warnings) is kept for the tests.

#include <string>
#include <vector>

class JavaTestVM {
public:
    // Starts the VM unless it runs already; false with the reason when it cannot.
    static bool start(std::string& reason);

    // Lines the VM printed since the last call.
    static std::vector<std::string> takeOutput();

    // The requests the reference host recorded since the last call, one per line.
    static std::string takeRequests();

    // Calls a static Java method as the host would: ()F, and (Z)V.
    static float callFloat(const char* classPath, const char* method);
    static void callWithBoolean(const char* classPath, const char* method, bool value);

    // True when a Java exception is pending on this thread.
    static bool exceptionPending();
};
