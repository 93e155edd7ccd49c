package com.zantrogame.shyglimpse;

/** The hint reward: tells the core whether the player met the hint's quota. */
public final class HintHelper {
    static {
        System.loadLibrary("shyglimpse");
    }

    private HintHelper() {}

    public static native void hintNormCompleted(boolean achieved);
}
