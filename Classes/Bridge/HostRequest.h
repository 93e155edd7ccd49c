#pragma once
// One request to the host activity: a static method of the host class, named
// with its JNI signature, and its arguments in signature order.
//
// `send` calls a void method, `ask` a boolean one. Every request goes the one
// route of the engine's host channel (engine/platform/HostChannel.h) to whichever
// host handler is installed: JNI, the page's host, or a test's recorder. Whatever
// fails ends in one log line, and for `ask` the answer false.

#include "engine/platform/HostChannel.h"

#include <cstdint>
#include <vector>

class HostRequest {
public:
    HostRequest(const char* method, const char* signature);

    HostRequest& withFloat(float value);
    HostRequest& withInt(int value);
    HostRequest& withLong(std::int64_t value);
    // UTF-8; must stay valid until the request is sent.
    HostRequest& withString(const char* text);

    void send();
    bool ask();

private:
    bool call(bool wantsAnswer);

    const char* m_method;
    const char* m_signature;
    std::vector<engine::HostArgument> m_arguments;
};
