// The game's heaviest frame beside the plain cost of filling the window: a play of
// stage 10 (the most mobs) in a 640 x 1136 off-screen window, panned back and forth
// a few design units a frame, and one opaque layer over the same window. The fill is
// the unit: the stage's frame over it reads the same on a faster or busier machine.
// Off screen unless SDL_VIDEODRIVER says otherwise; fix LP_NUM_THREADS for repeatable
// numbers. bench/compare runs both.

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "QuietSeededGame.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene.h"
#include "engine/sprites/TextureCache.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int kStage = 10;
const Size kFrame(640, 1136);

std::unique_ptr<DesktopRunner> openWindow(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto runner = DesktopRunner::create("stage frame", kFrame, error);
    if (!runner) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return nullptr;
    }
    runner->getWindow().setVsync(false);
    runner->setPlayerInputEnabled(false);
    return runner;
}

// Milliseconds a frame over the benchmark's loop, each iteration one drawn frame.
void countFrames(benchmark::State& state, DesktopRunner& runner, const std::function<void(std::size_t)>& beforeFrame)
{
    const std::uint64_t framesBefore = runner.getRenderer().getStats().frames;
    std::size_t frame = 0;
    for (auto _ : state) {
        beforeFrame(frame++);
        runner.step(1);
    }
    const double frames = static_cast<double>(runner.getRenderer().getStats().frames - framesBefore);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["quads_per_frame"] = static_cast<double>(runner.getRenderer().getStats().lastFrameQuads);
}

void PannedStageFrame(benchmark::State& state)
{
    std::unique_ptr<DesktopRunner> runner = openWindow(state);
    if (!runner)
        return;
    const QuietSeededGame quiet("shyglimpse_stage_frame_bench");
    // The build's cooked atlases, as the program reads them; the PNGs where it cooks none.
    std::error_code noCooked;
    if (std::filesystem::is_directory(SHYGLIMPSE_COOKED_DIR, noCooked))
        TextureCache::getInstance().setCookedRoot(SHYGLIMPSE_COOKED_DIR);
    {
        AppDelegate application;
        runner->launch(application);
        runner->step();
        GameScene* scene = GameScene::sceneWithGameMode(GameMode::Normal, kStage);
        Director::getInstance()->replaceScene(scene);
        runner->step();
        scene->removeChildByTag(GameScene::kTagLoadLayer);
        scene->gameStart();
        scene->setTimer(1e9f);
        // Every atlas uploaded, the mobs on their idle loops.
        runner->step(240);
        GameLayer* field = scene->getGameLayer();
        // Across the field and back: 90 frames each way, 4 units a frame.
        countFrames(state, *runner, [field](std::size_t frame) {
            field->changeTouchMoved(Vec2((frame / 90) % 2 ? -4.0f : 4.0f, (frame / 90) % 2 ? -2.0f : 2.0f));
        });
        runner.reset();
    }
}
BENCHMARK(PannedStageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void FullWindowFill(benchmark::State& state)
{
    std::unique_ptr<DesktopRunner> runner = openWindow(state);
    if (!runner)
        return;
    Director* director = Director::getInstance();
    View* view = View::create("fill");
    view->setDesignResolutionSize(kFrame.width, kFrame.height, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 80, 120, 255), kFrame.width, kFrame.height));
    director->runWithScene(scene);
    AutoreleasePool::getInstance().drain();
    runner->step(30);
    countFrames(state, *runner, [](std::size_t) {});
    runner.reset();
}
BENCHMARK(FullWindowFill)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace
