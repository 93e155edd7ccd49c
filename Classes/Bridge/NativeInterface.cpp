/*
 * Turns each game-side function into one HostRequest naming a static Java method and its JNI
 * signature. The with... calls must follow the signature's order and types, since nothing here
 * compares the two. Functions returning void end in send, and questions put to the host end in
 * ask. The C++ name and the Java name sometimes differ, so a rename on one side must not be copied
 * blindly to the other.
 */
#include "Bridge/NativeInterface.h"

#include "Bridge/HostCallbacks.h"
#include "Bridge/HostRequest.h"

extern "C" {

void setWindowSize(float width, float height)
{
    // Stored first: the host may ask for the size as soon as it receives the request, and from
    // another thread it is answered from these values.
    HostCallbacks::setLaunchWindowSize(width, height);
    HostRequest("setWindowSize", "(FF)V").withFloat(width).withFloat(height).send();
}

void onSceneEnter(int sceneCode) { HostRequest("onSceneEnter", "(I)V").withInt(sceneCode).send(); }

void rankingShowLeaderBoard(int board) { HostRequest("rankingShowLeaderBoard", "(I)V").withInt(board).send(); }

void rankingReportScore(std::int64_t value, int board)
{
    HostRequest("rankingReportScore", "(JI)V").withLong(value).withInt(board).send();
}

void launchWebView(const char* page) { HostRequest("launchWebView", "(Ljava/lang/String;)V").withString(page).send(); }

// The host method is called addWebView, without the suffix used here.
void addWebViewJNI(const char* page) { HostRequest("addWebView", "(Ljava/lang/String;)V").withString(page).send(); }

void closeWebViewJNI() { HostRequest("closeWebView", "()V").send(); }

void launchTwitter(int kind, std::int64_t value, const char* text)
{
    // The signature reads I, J, String: kind, value, text, in that order.
    HostRequest("launchTwitter", "(IJLjava/lang/String;)V").withInt(kind).withLong(value).withString(text).send();
}

void launchTwitterWithMessage(const char* text)
{
    HostRequest("launchTwitterWithMessage", "(Ljava/lang/String;)V").withString(text).send();
}

void launchTwitterWithImage(const char* text, const char* imagePath)
{
    HostRequest("launchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V")
        .withString(text)
        .withString(imagePath)
        .send();
}

void showReviewPopup() { HostRequest("showReviewPopup", "()V").send(); }

void reportFlurryWithGameCount(int playCount)
{
    HostRequest("reportFlurryWithGameCount", "(I)V").withInt(playCount).send();
}

void reportFlurryWithEvent(const char* eventKey)
{
    HostRequest("reportFlurryWithEvent", "(Ljava/lang/String;)V").withString(eventKey).send();
}

void showWallAd() { HostRequest("showWallAd", "()V").send(); }

// Reaches the host as showOptionalAd with the count; the variant without a count below is
// showOptionalAdRank.
void showInterstitialAdWithCount(int playCount) { HostRequest("showOptionalAd", "(I)V").withInt(playCount).send(); }

void showInterstitialAdEveryTime() { HostRequest("showOptionalAdRank", "()V").send(); }

void showExitAd() { HostRequest("showExitAd", "()V").send(); }

void showIndicator() { HostRequest("showIndicator", "()V").send(); }

void hideIndicator() { HostRequest("hideIndicator", "()V").send(); }

void showHintAlert(const char* text, int value)
{
    HostRequest("showHintAlert", "(Ljava/lang/String;I)V").withString(text).withInt(value).send();
}

void showPopAdInterstitialWithTag(const char* tag)
{
    HostRequest("showPopAdInterstitialWithTag", "(Ljava/lang/String;)V").withString(tag).send();
}

bool showPopAdReviewRequestWithTag(const char* tag)
{
    // Z is a boolean result, hence ask; a request that fails gives false, the same as a refusal by
    // the host.
    return HostRequest("showPopAdReviewRequestWithTag", "(Ljava/lang/String;)Z").withString(tag).ask();
}

void oauthLaunchTwitterWithMessage(const char* text)
{
    HostRequest("oauthLaunchTwitterWithMessage", "(Ljava/lang/String;)V").withString(text).send();
}

void oauthLaunchTwitterWithImage(const char* text, const char* imagePath)
{
    // Two String arguments look alike in the signature, so swapping text and image path would go
    // unnoticed.
    HostRequest("oauthLaunchTwitterWithImage", "(Ljava/lang/String;Ljava/lang/String;)V")
        .withString(text)
        .withString(imagePath)
        .send();
}

bool getIsConnected() { return HostRequest("getIsConnected", "()Z").ask(); }

bool getIsNeedToDisplay() { return true; }

} // extern "C"
