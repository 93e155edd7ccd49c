#pragma once
// The host handler of the phone and the desktop: each request of the host
// channel (HostChannel.h) becomes a call of a static method of the Java host
// class through JNI (JniHelper.h), on the calling thread's JNI environment.
//
// Whatever fails (no VM, no class, no method, a Java exception thrown by the
// host) ends in one log line and no pending Java exception, and a question then
// answers false. Strings reach Java as made from UTF-16, emoji included; the
// local references made for a call are released when it returns.

#include "engine/platform/HostChannel.h"

namespace engine {

class JniHost {
public:
    // Makes JNI the host channel's handler; whoever hands the engine a Java VM calls it.
    // Built without JNI it installs nothing, and requests stay without a host.
    static void install();

    // One request through JNI: the host's answer for a question, false on failure.
    static bool call(const HostCall& call);
};

} // namespace engine
