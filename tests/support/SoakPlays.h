#pragma once
// Many plays in a row on a launched headless game, as a long session would
// have them: each stage in turn, with its own seed, ending found, timed out, or
// timed out after a pause, and each carried on to its result screen. For the
// soak test (a short run under the sanitizers) and the soak benchmark (a long
// run that prints the memory it holds).

#include "ClearLayer.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SeededRandom.h"
#include "Utils/VisibleRect.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace soak {

enum class Ending { Found, TimeUp, PausedThenTimeUp };

inline Ending endingOf(int play)
{
    return static_cast<Ending>(play % 3);
}

// The resident set of this process, in kilobytes.
inline long residentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A play of `stage` from its build, past its loading screen, its clock started.
inline GameScene* startPlay(engine::HeadlessRunner& runner, int stage)
{
    using namespace engine;
    auto* game = GameScene::sceneWithGameMode(GameMode::Normal, stage);
    Director::getInstance()->replaceScene(game);
    runner.step();
    game->removeChildByTag(GameScene::kTagLoadLayer);
    // The first lift starts the play, as on the tap-to-start screen.
    runner.tap(Vec2(160, 200));
    runner.step();
    return game;
}

// Plays one stage from its build to its result screen; false when the play did
// not end as asked or no result screen came.
inline bool playOnce(engine::HeadlessRunner& runner, int play)
{
    using namespace engine;
    const int stage = play % 10 + 1;
    SeededRandom::install(static_cast<std::uint32_t>(play) * 2654435761u);
    GameScene* game = startPlay(runner, stage);
    if (!game->getIsGameStart())
        return false;
    GameLayer* field = game->getGameLayer();
    const Ending ending = endingOf(play);

    if (ending == Ending::Found) {
        // Straight to the target, as far as the camera may go, then a tap on its middle.
        const Rect hit = field->getTargetRectMust();
        const Vec2 middle(hit.getMidX(), hit.getMidY());
        field->getChildByTag(GameLayer::kTagCameraAnchor)->setPosition(field->clampToCamera(middle));
        runner.step();
        runner.tap(field->convertToWorldSpace(middle));
        if (!field->getIsCorrect())
            return false;
    } else {
        if (ending == Ending::PausedThenTimeUp) {
            game->pauseGame(false);
            runner.step(30);
            game->restartTouched();
        }
        game->setTimer(0.5f);
    }
    for (int ticks = 0; ticks < 900; ++ticks) {
        runner.step();
        Scene* running = Director::getInstance()->getRunningScene();
        auto* result = running ? dynamic_cast<ClearLayer*>(running->getChildByTag(ClearLayer::kTagLayer)) : nullptr;
        if (result && !Director::getInstance()->isInTransition())
            return result->getIsClear() == (ending == Ending::Found);
    }
    return false;
}

} // namespace soak
