#pragma once
// The game launched headless (a 320 x 480 window) with a game scene running
// for one stage, entered and built, as the stage select would start it; the
// audio calls are recorded.

#include "GameFixture.h"
#include "support/RecordingAudioBackend.h"

#include "ClearLayer.h"
#include "GameScene.h"
#include "TitleLayer.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class PlayFixture : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        audioCalls = RecordingAudioBackend::install();
    }
    void TearDown() override
    {
        RandomHelper::setSource(nullptr);
        GameFixture::TearDown();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
    }

    GameScene* runGameScene(int stage = 1, GameMode mode = GameMode::Normal)
    {
        game = GameScene::createWithGameMode(mode, stage);
        engine::Director::getInstance()->replaceScene(game);
        runner->step();
        return game;
    }

    // The audio calls since the last time they were taken.
    std::vector<std::string> takeAudioCalls() { return std::exchange(*audioCalls, {}); }

    // The result screen when it is the running scene, else null.
    static ClearLayer* runningResult()
    {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        return running ? dynamic_cast<ClearLayer*>(running->getChildByTag(ClearLayer::kTagLayer)) : nullptr;
    }
    static bool titleIsRunning()
    {
        return dynamic_cast<TitleLayer*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }

    static unsigned ticksFor(double seconds) { return static_cast<unsigned>(seconds * 60 + 0.5); }

    GameScene* game = nullptr;
    std::shared_ptr<RecordingAudioBackend::Journal> audioCalls;
};
