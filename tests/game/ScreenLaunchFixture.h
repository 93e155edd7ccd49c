#pragma once
// The game launched headless on a frame the test chooses (pixels), with a store
// of its own, a fresh sound manager over a recording audio backend, fresh screen
// metrics, and the host requests (with their arguments, by a recording host)
// and log lines of the run collected.

#include "AppDelegate.h"
#include "support/StoreFixture.h"
#include "support/RecordingAudioBackend.h"
#include "support/RecordingHostHandler.h"

#include "Utils/GameViewHelper.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class ScreenLaunchFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        runner.reset();
        app.reset();
        engine::setLogSink(previousSink);
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        GameViewHelper::resetCachesForTesting();
        StoreFixture::TearDown();
    }

    // A new launch on `frame`; whatever ran before is torn down first.
    void launch(const engine::Size& frame)
    {
        runner.reset();
        app.reset();
        GameViewHelper::resetCachesForTesting();
        runner = std::make_unique<engine::HeadlessRunner>(frame);
        audioCalls = RecordingAudioBackend::install();
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(runner->launch(*app));
        runner->step();
        takeHostCalls();
        takeAudioCalls();
        logLines.clear();
    }

    // Makes `scene` the running one and lets it enter (no transition).
    void run(engine::Scene* scene)
    {
        engine::Director::getInstance()->replaceScene(scene);
        runner->step();
    }

    HostRequests takeHostCalls() { return host.takeRequests(); }
    std::vector<std::string> takeAudioCalls() { return audioCalls ? std::exchange(*audioCalls, {}) : std::vector<std::string>(); }
    bool logged(const std::string& text) const
    {
        for (const std::string& line : logLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<AppDelegate> app;
    RecordingHostHandler host;
    std::vector<std::string> logLines;
    std::shared_ptr<RecordingAudioBackend::Journal> audioCalls;
    engine::LogSink previousSink;
};
