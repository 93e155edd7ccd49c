package com.zantrogame.shyglimpse.testhosts;

/** A host whose methods fail with a Java exception. */
public final class ThrowingHost {
    private ThrowingHost() {}

    public static void showOptionalAd(int playCount) {
        throw new IllegalStateException("no ad for play " + playCount);
    }

    public static void launchWebView(String page) {
        throw new IllegalArgumentException("no page " + page);
    }

    public static boolean getIsConnected() {
        throw new IllegalStateException("network unknown");
    }
}
