// A play of the densest stage (the most mobs): building the stage when the
// scene's entering transition ends, and one tick of the running play with every
// mob on its idle loop. Budgets on the development machine: the build under
// 5 ms, the tick under 0.1 ms. The allocation counter shows what a tick
// allocates: nothing, with the loops running (their frame swaps are made once and
// run again) or stopped.

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

#include "AllocationCounter.h"
#include "QuietSeededGame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

using namespace engine;

// The stage with the largest "Mob" of the shipped ten.
int densestStage()
{
    int densest = 1;
    int most = 0;
    for (int stage = 1; stage <= 10; ++stage) {
        const ValueMap file = FileUtils::getInstance().getValueMapFromFile(formatString("stage%d.plist", stage));
        const int mobs = file.at("Setting").asValueMap().at("Mob").asInt();
        if (mobs > most) {
            most = mobs;
            densest = stage;
        }
    }
    return densest;
}

// The game launched headless on a phone-sized frame, with saved progress of its
// own and a fixed sequence of draws.
class LaunchedGame {
public:
    LaunchedGame() : m_runner(Size(640, 1136))
    {
        m_runner.launch(m_app);
        m_runner.step();
        m_stage = densestStage();
    }

    HeadlessRunner& runner() { return m_runner; }
    int stage() const { return m_stage; }

private:
    QuietSeededGame m_quiet{"shyglimpse_play_bench"};
    HeadlessRunner m_runner;
    AppDelegate m_app;
    int m_stage = 1;
};

void BuildDensestStage(benchmark::State& state)
{
    LaunchedGame game;
    std::size_t mobs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal, game.stage());
        scene->retain();
        GameLayer* field = scene->getGameLayer();
        state.ResumeTiming();
        field->onEnterTransitionDidFinish();
        state.PauseTiming();
        benchmark::DoNotOptimize(scene->getLoadLayer()->getPercentage());
        mobs = field->getArrayMob().size();
        scene->release();
        AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["mobs"] = static_cast<double>(mobs);
}
BENCHMARK(BuildDensestStage)->Unit(benchmark::kMillisecond);

// With `idle` false every mob's loop is stopped: what the rest of a play tick costs.
void playTick(benchmark::State& state, bool idle)
{
    LaunchedGame game;
    GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal, game.stage());
    Director::getInstance()->replaceScene(scene);
    game.runner().step();
    scene->removeChildByTag(GameScene::kTagLoadLayer);
    scene->gameStart();
    // A long play, so that the clock never runs out while measured.
    scene->setTimer(1e9f);
    game.runner().step(240);
    if (!idle)
        for (Sprite* mob : scene->getGameLayer()->getArrayMob())
            mob->stopAllActions();

    std::size_t ticks = 0;
    const std::size_t allocationsBefore = allocation_counter::count;
    for (auto _ : state) {
        game.runner().step();
        ++ticks;
    }
    state.counters["allocations_per_tick"] =
        benchmark::Counter(static_cast<double>(allocation_counter::count - allocationsBefore) / static_cast<double>(ticks));
    state.counters["mobs"] = static_cast<double>(scene->getGameLayer()->getArrayMob().size());
}

void PlayTickOfDensestStage(benchmark::State& state)
{
    playTick(state, true);
}
BENCHMARK(PlayTickOfDensestStage)->Unit(benchmark::kMicrosecond);

void PlayTickOfDensestStageWithoutIdleLoops(benchmark::State& state)
{
    playTick(state, false);
}
BENCHMARK(PlayTickOfDensestStageWithoutIdleLoops)->Unit(benchmark::kMicrosecond);

} // namespace
