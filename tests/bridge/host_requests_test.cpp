/*
 * Checks the requests the core sends to the host: they arrive with their arguments intact, and the
 * caller goes on when the class, the method or the VM is missing or when Java throws. One table
 * pairs each request with the text the reference host records, and serves both the working case
 * and the missing class. Tests pick a host through BridgeSettings, then compare what Java recorded
 * and what was logged. The fixture puts the host class back; the last test works without the
 * fixture and restores the VM pointer and log sink itself.
 */
#include "JvmTest.h"

#include "Bridge/NativeInterface.h"
#include "engine/platform/JniHelper.h"

#include <functional>

namespace {

// The partial host lacks showOptionalAdRank, getIsConnected and showPopAdReviewRequestWithTag but
// records other requests; the throwing host has its methods throw.
constexpr const char* kPartialHost = "com/zantrogame/shyglimpse/testhosts/PartialHost";
constexpr const char* kThrowingHost = "com/zantrogame/shyglimpse/testhosts/ThrowingHost";

// hostMethod is the Java name, which can differ from the C++ function: showOptionalAd is sent by
// showInterstitialAdWithCount. send is a function so that a test can issue the request when its
// host is set.
struct Request {
    const char* hostMethod;
    std::function<void()> send;
    const char* recorded; // what the reference host records
};

// Every request the bridge offers, with arguments that show each type passing.
const std::vector<Request>& allRequests()
{
    // The values would show a wrong conversion. 9000000000 does not fit in 32 bits and would
    // arrive as 410065408 if cut; 2147483647 is the largest jint; 568.5 is exact as a float. 🎉 and
    // 𠮷 need two UTF-16 units each, and the empty string must not turn into null.
    static const std::vector<Request> requests = {
        {"setWindowSize", [] { setWindowSize(320.0f, 568.5f); }, "setWindowSize(320.0, 568.5)"},
        {"onSceneEnter", [] { onSceneEnter(4); }, "onSceneEnter(4)"},
        {"rankingShowLeaderBoard", [] { rankingShowLeaderBoard(1); }, "rankingShowLeaderBoard(1)"},
        {"rankingReportScore", [] { rankingReportScore(9000000000LL, 1); }, "rankingReportScore(9000000000, 1)"},
        {"launchWebView", [] { launchWebView("applist"); }, "launchWebView(\"applist\")"},
        {"addWebView", [] { addWebViewJNI("ページ"); }, "addWebView(\"ページ\")"},
        {"closeWebView", [] { closeWebViewJNI(); }, "closeWebView()"},
        {"launchTwitter", [] { launchTwitter(-2, -9000000000LL, "見つけた"); },
         "launchTwitter(-2, -9000000000, \"見つけた\")"},
        {"launchTwitterWithMessage", [] { launchTwitterWithMessage("シャイグリンプス 🎉"); },
         "launchTwitterWithMessage(\"シャイグリンプス 🎉\")"},
        {"launchTwitterWithImage", [] { launchTwitterWithImage("ステージ3クリア！", "images/share_image.png"); },
         "launchTwitterWithImage(\"ステージ3クリア！\", \"images/share_image.png\")"},
        {"showReviewPopup", [] { showReviewPopup(); }, "showReviewPopup()"},
        {"reportFlurryWithGameCount", [] { reportFlurryWithGameCount(12); }, "reportFlurryWithGameCount(12)"},
        {"reportFlurryWithEvent", [] { reportFlurryWithEvent("E_Retry"); }, "reportFlurryWithEvent(\"E_Retry\")"},
        {"showWallAd", [] { showWallAd(); }, "showWallAd()"},
        {"showOptionalAd", [] { showInterstitialAdWithCount(3); }, "showOptionalAd(3)"},
        {"showOptionalAdRank", [] { showInterstitialAdEveryTime(); }, "showOptionalAdRank()"},
        {"showExitAd", [] { showExitAd(); }, "showExitAd()"},
        {"showIndicator", [] { showIndicator(); }, "showIndicator()"},
        {"hideIndicator", [] { hideIndicator(); }, "hideIndicator()"},
        {"showHintAlert", [] { showHintAlert("ヒント", 2147483647); }, "showHintAlert(\"ヒント\", 2147483647)"},
        {"showPopAdInterstitialWithTag", [] { showPopAdInterstitialWithTag("result"); },
         "showPopAdInterstitialWithTag(\"result\")"},
        {"showPopAdReviewRequestWithTag", [] { showPopAdReviewRequestWithTag("review"); },
         "showPopAdReviewRequestWithTag(\"review\")"},
        {"oauthLaunchTwitterWithMessage", [] { oauthLaunchTwitterWithMessage(""); },
         "oauthLaunchTwitterWithMessage(\"\")"},
        {"oauthLaunchTwitterWithImage", [] { oauthLaunchTwitterWithImage("𠮷野家", "/tmp/result.png"); },
         "oauthLaunchTwitterWithImage(\"𠮷野家\", \"/tmp/result.png\")"},
        {"getIsConnected", [] { getIsConnected(); }, "getIsConnected()"},
    };
    return requests;
}

// Both parts must occur, in either order. The default for b is found in any line, so it adds no
// condition.
bool mentions(const std::string& line, const char* a, const char* b = "")
{
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
}

using HostRequests = JvmTest;

TEST_F(HostRequests, EveryRequestReachesTheHostWithItsArguments)
{
    for (const Request& request : allRequests()) {
        SCOPED_TRACE(request.hostMethod);
        request.send();
        // takeRequests empties the record, so each comparison sees one request alone and would
        // also show it being sent twice.
        EXPECT_EQ(JavaTestVM::takeRequests(), std::string(request.recorded) + "\n");
    }
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(HostRequests, QuestionsReturnTheHostsAnswer)
{
    EXPECT_TRUE(getIsConnected());
    EXPECT_TRUE(showPopAdReviewRequestWithTag("tag"));
    // This answer is true, yet the record below has no entry for it, so the host is not asked.
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(JavaTestVM::takeRequests(), "getIsConnected()\nshowPopAdReviewRequestWithTag(\"tag\")\n");
}

TEST_F(HostRequests, MalformedAndNullStringsReachTheHostSafely)
{
    // 0xff cannot occur in UTF-8 and becomes U+FFFD, the bytes ef bf bd. e3 81 is the start of a
    // three-byte character, and the cut sequence becomes one U+FFFD. The literal is split because
    // \xffb would be read as a single escape.
    launchWebView("a\xff" "b\xe3\x81");
    // A null pointer arrives as a Java null, recorded without quotes, and the argument after it is
    // unaffected.
    launchTwitterWithImage(nullptr, "images/share_image.png");
    EXPECT_EQ(JavaTestVM::takeRequests(), "launchWebView(\"a\xef\xbf\xbd" "b\xef\xbf\xbd\")\n"
                                          "launchTwitterWithImage(null, \"images/share_image.png\")\n");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(HostRequests, MissingMethodIsANoOpAndTheCallerGoesOn)
{
    BridgeSettings::setHostClassPath(kPartialHost);
    // Only this request has no method in the partial host. The two after it must still arrive,
    // which shows that the failed lookup left no exception behind.
    showInterstitialAdEveryTime();
    reportFlurryWithEvent("E_Title");
    onSceneEnter(1);
    EXPECT_EQ(JavaTestVM::takeRequests(), "reportFlurryWithEvent(\"E_Title\")\nonSceneEnter(1)\n");
    const auto log = takeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(mentions(log[0], kPartialHost, ".showOptionalAdRank ()V"));
}

TEST_F(HostRequests, QuestionsAnswerFalseWhenTheMethodIsMissing)
{
    BridgeSettings::setHostClassPath(kPartialHost);
    EXPECT_FALSE(getIsConnected());
    EXPECT_FALSE(showPopAdReviewRequestWithTag("tag"));
    EXPECT_TRUE(getIsNeedToDisplay());
    const auto log = takeLog();
    // Two lines for three questions: getIsNeedToDisplay logs nothing, as it does not depend on the
    // host.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(mentions(log[0], ".getIsConnected ()Z"));
    EXPECT_TRUE(mentions(log[1], ".showPopAdReviewRequestWithTag (Ljava/lang/String;)Z"));
}

TEST_F(HostRequests, MissingHostClassMakesEveryRequestANoOp)
{
    BridgeSettings::setHostClassPath("com/zantrogame/shyglimpse/NoSuchHost");
    for (const Request& request : allRequests()) {
        SCOPED_TRACE(request.hostMethod);
        request.send();
        // The exception is checked after each request, since one left pending would disturb the
        // JNI calls of the next.
        EXPECT_FALSE(JavaTestVM::exceptionPending());
        const auto log = takeLog();
        // Each request must log exactly one line, naming both the missing class and the method
        // that was wanted.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(mentions(log[0], "error: jni: class com/zantrogame/shyglimpse/NoSuchHost not found",
                             request.hostMethod));
    }
    EXPECT_FALSE(getIsConnected());
    EXPECT_FALSE(showPopAdReviewRequestWithTag("tag"));
    EXPECT_EQ(JavaTestVM::takeRequests(), "");
}

TEST_F(HostRequests, HostExceptionIsClearedLoggedAndTheCallReturns)
{
    BridgeSettings::setHostClassPath(kThrowingHost);
    showInterstitialAdWithCount(3);
    // Checked between the requests, because the next one may make its JNI calls only with no
    // exception pending.
    EXPECT_FALSE(JavaTestVM::exceptionPending());
    launchWebView("ヘルプ");
    EXPECT_FALSE(getIsConnected());
    const auto log = takeLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(mentions(log[0], "error: bridge: ", ".showOptionalAd (I)V threw java.lang.IllegalStateException: no ad for play 3"));
    // The page name goes to Java, comes back in the exception's message and must reach the log
    // unchanged.
    EXPECT_TRUE(mentions(log[1], ".launchWebView (Ljava/lang/String;)V threw java.lang.IllegalArgumentException: no page ヘルプ"));
    EXPECT_TRUE(mentions(log[2], ".getIsConnected ()Z threw java.lang.IllegalStateException: network unknown"));
}

// As with --host none, or a build without a JDK: nothing reaches a host.
TEST(HostRequestsWithoutJava, AreLoggedNoOpsAndQuestionsAnswerFalse)
{
#if SHYGLIMPSE_HAVE_JNI
    // Only the pointer held by JniHelper is taken away; the VM itself, if there is one, goes on
    // running.
    JavaVM* vm = engine::JniHelper::getJavaVM();
    engine::JniHelper::setJavaVM(nullptr);
#endif
    std::vector<std::string> log;
    const engine::LogSink previous = engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    showInterstitialAdWithCount(3);
    // The answers are kept and checked only after the sink and the VM are back. A failed ASSERT
    // returns at once, and would otherwise leave later tests without a VM and with a sink that
    // refers to the dead local log.
    const bool connected = getIsConnected();
    const bool display = getIsNeedToDisplay();
    engine::setLogSink(previous);
#if SHYGLIMPSE_HAVE_JNI
    engine::JniHelper::setJavaVM(vm);
#endif
    EXPECT_FALSE(connected);
    EXPECT_TRUE(display);
    // Two lines for three calls, since getIsNeedToDisplay again answers true without turning to
    // the host.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(mentions(log[0], "com/zantrogame/shyglimpse/ShyGlimpse.showOptionalAd (I)V not called"));
    EXPECT_TRUE(mentions(log[1], "com/zantrogame/shyglimpse/ShyGlimpse.getIsConnected ()Z not called"));
}

} // namespace
