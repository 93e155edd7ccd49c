/*
 * Compares the methods of the compiled host classes with a fixed list of names and JNI
 * descriptors, without starting a VM in this process. javap runs as a child process, and its text
 * is parsed into a map from name to descriptor. The maps are compared whole, so a missing, an
 * additional or a changed method fails the test. Where the JDK tools are not defined, the test
 * skips.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Method name to JNI descriptor, as javap -s lists the public methods of a class.
std::map<std::string, std::string> javapDescriptors(const std::string& className)
{
    std::map<std::string, std::string> descriptors;
#if defined(SHYGLIMPSE_JAVAP) && defined(SHYGLIMPSE_HOST_JAR)
    // The single quotes keep a path with spaces in one piece. Error text is merged into the
    // output, where a line without a descriptor adds nothing to the map.
    const std::string command =
        std::string("'") + SHYGLIMPSE_JAVAP + "' -s -cp '" + SHYGLIMPSE_HOST_JAR + "' " + className + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return descriptors;
    std::string output;
    char buffer[4096];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    pclose(pipe);
    // Holds the name from a declaration until its descriptor line comes. "public static void
    // onSceneEnter(int);" sets onSceneEnter, and "descriptor: (I)V" then stores (I)V under it.
    std::string method;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t descriptor = line.find("descriptor: ");
        if (descriptor != std::string::npos) {
            // A field has a descriptor line too, but its declaration has no parenthesis, so the
            // name is empty and the line is passed over. The 12 below is the length of
            // "descriptor: " with its space.
            if (!method.empty())
                descriptors[method] = line.substr(descriptor + 12);
            method.clear();
            continue;
        }
        const std::size_t parenthesis = line.find('(');
        if (parenthesis == std::string::npos)
            continue;
        // The name lies between the last space before the parenthesis and the parenthesis itself.
        // A listed constructor would be stored under its full class name and so fail the
        // comparison. Overloads share one entry, where the last one stays.
        const std::size_t space = line.rfind(' ', parenthesis);
        const std::size_t nameStart = space == std::string::npos ? 0 : space + 1;
        method = line.substr(nameStart, parenthesis - nameStart);
    }
#else
    (void)className;
#endif
    return descriptors;
}

TEST(HostSignatures, ReferenceHostDeclaresEveryMethodWithItsSignature)
{
#if !defined(SHYGLIMPSE_JAVAP) || !defined(SHYGLIMPSE_HOST_JAR)
    GTEST_SKIP() << "no JDK: the reference host is not built (scripts/setup installs openjdk-17-jdk-headless)";
#endif
    const std::map<std::string, std::string> expected = {
        {"setWindowSize", "(FF)V"},
        {"onSceneEnter", "(I)V"},
        {"rankingShowLeaderBoard", "(I)V"},
        {"rankingReportScore", "(JI)V"},
        {"launchWebView", "(Ljava/lang/String;)V"},
        {"addWebView", "(Ljava/lang/String;)V"},
        {"closeWebView", "()V"},
        {"launchTwitter", "(IJLjava/lang/String;)V"},
        {"launchTwitterWithMessage", "(Ljava/lang/String;)V"},
        {"launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"showReviewPopup", "()V"},
        {"reportFlurryWithGameCount", "(I)V"},
        {"reportFlurryWithEvent", "(Ljava/lang/String;)V"},
        {"showWallAd", "()V"},
        {"showOptionalAd", "(I)V"},
        {"showOptionalAdRank", "()V"},
        {"showExitAd", "()V"},
        {"showIndicator", "()V"},
        {"hideIndicator", "()V"},
        {"showHintAlert", "(Ljava/lang/String;I)V"},
        {"showPopAdInterstitialWithTag", "(Ljava/lang/String;)V"},
        {"showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z"},
        {"oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V"},
        {"oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V"},
        {"getIsConnected", "()Z"},
        {"windowSizeX", "()F"},
        {"windowSizeY", "()F"},
        {"takeRequests", "()Ljava/lang/String;"},
    };
    EXPECT_EQ(javapDescriptors("com.zantrogame.shyglimpse.ShyGlimpse"), expected);
    const std::map<std::string, std::string> hint = {{"hintNormCompleted", "(Z)V"}};
    EXPECT_EQ(javapDescriptors("com.zantrogame.shyglimpse.HintHelper"), hint);
    const std::map<std::string, std::string> tweet = {{"tweetCompleted", "(Z)V"}};
    EXPECT_EQ(javapDescriptors("com.zantrogame.shyglimpse.TwitterRewardHelper"), tweet);
}

} // namespace
