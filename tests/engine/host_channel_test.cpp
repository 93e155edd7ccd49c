/*
 * Covers the channel through which the engine calls its host: turning typed arguments into one
 * JSON array, and passing calls to a single installed handler. The handler is global state. It
 * receives the method, signature, arguments and a flag for whether an answer is wanted, and its
 * result becomes the caller's. Without a handler a call just returns false.
 */
#include "engine/platform/HostChannel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::HostArgument;
using engine::HostCall;

class HostChannel : public ::testing::Test {
protected:
    // An empty handler uninstalls the current one, so none survives with references to a finished
    // test's locals.
    void TearDown() override { engine::setHostHandler({}); }
};

TEST_F(HostChannel, ArgumentsBecomeOneJsonArray)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // JSON has no NaN or infinity, so they become null, as a null string does. The float 0.1f
    // needs nine significant digits to survive a round trip. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so a detour through double would show. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int.
    const struct {
        std::vector<HostArgument> arguments;
        const char* json;
    } cases[] = {
        {{}, "[]"},
        {{320.0f, 568.0f}, "[320,568]"},
        {{0.1f, -2.5f}, "[0.100000001,-2.5]"},
        {{nan, infinity, -infinity}, "[null,null,null]"},
        {{-2147483647 - 1, 7}, "[-2147483648,7]"},
        {{std::int64_t{9007199254740993}, std::int64_t{-1}}, "[9007199254740993,-1]"},
        {{"plain", static_cast<const char*>(nullptr)}, "[\"plain\",null]"},
        {{"say \"hi\" \\ now\n\t\x01", "見つけて"}, "[\"say \\\"hi\\\" \\\\ now\\n\\t\\u0001\",\"見つけて\"]"},
        {{3, std::int64_t{1500}, "stage 1", 0.5f}, "[3,1500,\"stage 1\",0.5]"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(engine::hostArgumentsToJson(item.arguments), item.json) << item.json;
}

TEST_F(HostChannel, TheInstalledHandlerTakesEachCallAndAnswers)
{
    const std::vector<HostArgument> arguments{"tag"};
    EXPECT_FALSE(engine::hasHostHandler());
    EXPECT_FALSE(engine::callHost({"getIsConnected", "()Z", arguments, true}));

    std::vector<std::string> heard;
    engine::setHostHandler([&heard](const HostCall& call) {
        heard.push_back(std::string(call.method) + " " + call.signature + " " + engine::hostArgumentsToJson(call.arguments)
                        + (call.wantsAnswer ? " ask" : " send"));
        return call.wantsAnswer;
    });
    EXPECT_TRUE(engine::hasHostHandler());
    EXPECT_TRUE(engine::callHost({"showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", arguments, true}));
    EXPECT_FALSE(engine::callHost({"closeWebView", "()V", {}, false}));
    EXPECT_EQ(heard, (std::vector<std::string>{"showPopAdReviewRequestWithTag (Ljava/lang/String;)Z [\"tag\"] ask",
                                               "closeWebView ()V [] send"}));

    // The handler holds a reference to heard, so removing it here also proves that the last call
    // no longer reaches it: heard stays at two entries.
    engine::setHostHandler({});
    EXPECT_FALSE(engine::hasHostHandler());
    EXPECT_FALSE(engine::callHost({"getIsConnected", "()Z", arguments, true}));
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
