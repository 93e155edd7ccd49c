#pragma once
// Fixture of the tests of the host's calls into the core, run both ways the host
// reaches it: through the JVM (by the exported JNI names, as on the device;
// skipped without a JVM) and, as where there is no JVM, directly.

#include "JvmTest.h"

#include "Bridge/HostCallbacks.h"

#include <string>

enum class Route { Java, Direct };

class HostRouteTest : public JvmTest, public ::testing::WithParamInterface<Route> {
protected:
    void SetUp() override
    {
        if (GetParam() == Route::Java)
            requireJava();
        if (!IsSkipped())
            startCapture();
    }

    float windowSize(const char* method)
    {
        if (GetParam() == Route::Java)
            return JavaTestVM::callFloat(BridgeSettings::defaultHostClassPath(), method);
        return std::string(method) == "windowSizeX" ? HostCallbacks::windowSizeX() : HostCallbacks::windowSizeY();
    }

    void hintNormCompleted(bool achieved)
    {
        if (GetParam() == Route::Java)
            JavaTestVM::callWithBoolean(BridgeSettings::hintClassPath(), "hintNormCompleted", achieved);
        else
            HostCallbacks::hintNormCompleted(achieved);
    }

    void tweetCompleted(bool achieved)
    {
        if (GetParam() == Route::Java)
            JavaTestVM::callWithBoolean(BridgeSettings::tweetClassPath(), "tweetCompleted", achieved);
        else
            HostCallbacks::tweetCompleted(achieved);
    }
};

inline std::string routeName(const ::testing::TestParamInfo<Route>& info)
{
    return info.param == Route::Java ? "ThroughJava" : "Direct";
}
