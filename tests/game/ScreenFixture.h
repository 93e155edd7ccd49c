#pragma once
// The game launched headless on a frame of the test's choosing (640 x 960
// pixels, a 320 x 480 window, unless it launches another), with a store of its
// own, a recording audio backend, no sound manager yet and an empty scene
// running. A recording host keeps every host request with its arguments.

#include "AppDelegate.h"
#include "support/StoreFixture.h"
#include "support/RecordingAudioBackend.h"
#include "support/RecordingHostHandler.h"

#include "Utils/GameViewHelper.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The original size of a loaded frame, in design units.
inline engine::Size frameSize(const char* name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    return frame ? frame->getOriginalSize() : engine::Size();
}

inline std::string frameOf(const engine::Node* node)
{
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
}

// The middle of the node's box, in window coordinates: where a finger hits it.
inline engine::Vec2 worldCentreOf(const engine::Node* node)
{
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

inline engine::Size window()
{
    return engine::Director::getInstance()->getWinSize();
}

class ScreenFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        previousSink = engine::setLogSink([this](const std::string& line) {
            if (line.rfind("error:", 0) == 0)
                errors.push_back(line);
        });
        launch(engine::Size(640, 960));
    }
    void TearDown() override
    {
        shutDown();
        engine::setLogSink(previousSink);
        StoreFixture::TearDown();
    }

    // A new launch on a frame of `pixels`; the saved progress stays.
    void launch(const engine::Size& pixels)
    {
        shutDown();
        runner = std::make_unique<engine::HeadlessRunner>(pixels);
        audioCalls = RecordingAudioBackend::install();
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(runner->launch(*app));
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        runner->step();
        host.takeCalls();
        errors.clear();
        audioCalls->clear();
    }

    // Ends the running screen. A screen unloads its sheet when it goes, so a
    // test that shows one screen after another of the same kind ends the first
    // before building the next, as the game's fades do.
    void leaveScreen()
    {
        scene = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene);
        runner->step();
    }

    // The audio calls since the last time they were taken, without the ids of the effects.
    std::vector<std::string> takeAudioCalls()
    {
        std::vector<std::string> calls = std::exchange(*audioCalls, {});
        for (std::string& call : calls)
            call = call.substr(0, call.find(" id="));
        return calls;
    }
    HostRequests takeHostCalls() { return host.takeRequests(); }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<AppDelegate> app;
    engine::Scene* scene = nullptr;
    RecordingHostHandler host;
    std::vector<std::string> errors;
    std::shared_ptr<RecordingAudioBackend::Journal> audioCalls;

private:
    void shutDown()
    {
        runner.reset();
        app.reset();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        // The screen metrics are cached for a run; each launch measures its own frame.
        GameViewHelper::resetCachesForTesting();
    }

    engine::LogSink previousSink;
};
