/*
 * Sends bridge functions from C++ and checks that each one reaches the host as the right method
 * call. One table pairs a send lambda with the two forms it should take: the arguments a C++
 * handler sees and the text a Java host records. The channel, Java and missing-class tests walk
 * that table, while the others switch the host class path to hosts that lack methods or throw, or
 * take the host away. Reading back requests, calls or log lines also empties them, so each check
 * covers just what was sent since the previous one.
 */
#include "JvmTest.h"

#include "Bridge/NativeInterface.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniHost.h"
#include "support/RecordingHostHandler.h"

#include <functional>

namespace {

constexpr const char* kPartialHost = "com/zantrogame/shyglimpse/testhosts/PartialHost";
constexpr const char* kThrowingHost = "com/zantrogame/shyglimpse/testhosts/ThrowingHost";

struct Request {
    // The name on the Java side, which can differ from the C++ function: addWebViewJNI sends
    // addWebView and showInterstitialAdWithCount sends showOptionalAd.
    const char* hostMethod;
    // A JNI descriptor, arguments in brackets and then the return type. A closing Z marks a
    // question with a boolean answer, which the channel test reads from the last character.
    const char* signature;
    std::function<void()> send;
    // Compared as typed values in signature order, so an argument for a J must be written as
    // std::int64_t and not as a plain int.
    std::vector<HostValue> arguments;
    const char* recorded; // what the reference host records
};

// Every request the bridge offers, with arguments that show each type passing.
const std::vector<Request>& allRequests()
{
    // The values are picked to show damage on the way. 9000000000 does not fit 32 bits, so a long
    // cut to an int would change; 568.5 is exact in a float; 2147483647 is the largest Java int; 🎉
    // and 𠮷 need a surrogate pair in Java's UTF-16, which a two-byte-only conversion would break.
    static const std::vector<Request> requests = {
        {"setWindowSize", "(FF)V", [] { setWindowSize(320.0f, 568.5f); }, {320.0f, 568.5f},
         "setWindowSize(320.0, 568.5)"},
        {"onSceneEnter", "(I)V", [] { onSceneEnter(4); }, {4}, "onSceneEnter(4)"},
        {"rankingShowLeaderBoard", "(I)V", [] { rankingShowLeaderBoard(1); }, {1}, "rankingShowLeaderBoard(1)"},
        {"rankingReportScore", "(JI)V", [] { rankingReportScore(9000000000LL, 1); }, {std::int64_t{9000000000LL}, 1},
         "rankingReportScore(9000000000, 1)"},
        {"launchWebView", "(Ljava/lang/String;)V", [] { launchWebView("applist"); }, {"applist"},
         "launchWebView(\"applist\")"},
        {"addWebView", "(Ljava/lang/String;)V", [] { addWebViewJNI("ページ"); }, {"ページ"}, "addWebView(\"ページ\")"},
        {"closeWebView", "()V", [] { closeWebViewJNI(); }, {}, "closeWebView()"},
        {"launchTwitter", "(IJLjava/lang/String;)V", [] { launchTwitter(-2, -9000000000LL, "見つけた"); },
         {-2, std::int64_t{-9000000000LL}, "見つけた"}, "launchTwitter(-2, -9000000000, \"見つけた\")"},
        {"launchTwitterWithMessage", "(Ljava/lang/String;)V", [] { launchTwitterWithMessage("シャイグリンプス 🎉"); },
         {"シャイグリンプス 🎉"}, "launchTwitterWithMessage(\"シャイグリンプス 🎉\")"},
        {"launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { launchTwitterWithImage("ステージ3クリア！", "images/share_image.png"); },
         {"ステージ3クリア！", "images/share_image.png"},
         "launchTwitterWithImage(\"ステージ3クリア！\", \"images/share_image.png\")"},
        {"showReviewPopup", "()V", [] { showReviewPopup(); }, {}, "showReviewPopup()"},
        {"reportFlurryWithGameCount", "(I)V", [] { reportFlurryWithGameCount(12); }, {12},
         "reportFlurryWithGameCount(12)"},
        {"reportFlurryWithEvent", "(Ljava/lang/String;)V", [] { reportFlurryWithEvent("E_Retry"); }, {"E_Retry"},
         "reportFlurryWithEvent(\"E_Retry\")"},
        {"showWallAd", "()V", [] { showWallAd(); }, {}, "showWallAd()"},
        {"showOptionalAd", "(I)V", [] { showInterstitialAdWithCount(3); }, {3}, "showOptionalAd(3)"},
        {"showOptionalAdRank", "()V", [] { showInterstitialAdEveryTime(); }, {}, "showOptionalAdRank()"},
        {"showExitAd", "()V", [] { showExitAd(); }, {}, "showExitAd()"},
        {"showIndicator", "()V", [] { showIndicator(); }, {}, "showIndicator()"},
        {"hideIndicator", "()V", [] { hideIndicator(); }, {}, "hideIndicator()"},
        {"showHintAlert", "(Ljava/lang/String;I)V", [] { showHintAlert("ヒント", 2147483647); }, {"ヒント", 2147483647},
         "showHintAlert(\"ヒント\", 2147483647)"},
        {"showPopAdInterstitialWithTag", "(Ljava/lang/String;)V", [] { showPopAdInterstitialWithTag("result"); },
         {"result"}, "showPopAdInterstitialWithTag(\"result\")"},
        {"showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z", [] { showPopAdReviewRequestWithTag("review"); },
         {"review"}, "showPopAdReviewRequestWithTag(\"review\")"},
        {"oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V", [] { oauthLaunchTwitterWithMessage(""); }, {""},
         "oauthLaunchTwitterWithMessage(\"\")"},
        {"oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { oauthLaunchTwitterWithImage("𠮷野家", "/tmp/result.png"); }, {"𠮷野家", "/tmp/result.png"},
         "oauthLaunchTwitterWithImage(\"𠮷野家\", \"/tmp/result.png\")"},
        {"getIsConnected", "()Z", [] { getIsConnected(); }, {}, "getIsConnected()"},
    };
    return requests;
}

// Each part is looked for on its own over the whole line, so neither their order nor the wording
// between them is checked.
bool mentions(const std::string& line, const char* a, const char* b = "")
{
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
}

// The route every request takes, whatever the host: the channel's handler sees
// the host class, the method, its signature and the arguments in signature order.
TEST(HostRequestsThroughTheChannel, EveryRequestCarriesItsClassSignatureAndArguments)
{
    RecordingHostHandler host;
    for (const Request& request : allRequests()) {
        SCOPED_TRACE(request.hostMethod);
        request.send();
        // Taking the calls empties the recorder, so the count of one below also proves that no
        // request sends a second call.
        const std::vector<RecordedHostCall> calls = host.takeCalls();
        // Fatal, because calls[0] is read next and an empty vector has no such element.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].hostClass, BridgeSettings::defaultHostClassPath());
        EXPECT_EQ(calls[0].signature, request.signature);
        // The extra brackets keep the commas of the braced value from being read as further macro
        // arguments.
        EXPECT_EQ(calls[0].request, (HostRequestSeen{request.hostMethod, request.arguments}));
        EXPECT_EQ(calls[0].wantsAnswer, std::string(request.signature).back() == 'Z');
    }
}

TEST(HostRequestsThroughTheChannel, QuestionsAnswerWhatTheHandlerAnswers)
{
    RecordingHostHandler host;
    for (bool answer : {true, false}) {
        host.answer = answer;
        EXPECT_EQ(getIsConnected(), answer);
        EXPECT_EQ(showPopAdReviewRequestWithTag("tag"), answer);
        // True whichever answer the handler gives, and missing from the list of methods below:
        // this question is settled without asking the host.
        EXPECT_TRUE(getIsNeedToDisplay());
    }
    // Two host questions in each of two passes give four entries, in the order they were asked.
    EXPECT_EQ(host.takeMethods(), (std::vector<std::string>{"getIsConnected", "showPopAdReviewRequestWithTag",
                                                            "getIsConnected", "showPopAdReviewRequestWithTag"}));
    BridgeSettings::setHostClassPath("com/example/OtherHost");
    onSceneEnter(1);
    // The path setting is shared by the whole process, so it is reset before the check, whose
    // at(0) throws when nothing was recorded.
    BridgeSettings::setHostClassPath(nullptr);
    EXPECT_EQ(host.takeCalls().at(0).hostClass, "com/example/OtherHost");
}

using HostRequests = JvmTest;

TEST_F(HostRequests, EveryRequestReachesTheHostWithItsArguments)
{
    for (const Request& request : allRequests()) {
        SCOPED_TRACE(request.hostMethod);
        request.send();
        // The Java host ends every record with a newline. Comparing the whole text makes an extra
        // request fail as surely as a missing one.
        EXPECT_EQ(JavaTestVM::takeRequests(), std::string(request.recorded) + "\n");
    }
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(HostRequests, QuestionsReturnTheHostsAnswer)
{
    EXPECT_TRUE(getIsConnected());
    EXPECT_TRUE(showPopAdReviewRequestWithTag("tag"));
    EXPECT_TRUE(getIsNeedToDisplay());
    EXPECT_EQ(JavaTestVM::takeRequests(), "getIsConnected()\nshowPopAdReviewRequestWithTag(\"tag\")\n");
}

TEST_F(HostRequests, MalformedAndNullStringsReachTheHostSafely)
{
    // The byte ff can never occur in UTF-8, and e3 81 opens a three-byte character whose last byte
    // is missing. Each becomes one U+FFFD (ef bf bd), with the good letters kept. The literal is
    // split after ff because the following b would otherwise be read as a further hex digit.
    launchWebView("a\xff" "b\xe3\x81");
    // A null pointer must arrive as a Java null, recorded without quotes, and must not stop the
    // second argument from passing.
    launchTwitterWithImage(nullptr, "images/share_image.png");
    EXPECT_EQ(JavaTestVM::takeRequests(), "launchWebView(\"a\xef\xbf\xbd" "b\xef\xbf\xbd\")\n"
                                          "launchTwitterWithImage(null, \"images/share_image.png\")\n");
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(HostRequests, MissingMethodIsANoOpAndTheCallerGoesOn)
{
    BridgeSettings::setHostClassPath(kPartialHost);
    // A failed method lookup leaves a NoSuchMethodError pending in JNI. The two requests after it
    // get through only if that error was cleared first.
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
    // Three questions but two lines: the last one above is answered true without a lookup, so it
    // has nothing to log.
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
        // A pending Java exception would spoil the next JNI call, so it is checked after each
        // request and not once at the end.
        EXPECT_FALSE(JavaTestVM::exceptionPending());
        const auto log = takeLog();
        // One line per request, on every pass: the missing class is reported each time and not
        // just the first time.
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
    EXPECT_FALSE(JavaTestVM::exceptionPending());
    launchWebView("ヘルプ");
    EXPECT_FALSE(getIsConnected());
    const auto log = takeLog();
    // All three calls throw, so three lines prove that an exception in one call does not keep the
    // next from reaching the host.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(mentions(log[0], "error: bridge: ", ".showOptionalAd (I)V threw java.lang.IllegalStateException: no ad for play 3"));
    EXPECT_TRUE(mentions(log[1], ".launchWebView (Ljava/lang/String;)V threw java.lang.IllegalArgumentException: no page ヘルプ"));
    EXPECT_TRUE(mentions(log[2], ".getIsConnected ()Z threw java.lang.IllegalStateException: network unknown"));
}

// As with --host none (no handler), or a JNI host without a Java VM: nothing reaches a host.
TEST(HostRequestsWithoutJava, AreLoggedNoOpsAndQuestionsAnswerFalse)
{
    const engine::HostHandler jni = [](const engine::HostCall& call) { return engine::JniHost::call(call); };
    for (const engine::HostHandler& handler : {engine::HostHandler(), jni}) {
        SCOPED_TRACE(handler ? "JNI without a VM" : "no host");
        // The handler, the Java VM pointer and the log sink belong to the whole process. Each is
        // saved here and restored before the first check, since a failing ASSERT returns at once
        // and would leave later tests without them.
        engine::HostHandler replaced = engine::setHostHandler(handler);
#if SHYGLIMPSE_HAVE_JNI
        JavaVM* vm = engine::JniHelper::getJavaVM();
        engine::JniHelper::setJavaVM(nullptr);
#endif
        std::vector<std::string> log;
        // The sink holds a reference to this pass's log vector, so it must be replaced before the
        // vector goes out of scope.
        const engine::LogSink previous = engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
        showInterstitialAdWithCount(3);
        const bool connected = getIsConnected();
        const bool display = getIsNeedToDisplay();
        engine::setLogSink(previous);
#if SHYGLIMPSE_HAVE_JNI
        engine::JniHelper::setJavaVM(vm);
#endif
        engine::setHostHandler(std::move(replaced));
        EXPECT_FALSE(connected);
        EXPECT_TRUE(display);
        // Three calls, two lines: getIsNeedToDisplay answers true without a host and logs nothing.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_TRUE(mentions(log[0], "com/zantrogame/shyglimpse/ShyGlimpse.showOptionalAd (I)V not called"));
        EXPECT_TRUE(mentions(log[1], "com/zantrogame/shyglimpse/ShyGlimpse.getIsConnected ()Z not called"));
    }
}

} // namespace
