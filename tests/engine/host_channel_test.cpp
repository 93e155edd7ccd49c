/*
 * Checks the channel through which the engine calls its host: arguments are turned into a JSON
 * array, and a call goes to the one installed handler, whose answer comes back. Installing a
 * handler returns the one it replaces, and the fixture relies on this to start each test with none
 * and to restore the earlier one. A call without a handler is logged and answers false.
 */
#include "engine/platform/HostChannel.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::HostArgument;
using engine::HostCall;

constexpr const char* kHost = "com/example/Host";

class HostChannel : public ::testing::Test {
protected:
    void SetUp() override { m_replaced = engine::setHostHandler({}); }
    void TearDown() override { engine::setHostHandler(std::move(m_replaced)); }

private:
    engine::HostHandler m_replaced;
};

TEST_F(HostChannel, ArgumentsBecomeOneJsonArray)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Nine significant digits are enough to read a float back exactly, hence 0.100000001 for 0.1f.
    // JSON has no NaN or infinity, so those become null. 9007199254740993 is 2^53 + 1, which a
    // double can't hold, so it shows that 64-bit integers aren't written by way of one.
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
    std::vector<std::string> heard;
    // The handler answers with wantsAnswer, so the asking call below must return true and the
    // sending one false.
    const engine::HostHandler none = engine::setHostHandler([&heard](const HostCall& call) {
        heard.push_back(std::string(call.hostClass) + "." + call.method + " " + call.signature + " "
                        + engine::hostArgumentsToJson(call.arguments) + (call.wantsAnswer ? " ask" : " send"));
        return call.wantsAnswer;
    });
    // SetUp installed an empty handler, so that is what gets replaced.
    EXPECT_FALSE(none);
    EXPECT_TRUE(engine::hasHostHandler());
    EXPECT_TRUE(engine::callHost({kHost, "showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", arguments, true}));
    EXPECT_FALSE(engine::callHost({kHost, "closeWebView", "()V", {}, false}));
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "com/example/Host.showPopAdReviewRequestWithTag (Ljava/lang/String;)Z [\"tag\"] ask",
                         "com/example/Host.closeWebView ()V [] send"}));

    // The one it replaces comes back, as a test's recorder gives the channel back.
    const engine::HostHandler replaced = engine::setHostHandler({});
    EXPECT_FALSE(engine::hasHostHandler());
    engine::setHostHandler(replaced);
    engine::callHost({kHost, "showWallAd", "()V", {}, false});
    // The restored handler still appends to the same vector: two calls before, one after.
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(HostChannel, WithoutAHandlerACallIsOneErrorLineAndAnswersFalse)
{
    std::vector<std::string> log;
    const engine::LogSink previous = engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    const std::vector<HostArgument> arguments{3};
    const bool answer = engine::callHost({kHost, "getIsConnected", "()Z", {}, true});
    engine::callHost({kHost, "showOptionalAd", "(I)V", arguments, false});
    // The sink writes to a local vector, so the previous one returns before that vector goes out
    // of scope.
    engine::setLogSink(previous);
    EXPECT_FALSE(answer);
    // A call that wants an answer and one that doesn't are reported alike, one line each.
    EXPECT_EQ(log, (std::vector<std::string>{"error: host: no host: com/example/Host.getIsConnected ()Z not called",
                                             "error: host: no host: com/example/Host.showOptionalAd (I)V not called"}));
}

} // namespace
