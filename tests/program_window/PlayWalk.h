#pragma once
// The moments of a play that the window's picture tests look at, walked alike for
// each: `look` is handed every moment by name once the play stands there, and draws
// and checks it in its own way (no band of the clear colour; the same pixels with
// and without the fill cut).

#include "PlayerMoves.h"
#include "SceneCatalogue.h"
#include "SceneQuery.h"

#include "GameScene.h"
#include "PauseLayer.h"

#include "engine/menus/MenuItem.h"
#include "engine/platform/Runner.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace play_walk {

using Look = std::function<void(const std::string& moment)>;

inline GameScene* runningGame()
{
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

// From the loading layer of a play of `stage` to the running play: "loading",
// "loading, ready", "tap to start" and "play".
inline void startPlay(engine::Runner& runner, int stage, const Look& look)
{
    std::string error;
    ASSERT_TRUE(runNamedScene("game:" + std::to_string(stage), error)) << error;
    runner.step(2);
    ASSERT_NE(runningGame(), nullptr);
    look("loading");
    engine::MenuItem* start = nullptr;
    for (int tick = 0; tick < 600 && !(start && start->isEnabled()); ++tick) {
        runner.step(1);
        PauseLayer* loading = runningGame()->getLoadLayer();
        engine::Node* menu = loading ? loading->getChildByTag(PauseLayer::kTagStartMenu) : nullptr;
        start = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton)) : nullptr;
    }
    ASSERT_TRUE(start && start->isEnabled()) << "the loading layer never let the play start";
    look("loading, ready");
    runner.tap(windowCentre(*start));
    runner.step(30);
    look("tap to start");
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    runner.tap(engine::Vec2(window.width / 2, window.height / 2));
    runner.step(10);
    ASSERT_TRUE(runningGame()->getIsGameStart());
    look("play");
}

// The running play paused ("pause"), started again from the menu and its target
// found: the close-up and the clear effect until the scene moves on to the result
// ("found, N s after the tap" for N = 0, 1, 2).
inline void pauseRestartAndFind(engine::Runner& runner, const Look& look)
{
    runningGame()->pauseGame(false);
    runner.step(2);
    look("pause");
    auto* pause = dynamic_cast<PauseLayer*>(runningGame()->getChildByTag(GameScene::kTagPauseMenu));
    ASSERT_NE(pause, nullptr);
    pause->restartTouched(nullptr);
    runner.step(2);
    std::string error;
    ASSERT_TRUE(findTarget(runner, *runningGame(), error)) << error;
    for (int second = 0; second < 3; ++second) {
        runner.step(second == 0 ? 15 : 50);
        look("found, " + std::to_string(second) + " s after the tap");
    }
}

// The running play from 5.5 s left: "countdown", "time up" and "time up, the camera on the target".
inline void countdownAndTimeUp(engine::Runner& runner, const Look& look)
{
    runningGame()->setTimer(5.5f);
    runner.step(60);
    look("countdown");
    runner.step(300);
    ASSERT_TRUE(runningGame()->getIsGameOver() || runningGame()->getTimer() <= 0);
    look("time up");
    runner.step(60);
    look("time up, the camera on the target");
}

} // namespace play_walk
