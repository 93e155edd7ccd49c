#pragma once
// The game launched headless (a 320 x 480 window) with a game scene running
// for one stage, entered and built, as the stage select would start it; the
// audio engine records its calls.

#include "GameFixture.h"

#include "ClearLayer.h"
#include "GameScene.h"
#include "TitleLayer.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"

#include <string>
#include <vector>

class PlayFixture : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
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
    static std::vector<std::string> takeAudioCalls()
    {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        std::vector<std::string> calls = audio.getRecordedCalls();
        audio.clearRecordedCalls();
        return calls;
    }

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
};
