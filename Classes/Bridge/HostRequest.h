#pragma once
// One request to the host activity: a static method of the host class, named
// with its JNI signature, and its arguments in signature order.
//
// `send` calls a void method, `ask` a boolean one. Lookup, host strings and the
// class reference live only for the call; whatever fails (no VM, no class, no
// method, a Java exception in the host) ends in one log line, no pending Java
// exception, and for `ask` the answer false.

#include <cstdint>
#include <variant>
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
    using Argument = std::variant<float, int, std::int64_t, const char*>;

    bool call(bool wantsAnswer);

    const char* m_method;
    const char* m_signature;
    std::vector<Argument> m_arguments;
};
