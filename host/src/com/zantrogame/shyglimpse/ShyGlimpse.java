package com.zantrogame.shyglimpse;

/**
 * The reference host activity: every static method the native core calls, with
 * the signature the core looks up. Each one only records the request (see
 * {@link HostRequests}); the two questions answer true. windowSizeX and
 * windowSizeY are natives of the core.
 */
public final class ShyGlimpse {
    static {
        System.loadLibrary("shyglimpse");
    }

    private static final DesktopActions desktop = DesktopActions.fromEnvironment(HostRequests.echoStream());

    private ShyGlimpse() {}

    public static native float windowSizeX();

    public static native float windowSizeY();

    /** Every request recorded so far, one per line, and clears the record. */
    public static String takeRequests() {
        return HostRequests.take();
    }

    public static void setWindowSize(float width, float height) {
        HostRequests.record("setWindowSize", width, height);
    }

    public static void onSceneEnter(int sceneCode) {
        HostRequests.record("onSceneEnter", sceneCode);
    }

    public static void rankingShowLeaderBoard(int board) {
        HostRequests.record("rankingShowLeaderBoard", board);
        desktop.showRanking();
    }

    public static void rankingReportScore(long value, int board) {
        HostRequests.record("rankingReportScore", value, board);
    }

    public static void launchWebView(String page) {
        HostRequests.record("launchWebView", page);
        desktop.openPage(page);
    }

    public static void addWebView(String page) {
        HostRequests.record("addWebView", page);
        desktop.openPage(page);
    }

    public static void closeWebView() {
        HostRequests.record("closeWebView");
    }

    public static void launchTwitter(int kind, long value, String text) {
        HostRequests.record("launchTwitter", kind, value, text);
        desktop.share(text);
    }

    public static void launchTwitterWithMessage(String text) {
        HostRequests.record("launchTwitterWithMessage", text);
        desktop.share(text);
    }

    public static void launchTwitterWithImage(String text, String imagePath) {
        HostRequests.record("launchTwitterWithImage", text, imagePath);
        desktop.share(text);
    }

    public static void showReviewPopup() {
        HostRequests.record("showReviewPopup");
    }

    public static void reportFlurryWithGameCount(int playCount) {
        HostRequests.record("reportFlurryWithGameCount", playCount);
    }

    public static void reportFlurryWithEvent(String eventKey) {
        HostRequests.record("reportFlurryWithEvent", eventKey);
    }

    public static void showWallAd() {
        HostRequests.record("showWallAd");
    }

    public static void showOptionalAd(int playCount) {
        HostRequests.record("showOptionalAd", playCount);
    }

    public static void showOptionalAdRank() {
        HostRequests.record("showOptionalAdRank");
    }

    public static void showExitAd() {
        HostRequests.record("showExitAd");
    }

    public static void showIndicator() {
        HostRequests.record("showIndicator");
    }

    public static void hideIndicator() {
        HostRequests.record("hideIndicator");
    }

    public static void showHintAlert(String text, int value) {
        HostRequests.record("showHintAlert", text, value);
    }

    public static void showPopAdInterstitialWithTag(String tag) {
        HostRequests.record("showPopAdInterstitialWithTag", tag);
    }

    public static boolean showPopAdReviewRequestWithTag(String tag) {
        HostRequests.record("showPopAdReviewRequestWithTag", tag);
        return true;
    }

    public static void oauthLaunchTwitterWithMessage(String text) {
        HostRequests.record("oauthLaunchTwitterWithMessage", text);
        desktop.share(text);
    }

    public static void oauthLaunchTwitterWithImage(String text, String imagePath) {
        HostRequests.record("oauthLaunchTwitterWithImage", text, imagePath);
        desktop.share(text);
    }

    public static boolean getIsConnected() {
        HostRequests.record("getIsConnected");
        return true;
    }
}
