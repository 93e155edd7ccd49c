// Sprite throughput ("bunnymark"): N moving 8 x 8 pixel sprites of one atlas, each
// a node of the scene graph, drawn every frame in an off-screen 640 x 480 window.
// Small sprites keep the software rasteriser's pixel fill out of the way, so the
// engine's own cost per sprite (update, scene walk, quads, upload) is what shows.
// Two arrangements: all children of one batch node, or all children of the scene.
// Like testsprite2's, the sprites move in whole pixels and sample the nearest texel.
//
// Runs off screen unless SDL_VIDEODRIVER says otherwise; fix LP_NUM_THREADS for
// repeatable numbers. bench/compare_testsprite2 runs it beside SDL's testsprite2.

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

std::atomic<std::uint64_t> g_allocations{0};

} // namespace

// Counts every allocation made through operator new, to show that a steady frame makes none.
// GCC sees malloc behind operator new and free behind operator delete as a mismatch; they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace {

using namespace engine;

struct Bunny {
    Sprite* sprite;
    Vec2 position; // design units, before the snap to whole pixels
    Vec2 velocity; // design units per second
};

void Bunnymark(benchmark::State& state, bool batched)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto runner = DesktopRunner::create("bunnymark", Size(640, 480), error);
    if (!runner) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    runner->getWindow().setVsync(false);
    runner->setPlayerInputEnabled(false);
    Director* director = Director::getInstance();
    View* view = View::create("bunnymark");
    view->setDesignResolutionSize(320, 240, ResolutionPolicy::FIXED_WIDTH);
    director->setOpenGLView(view);
    director->setContentScaleFactor(2);
    FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_DRAW_BENCH_DIR);
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("bunnies.plist");
    TextureCache::getInstance().addImage("bunnies.png")->setAliasTexParameters();

    const auto count = static_cast<std::size_t>(state.range(0));
    Scene* scene = Scene::create();
    Node* parent = scene;
    if (batched) {
        parent = SpriteBatchNode::create("bunnies.png", count);
        scene->addChild(parent);
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 316), y(0, 236), speed(-60, 60);
    std::vector<Bunny> bunnies;
    bunnies.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrameName("bunny" + std::to_string(i % 4) + ".png");
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(std::round(x(random)), std::round(y(random)));
        parent->addChild(sprite);
        bunnies.push_back({sprite, sprite->getPosition(), Vec2(speed(random), speed(random))});
    }
    director->getScheduler()->scheduleUpdate(scene, 0, [&bunnies](float dt) {
        for (Bunny& bunny : bunnies) {
            Vec2 p = bunny.position + bunny.velocity * dt;
            if (p.x < 0 || p.x > 316) {
                bunny.velocity.x = -bunny.velocity.x;
                p.x = std::clamp(p.x, 0.0f, 316.0f);
            }
            if (p.y < 0 || p.y > 236) {
                bunny.velocity.y = -bunny.velocity.y;
                p.y = std::clamp(p.y, 0.0f, 236.0f);
            }
            bunny.position = p;
            bunny.sprite->setPosition(std::round(p.x * 2) / 2, std::round(p.y * 2) / 2);
        }
    });
    director->runWithScene(scene);
    AutoreleasePool::getInstance().drain();
    // Textures uploaded, buffers grown, llvmpipe's shader variants compiled.
    const auto warmUpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < warmUpEnd)
        runner->step(1);

    const std::uint64_t allocationsBefore = g_allocations.load();
    const RenderStats before = runner->getRenderer().getStats();
    for (auto _ : state)
        runner->step(1);
    const RenderStats after = runner->getRenderer().getStats();
    const double frames = static_cast<double>(after.frames - before.frames);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(g_allocations.load() - allocationsBefore) / frames;
    runner.reset();
}

void BunnymarkBatched(benchmark::State& state)
{
    Bunnymark(state, true);
}

void BunnymarkInScene(benchmark::State& state)
{
    Bunnymark(state, false);
}

} // namespace

BENCHMARK(BunnymarkBatched)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BunnymarkInScene)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
