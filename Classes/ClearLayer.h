#pragma once
// The result screen after every play, found or timed out: a result panel for
// the stage, a new-record badge with particles when the play's score is a new
// best, and buttons back to the title, to retry or go on to the next stage, to
// the stage select screen and to share on Twitter. It counts the plays and asks
// the host for the interstitial ad, the review prompt after a new record, and
// reports its buttons to analytics. Portrait only; the back key does nothing here.

#include "Utils/ScreenSheet.h"
#include "GameMode.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Ref;
class Scene;
} // namespace engine

class ClearLayer : public engine::Node {
public:
    // Children, by tag (the tag is also the z-order).
    enum Tag {
        kTagBackground = 1,
        kTagPanel = 3,
        kTagNewRecord = 12,
        kTagTimeUp = 13,
        kTagMenu = 14,
        kTagParticle = 16,
    };
    // The layer's tag (and z-order) in the scene of sceneWithResult.
    static constexpr int kTagLayer = 1;

    // A new scene holding the layer.
    static engine::Scene* sceneWithResult(GameMode mode, long long score, bool isClear);
    static ClearLayer* createWithResult(GameMode mode, long long score, bool isClear);
    bool initWithResult(GameMode mode, long long score, bool isClear);
    ~ClearLayer() override;

    virtual GameMode getGameMode() const { return gameMode; }
    virtual long long getScorePoint() const { return scorePoint; }
    virtual void setScorePoint(long long value) { scorePoint = value; }
    virtual bool getIsClear() const { return isClear; }
    virtual void setIsClear(bool value) { isClear = value; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void initPortraitLayout();
    // Counts this play and asks the host for an interstitial ad with the count.
    void showInterstitialAd();
    // The argument (the scheduler's elapsed time) is not used.
    void callReviewPopup(float elapsed);
    void particleEnding();
    // What the share button sends, UTF-8.
    std::string getShareText() const;

    void titleTouched(engine::Ref* sender);
    void retryTouched(engine::Ref* sender);
    void nextTouched(engine::Ref* sender);
    void selectTouched(engine::Ref* sender);
    void twitterTouched(engine::Ref* sender);

private:
    ClearLayer();

    // Loaded with the screen, unloaded when the last screen of its kind goes.
    ScreenSheet sheet;
    // Each button that leaves the screen is pressed once: a second press in the
    // same frame would build a second scene (and, for next, skip a stage).
    static void disableSender(engine::Ref* sender);

    GameMode gameMode = GameMode::Normal;
    long long scorePoint = 0;
    bool isClear = false;
    engine::Size winSize;
    engine::Point center;
    float buttonScale = 1.0f;
};
