#pragma once
// Where the bridge finds the host: JNI class paths ("com/example/Name") of the
// host activity and of its two reward classes, fixed when the game is built.
// The exported entry points are named after them (see EntryPoints.h).
//
// Tests may point the requests at another host class; nothing else changes it.

class BridgeSettings {
public:
    // The class that receives every request: the built-in one unless overridden.
    static const char* hostClassPath();
    // Overrides the request class for tests; nullptr restores the built-in one.
    static void setHostClassPath(const char* classPath);

    static const char* defaultHostClassPath();
    static const char* hintClassPath();
    static const char* tweetClassPath();
};
