/*
 * Serves the class paths built into the program, with one process-wide override that applies to
 * the request class alone.
 */
#include "Bridge/BridgeSettings.h"

#include <string>

namespace {

std::string& overriddenHostClassPath()
{
    static std::string classPath;
    return classPath;
}

} // namespace

const char* BridgeSettings::hostClassPath()
{
    const std::string& overridden = overriddenHostClassPath();
    // An overriding pointer refers into the stored string, so it holds only until the next
    // setHostClassPath. An empty override means the default.
    return overridden.empty() ? defaultHostClassPath() : overridden.c_str();
}

void BridgeSettings::setHostClassPath(const char* classPath) { overriddenHostClassPath() = classPath ? classPath : ""; }

const char* BridgeSettings::defaultHostClassPath() { return SHYGLIMPSE_HOST_CLASS; }

const char* BridgeSettings::hintClassPath() { return SHYGLIMPSE_HINT_CLASS; }

const char* BridgeSettings::tweetClassPath() { return SHYGLIMPSE_TWEET_CLASS; }
