package com.zantrogame.shyglimpse;

/** The tweet reward: tells the core whether the player's tweet went out. */
public final class TwitterRewardHelper {
    static {
        System.loadLibrary("shyglimpse");
    }

    private TwitterRewardHelper() {}

    public static native void tweetCompleted(boolean achieved);
}
