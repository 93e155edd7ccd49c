#pragma once
// Requests from the game to the Java host activity. Each function builds one
// call of a static method of the host activity class and hands it to the host
// channel (engine/platform/HostChannel.h): JNI on the phone and the desktop, the
// page's host in the browser, a recorder in tests. Made on the engine's thread,
// it returns when the host has served it.
//
// A request the host cannot serve (no host, no Java VM, no host class, no such
// method, or a Java exception thrown by the method) is a no-op with one log line;
// the caller goes on as if it had been served, and a question answers false.
// Strings are UTF-8 and reach the host unchanged, emoji included.

#include <cstdint>

extern "C" {

// The window size in design units, at launch.
void setWindowSize(float width, float height);
// The screen now shown, as a scene code (0 to 5).
void onSceneEnter(int sceneCode);
void rankingShowLeaderBoard(int board);
void rankingReportScore(std::int64_t value, int board);
void launchWebView(const char* page);
void addWebViewJNI(const char* page);
void closeWebViewJNI();
void launchTwitter(int kind, std::int64_t value, const char* text);
void launchTwitterWithMessage(const char* text);
void launchTwitterWithImage(const char* text, const char* imagePath);
void showReviewPopup();
void reportFlurryWithGameCount(int playCount);
void reportFlurryWithEvent(const char* eventKey);
void showWallAd();
// Asks for an interstitial ad; the host decides from the play count whether to show one.
void showInterstitialAdWithCount(int playCount);
void showInterstitialAdEveryTime();
void showExitAd();
void showIndicator();
void hideIndicator();
void showHintAlert(const char* text, int value);
void showPopAdInterstitialWithTag(const char* tag);
// False when the host lacks the method.
bool showPopAdReviewRequestWithTag(const char* tag);
void oauthLaunchTwitterWithMessage(const char* text);
void oauthLaunchTwitterWithImage(const char* text, const char* imagePath);
// False when the host lacks the method.
bool getIsConnected();
// Always true; the host is not asked.
bool getIsNeedToDisplay();

} // extern "C"
