// Sprite throughput ("bunnymark"): N moving 8 x 8 pixel sprites of one atlas, each
// a node of the scene graph, drawn every frame in an off-screen 640 x 480 window.
// Small sprites keep the software rasteriser's pixel fill out of the way, so the
// engine's own cost per sprite (update, scene walk, quads, upload) is what shows.
// Two arrangements: all children of one batch node, or all children of the scene.
// Like testsprite2's, the sprites move in whole pixels and sample the nearest texel.
//
// Runs off screen unless SDL_VIDEODRIVER says otherwise; fix LP_NUM_THREADS for
// repeatable numbers. bench/compare runs it beside the bare GL program (bare_gl_sprites.cpp)
// and SDL's testsprite2.

#include "BunnyField.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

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
    FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_DRAW_BENCH_DIR);
    const std::unique_ptr<BunnyField> field = BunnyField::start(static_cast<std::size_t>(state.range(0)), batched);
    // Textures uploaded, buffers grown, llvmpipe's shader variants compiled.
    const auto warmUpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < warmUpEnd)
        runner->step(1);

    const std::uint64_t allocationsBefore = g_allocations.load();
    const RenderStats before = runner->getRenderer().getStats();
    for (auto _ : state)
        runner->step(1);
    // Read before the counters below, whose names the benchmark library allocates.
    const std::uint64_t allocations = g_allocations.load() - allocationsBefore;
    const RenderStats after = runner->getRenderer().getStats();
    const double frames = static_cast<double>(after.frames - before.frames);
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draws_per_frame"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
    state.counters["vertex_bytes_per_frame"] = static_cast<double>(after.vertexBytes - before.vertexBytes) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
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

BENCHMARK(BunnymarkBatched)
    ->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BunnymarkInScene)
    ->Arg(10000)->Arg(20000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
