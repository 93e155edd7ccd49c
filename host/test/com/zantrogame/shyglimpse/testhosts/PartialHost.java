package com.zantrogame.shyglimpse.testhosts;

import com.zantrogame.shyglimpse.HostRequests;

/** An older host: no showOptionalAdRank, getIsConnected or showPopAdReviewRequestWithTag. */
public final class PartialHost {
    private PartialHost() {}

    public static void showOptionalAd(int playCount) {
        HostRequests.record("showOptionalAd", playCount);
    }

    public static void reportFlurryWithEvent(String eventKey) {
        HostRequests.record("reportFlurryWithEvent", eventKey);
    }

    public static void onSceneEnter(int sceneCode) {
        HostRequests.record("onSceneEnter", sceneCode);
    }
}
