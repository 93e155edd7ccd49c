#pragma once
// The game launched headless on a 640 x 960 frame (a 320 x 480 window), with the
// shared sheets loaded and a store of its own, and an empty scene running on top.

#include "AppDelegate.h"
#include "ResourceCatalogue.h"

#include "support/StoreFixture.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <memory>

class GameFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        runner = std::make_unique<engine::HeadlessRunner>(engine::Size(640, 960));
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(runner->launch(*app));
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        runner->step();
        // Leaving the title unloads its sheet; the launch had left every shared sheet loaded.
        for (const char* sheet : kLaunchSpriteSheets)
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);
    }
    void TearDown() override
    {
        runner.reset();
        app.reset();
        StoreFixture::TearDown();
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<AppDelegate> app;
    engine::Scene* scene = nullptr;
};
