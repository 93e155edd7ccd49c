#pragma once
// The scene of one play of one stage: the play field with its input layer, the
// HUD across the top (frame, time meter, stage plate and number, pause button),
// the tap-to-start screen, the countdown of the last five seconds, the loading
// layer at the start and the pause menu while paused. It keeps the play's state
// (mode, stage, score, time left, four flags), saves the results at the end and
// hands over to the result screen.

#include "GameMode.h"
#include "PauseDelegate.h"

#include "engine/scene/Scene.h"

#include <cstdint>

class GameLayer;
class InputLayer;
class MeterSprite;
class PauseLayer;

namespace engine {
class Menu;
}

class GameScene : public engine::Scene, public PauseDelegate {
public:
    // Children, by tag (the tag is also the z-order).
    enum Tag {
        kTagGameLayer = 1,
        kTagFrame = 4,
        kTagMeter = 7,
        kTagPlate = 10,
        kTagStageLabel = 11,
        kTagCountDown = 12,
        kTagHintButton = 13, // in the HUD menu
        kTagResetButton = 14, // in the HUD menu
        kTagHudMenu = 15,
        kTagDimmer = 16,
        kTagTapToStart = 200,
        kTagHelpImage = 302,
        kTagPauseMenu = 303,
        kTagLoadLayer = 304,
    };
    // The countdown sprite's effect action.
    static constexpr int kCountDownActionTag = 1;

    static GameScene* sceneWithGameMode(GameMode mode, int stage);
    static GameScene* createWithGameMode(GameMode mode, int stage);
    bool initWithGameMode(GameMode mode, int stage);
    ~GameScene() override;

    virtual GameMode getGameMode() const { return gameMode; }
    virtual int getStageNo() const { return stageNo; }

    // What the pause menu and the loading layer report.
    void restartTouched() override;
    void titleTouched() override;
    void moreAppsTouched() override;
    void playTouched() override;

    virtual std::int64_t getScore() const { return score; }
    virtual void setScore(std::int64_t value) { score = value; }
    // Seconds of play time left; setting it leaves the time meter as it is.
    virtual float getTimer() const { return timer; }
    virtual void setTimer(float value) { timer = value; }
    virtual bool getIsGameStart() const { return isGameStart; }
    virtual void setIsGameStart(bool value) { isGameStart = value; }
    virtual bool getIsGameOver() const { return isGameOver; }
    virtual void setIsGameOver(bool value) { isGameOver = value; }
    virtual bool getIsGameClear() const { return isGameClear; }
    virtual void setIsGameClear(bool value) { isGameClear = value; }
    virtual bool getIsCountDown() const { return isCountDown; }
    virtual void setIsCountDown(bool value) { isCountDown = value; }

    void onEnter() override;
    void onExit() override;
    void update(float deltaSeconds) override;

    // Children; null when there is none.
    GameLayer* getGameLayer() const;
    InputLayer* getInputLayer() const;
    MeterSprite* getMeterSprite() const;
    // The HUD menu.
    engine::Menu* getPauseMenu() const;
    PauseLayer* getLoadLayer() const;

    // Slides the HUD up out of the window in 0.5 s.
    void hideInfoBar();
    void hintTouched(engine::Ref* sender);
    void resetTouched(engine::Ref* sender);
    void pauseTouched(engine::Ref* sender);

    // The course of the play.
    void gameTapStart();
    void gameStart();
    // Adds to the time left (negative to take) and moves the time meter; nothing before the start.
    void addTimer(float seconds);
    // The time meter's percentage for the time left: ((timer / play time) x 218 + 13) / 244 x 100.
    float getPersent() const;
    void createCountDown();
    void removeCountDown();
    // The first end wins; the result screen follows 2 s (found) or 3 s (time up) later.
    void gameEnd(bool clear);
    void gameClear();
    // Opens the pause menu (never a second one) and pauses the engine.
    void pauseGame(bool isLoading);
    void clockUpdate(float deltaSeconds);

    // The best-score table of a mode, rank 1 (best) to 3; 0 / nothing for other modes.
    static std::int64_t getBestPoint(GameMode mode, int rank);
    static void setBestPoint(GameMode mode, int rank, std::int64_t value);

private:
    GameScene() = default;
    void buildHud();
    void setHudEnabled(bool enabled);
    void setTouchEnabled(bool enabled);
    void insertBestScore();

    GameMode gameMode = GameMode::Normal;
    int stageNo = 0;
    std::int64_t score = 0;
    float timer = 0;
    bool isGameStart = false;
    bool isGameOver = false;
    bool isGameClear = false;
    bool isCountDown = false;
};
