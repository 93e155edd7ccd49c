// The frame of a panned play of stage 10 at 640 x 1136 pixels, drawn through GL off
// screen, with the fill cut (engine/renderer/DrawList.h) and with every quad blended as
// walked (the full fill). The two alternate in blocks of frames within one run, so that
// both see the same machine load; the counters are the medians of the blocks' means,
// in ms a frame, with the pixels each shades and blends.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/fill_bench

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "QuietSeededGame.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/renderer/DrawList.h"
#include "engine/scene/Director.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace engine;

constexpr int kFramesPerBlock = 40;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PannedStage10Frame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    std::unique_ptr<DesktopRunner> runner = DesktopRunner::create("fill bench", Size(640, 1136), error);
    if (!runner) {
        state.SkipWithError(("no GL context off screen: " + error).c_str());
        return;
    }
    const QuietSeededGame quiet("shyglimpse_fill_bench");
    AppDelegate app;
    runner->launch(app);
    runner->step();
    GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal, 10);
    Director::getInstance()->replaceScene(scene);
    runner->step(60);
    scene->removeChildByTag(GameScene::kTagLoadLayer);
    scene->gameStart();
    scene->setTimer(1e9f);
    runner->step(60);

    const bool fullFillBefore = DrawList::isFullFill();
    const DrawList& list = Director::getInstance()->getDrawList();
    std::vector<double> blockMs[2];
    FillFigures fill[2];
    // A finger sweeps the picture to and fro, one move a frame, as a player's drag does.
    Vec2 finger(160, 284);
    float direction = 1;
    int frame = 0;
    runner->touchDown(0, finger);
    for (auto _ : state) {
        state.PauseTiming();
        const int mode = (frame / kFramesPerBlock) % 2;
        DrawList::setFullFill(mode == 1);
        if (frame % 90 == 0)
            direction = -direction;
        finger = finger + Vec2(6 * direction, 4 * direction);
        runner->touchMove(0, finger);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        runner->step();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The first frames of a block still wait for the other mode's last frame.
        const int inBlock = frame % kFramesPerBlock;
        if (inBlock == 2)
            blockMs[mode].push_back(0);
        if (inBlock >= 2) {
            blockMs[mode].back() += ms / (kFramesPerBlock - 2);
            fill[mode] = list.getFill();
        }
        ++frame;
        state.ResumeTiming();
    }
    runner->touchUp(0, finger);
    DrawList::setFullFill(fullFillBefore);
    runner.reset();

    // Only whole blocks count.
    for (std::vector<double>& blocks : blockMs)
        if (!blocks.empty() && frame % kFramesPerBlock != 0 && (frame / kFramesPerBlock) % 2 == (&blocks - blockMs))
            blocks.pop_back();
    const double cut = median(blockMs[0]), full = median(blockMs[1]);
    state.counters["cut_ms"] = cut;
    state.counters["full_ms"] = full;
    state.counters["ratio"] = full > 0 ? cut / full : 0;
    state.counters["blocks"] = static_cast<double>(std::min(blockMs[0].size(), blockMs[1].size()));
    state.counters["cut_px_shaded"] = fill[0].shaded;
    state.counters["cut_px_blended"] = fill[0].blended;
    state.counters["full_px_blended"] = fill[1].blended;
}
BENCHMARK(PannedStage10Frame)->Unit(benchmark::kMillisecond)->Iterations(2400);

} // namespace
