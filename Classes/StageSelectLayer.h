#pragma once
// The screen on which the player picks a stage: ten stage buttons in two rows of
// five, a lock over every stage not yet unlocked, a row of small figures along
// the bottom edge, one for each cleared stage, a title and a button back to the
// title screen. An unlocked stage starts in the normal play mode.
//
// The unlocked stage and the clear marks are read once, when the screen is
// built; a visit shows them as they were then.

#include "Utils/ScreenSheet.h"
#include "GameMode.h"

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

class StageSelectLayer : public engine::Scene {
public:
    // Children of the screen, by tag (the tag is also the z-order).
    enum Tag {
        kTagBackground = 1,
        kTagFigure = 2, // all ten figures
        kTagTitle = 15,
        kTagBackButton = 15,       // in the menu
        kTagFirstStageButton = 16, // in the menu; stage n has kTagFirstStageButton + n - 1
        kTagFirstLock = 420,       // a child of its stage button; stage n's has kTagFirstLock + n - 1
        kTagMenu = 523,
    };
    static constexpr int kStageCount = 10;

    static StageSelectLayer* create();
    // The same as create().
    static StageSelectLayer* scene();

    ~StageSelectLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool init() override;

    void titleTouched(engine::Ref* sender);
    // The sender's tag names the stage; any other sender starts stage 1.
    void startTouched(engine::Ref* sender);
    // Replaces the running scene with a play of the stage, through a fade of 0.8 s.
    void gameStart(GameMode mode, int stage);
    void gameStart();

private:
    StageSelectLayer();

    // Loaded with the screen, unloaded when the last screen of its kind goes.
    ScreenSheet sheet;

    engine::Size winSize;
    engine::Point center;
    int currentPage = 1;
    int unlockedStage = 1;
    // The first press that leaves the screen wins: a second one in the same frame
    // would build a second scene.
    bool isLeaving = false;
};
