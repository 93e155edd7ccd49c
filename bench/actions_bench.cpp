// The action manager under the game's heaviest idle load: 5,000 sprites that each
// loop "show frame 1, wait 2 s, show frame 2, wait 2 s", where showing a frame is an
// animate of a one-frame animation of 1/60 s. Budget: under 1 ms per tick.
// The allocation counter shows that a tick allocates nothing on the heap.

#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

constexpr int kSprites = 5000;
constexpr float kTick = 1.0f / 60;
// A swap starts every 2 s + 1/60 s = 121 ticks: in ticks 1, 121, 242, 363...
constexpr unsigned kTicksBetweenSwaps = 121;

class FrameSwapLoops {
public:
    FrameSwapLoops()
    {
        m_runner.installView(320, 480);
        Director* director = Director::getInstance();
        director->runWithScene(Scene::create());
        Texture2D* texture = Texture2D::create("bench.png", 128, 64);
        SpriteFrame* first = SpriteFrame::createWithTexture(texture, Rect(0, 0, 64, 64));
        SpriteFrame* second = SpriteFrame::createWithTexture(texture, Rect(64, 0, 64, 64));
        auto swapTo = [](SpriteFrame* frame) {
            return Animate::create(Animation::createWithSpriteFrames({frame}, 1.0f / 60));
        };
        for (int i = 0; i < kSprites; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrame(first);
            director->getRunningScene()->addChild(sprite);
            m_sprite = sprite;
            sprite->runAction(RepeatForever::create(
                Sequence::create(swapTo(first), DelayTime::create(2), swapTo(second), DelayTime::create(2), nullptr)));
        }
        m_runner.step();
    }

    void tick() { Director::getInstance()->mainLoop(kTick); }
    SpriteFrame* shownFrame() const { return m_sprite->getSpriteFrame(); }

private:
    HeadlessRunner m_runner{Size(640, 960)};
    Sprite* m_sprite = nullptr;
};

// Ticks as they come: most of them are waits, one in 121 swaps every sprite's frame.
void BM_FrameSwapLoops5000Sprites(benchmark::State& state)
{
    FrameSwapLoops loops;
    std::size_t ticks = 0;
    const std::size_t allocationsBefore = allocation_counter::count;
    for (auto _ : state) {
        loops.tick();
        ++ticks;
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocation_counter::count - allocationsBefore) / ticks;
    state.SetItemsProcessed(static_cast<std::int64_t>(ticks) * kSprites);
}
BENCHMARK(BM_FrameSwapLoops5000Sprites)->Unit(benchmark::kMicrosecond);

// Only the ticks in which all 5,000 sprites swap their frame at once: the worst tick.
void BM_FrameSwapLoops5000SpritesSwapTick(benchmark::State& state)
{
    FrameSwapLoops loops;
    // The set-up ran tick 1; the next swap is in tick 121.
    for (unsigned i = 2; i < kTicksBetweenSwaps; ++i)
        loops.tick();
    std::size_t allocations = 0, ticks = 0;
    for (auto _ : state) {
        SpriteFrame* before = loops.shownFrame();
        const std::size_t allocationsBefore = allocation_counter::count;
        loops.tick();
        allocations += allocation_counter::count - allocationsBefore;
        ++ticks;
        state.PauseTiming();
        if (loops.shownFrame() == before) {
            state.SkipWithError("the measured tick swapped no frame");
            break;
        }
        for (unsigned i = 1; i < kTicksBetweenSwaps; ++i)
            loops.tick();
        state.ResumeTiming();
    }
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / ticks;
}
BENCHMARK(BM_FrameSwapLoops5000SpritesSwapTick)->Unit(benchmark::kMicrosecond);

} // namespace
