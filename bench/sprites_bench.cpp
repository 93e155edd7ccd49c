// Building sprites and adding them to a batch node, as a stage build does for its crowd.

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer.h"
#include "engine/actions.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <benchmark/benchmark.h>

namespace {

// A 320 x 480 window and the test sheet ("mob.png", "small.png" on "sheet.png").
void useTestSheet(engine::HeadlessRunner& runner)
{
    runner.installView(320, 480);
    engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_BENCH_DATA_DIR);
    engine::FileUtils::getInstance().setSearchPaths({"sprites"});
    // 640 x 960 pixels over 320 x 480 units make two pixels per unit.
    engine::Director::getInstance()->setContentScaleFactor(2);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
}

// Each iteration times a batch's whole life: creating it, filling it and letting it go.
void BuildBatchOf5000Sprites(benchmark::State& state)
{
    engine::HeadlessRunner runner(engine::Size(640, 960));
    useTestSheet(runner);
    for (auto _ : state) {
        // The capacity of 29 is far below the 5,000 children, so whatever growth the batch needs
        // is part of the measured time.
        engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("sheet.png", 29);
        for (int i = 0; i < 5000; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(i % 2 ? "mob.png" : "small.png");
            sprite->setAnchorPoint(engine::Vec2(0.5f, 0));
            // Rows of 640 sprites, 40 units apart; the integer division picks the row. Sprite 1300
            // lands in column 20 of row 2, at (20, 80).
            sprite->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640) * 40);
            batch->addChild(sprite, 2, 2);
        }
        benchmark::DoNotOptimize(batch);
        // The batch never joins a scene, so draining the pool lets go of it and its sprites before
        // the next iteration builds another 5,000.
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BuildBatchOf5000Sprites)->Unit(benchmark::kMillisecond);

// Leaving a stage: a crowd whose members all run their idle loop is cleaned up at once.
void CleanUpBatchOf5000AnimatedSprites(benchmark::State& state)
{
    engine::HeadlessRunner runner(engine::Size(640, 960));
    useTestSheet(runner);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (auto _ : state) {
        // Building the crowd is left out of the time; only the removal and the drain below are
        // measured.
        state.PauseTiming();
        engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create("sheet.png", 5000);
        for (int i = 0; i < 5000; ++i) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("mob.png");
            // No tick runs between here and the removal, so every sprite still has its action when
            // the clean-up comes.
            sprite->runAction(engine::RepeatForever::create(engine::DelayTime::create(2)));
            batch->addChild(sprite, 2, 2);
        }
        scene->addChild(batch);
        state.ResumeTiming();
        // Passing true asks for the clean-up of the children's actions along with the detaching.
        batch->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(CleanUpBatchOf5000AnimatedSprites)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The engine's part of drawing a frame: walking 100,000 sprites and filling their quads.
void DrawListOf100000Sprites(benchmark::State& state)
{
    engine::HeadlessRunner runner(engine::Size(640, 960));
    useTestSheet(runner);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    // Argument 1 puts the sprites under one batch node, 0 directly under the scene.
    const bool batched = state.range(0) != 0;
    engine::Node* parent = scene;
    if (batched) {
        parent = engine::SpriteBatchNode::create("sheet.png", 100000);
        scene->addChild(parent);
    }
    for (int i = 0; i < 100000; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(i % 2 ? "mob.png" : "small.png");
        // Both coordinates wrap within the 320 x 480 design area: sprite 500 sits at (180, 20).
        sprite->setPosition(static_cast<float>(i % 320), static_cast<float>(i % 480));
        parent->addChild(sprite);
    }
    // One list serves all iterations; clearing it first keeps the quads of one walk from piling
    // onto those of the last.
    engine::DrawList list;
    for (auto _ : state) {
        list.clear();
        engine::drawScene(*scene, list);
        benchmark::DoNotOptimize(list.getQuads());
    }
}
BENCHMARK(DrawListOf100000Sprites)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
