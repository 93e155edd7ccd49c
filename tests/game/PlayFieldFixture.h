#pragma once
// A play field set up by hand inside a running game scene, for exact cases of
// the camera, the tap judgement and the play clock: a field of 2 x 2 tiles of
// 320 x 480 units, the camera anchor at its centre followed within the
// boundary (0, -50, 640, 1070), and one target of the first stage in a batch
// node. The scene has no loading layer, so its own stage build stops after
// setting the timer and leaves the field to the test. Ticks are 1/64 s, so
// that every time of the play is a whole number of them. The audio calls are
// recorded.

#include "GameFixture.h"
#include "support/RecordingAudioBackend.h"

#include "GameLayer.h"
#include "GameScene.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "engine/actions/Follow.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

class PlayFieldFixture : public GameFixture {
protected:
    static constexpr float kTick = 1.0f / 64;
    static inline const engine::Size kTile{320, 480};
    static inline const engine::Size kField{640, 960};
    static inline const engine::Rect kCameraBounds{0, -50, 640, 1070};
    // The target's place in the field and its hit rectangle as fractions of its box.
    static inline const engine::Vec2 kTargetAt{400, 560};
    static inline const engine::Rect kHitFractions{0.25f, 0.5f, 0.5f, 0.5f};
    static inline const engine::Vec2 kZoomFractions{0.5f, 0.75f};

    void SetUp() override
    {
        GameFixture::SetUp();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        audioCalls = RecordingAudioBackend::install();
        runner->setTickLength(kTick);
    }
    void TearDown() override
    {
        RandomHelper::setSource({});
        GameFixture::TearDown();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
    }

    // Starts the game scene and sets its play field up with a target (or none).
    void startPlay(bool withTarget = true)
    {
        game = GameScene::createWithGameMode(GameMode::Normal, 1);
        game->removeChildByTag(GameScene::kTagLoadLayer);
        engine::Director::getInstance()->replaceScene(game);
        runner->step();
        field = game->getGameLayer();
        ASSERT_NE(field, nullptr);
        buildField(withTarget);
        game->setTimer(60);
        game->setIsGameStart(true);
        takeAudioCalls();
    }

    // The game scene of a shipped stage, built as the stage select starts it
    // (the crowd from a seeded source of draws), and its game started.
    void startShippedStage(int stage)
    {
        RandomHelper::setSource([rng = std::mt19937(static_cast<std::uint32_t>(stage))]() mutable { return rng(); });
        game = GameScene::createWithGameMode(GameMode::Normal, stage);
        engine::Director::getInstance()->replaceScene(game);
        runner->step();
        field = game->getGameLayer();
        ASSERT_NE(field, nullptr);
        anchor = dynamic_cast<engine::Sprite*>(field->getChildByTag(GameLayer::kTagCameraAnchor));
        ASSERT_NE(anchor, nullptr);
        target = field->getTargetMob();
        bigTarget = field->getTargetMobBig();
        game->gameStart();
        runner->step();
        takeAudioCalls();
    }

    // A play field with no game scene around it, in the fixture's plain scene.
    void startFieldAlone()
    {
        PrivateUserDefault::setCurrentStage(1);
        field = GameLayer::create();
        ASSERT_NE(field, nullptr);
        scene->addChild(field, 1, 1);
        runner->step();
        buildField(true);
    }

    void buildField(bool withTarget)
    {
        using namespace engine;
        field->setContentSize(kField);
        field->setVisibleRect(Rect(-kTile.width / 2, -kTile.height / 2, kTile.width, kTile.height));

        auto* batch = SpriteBatchNode::create("main_gameimage_mob.png");
        field->addChild(batch, GameLayer::kTagBatch, GameLayer::kTagBatch);
        if (withTarget) {
            target = Sprite::createWithSpriteFrameName("main_target_min_1_3.png");
            target->setPosition(kTargetAt);
            batch->addChild(target, 2, 2);
            frontMob = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
            frontMob->setPosition(kTargetAt + Vec2(10, -20));
            batch->addChild(frontMob, 2, 2);

            const Rect box = target->getBoundingBox();
            field->setTargetMob(target);
            field->setTargetRectMust(Rect(box.getMinX() + box.size.width * kHitFractions.getMinX(),
                                          box.getMinY() + box.size.height * kHitFractions.getMinY(),
                                          box.size.width * kHitFractions.size.width,
                                          box.size.height * kHitFractions.size.height));
            field->setArrayFrontTarget({frontMob});

            bigTarget = Sprite::createWithSpriteFrameName("main_target_1_3.png");
            bigTarget->setPosition(kTargetAt);
            bigTarget->setVisible(false);
            field->addChild(bigTarget, GameLayer::kZOrderBigTarget);
            field->setTargetMobBig(bigTarget);
            field->setAnchorPosMobBig(kZoomFractions);
        } else {
            field->setTargetMob(nullptr);
        }

        anchor = Sprite::createWithSpriteFrameName("main_frame_pause.png");
        anchor->setOpacity(0);
        anchor->setPosition(Vec2(kField.width * 0.5f, kField.height * 0.5f));
        field->addChild(anchor, GameLayer::kTagCameraAnchor, GameLayer::kTagCameraAnchor);
        field->setRectCamera(kCameraBounds);
        Follow* follow = Follow::create(anchor, kCameraBounds);
        follow->setTag(GameLayer::kFollowActionTag);
        field->runAction(follow);
        runner->step();
    }

    static unsigned ticks(double seconds) { return static_cast<unsigned>(std::lround(seconds / kTick)); }

    // Where a field point shows in the window while the camera anchor is centred.
    engine::Vec2 windowPointOf(const engine::Vec2& fieldPoint) const
    {
        const engine::Size visible = VisibleRect::getVisibleRect().size;
        return fieldPoint - anchor->getPosition() + engine::Vec2(visible.width * 0.5f, visible.height * 0.5f);
    }
    engine::Vec2 targetCentreOnScreen() const
    {
        const engine::Rect box = target->getBoundingBox();
        return windowPointOf(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    // A finger down and up at one place, as the input layer reports it.
    void tap(const engine::Vec2& windowPoint)
    {
        field->touchBegan(windowPoint);
        field->touchEnded(windowPoint);
    }

    std::vector<engine::Node*> childrenTagged(int tag) const
    {
        std::vector<engine::Node*> found;
        for (engine::Node* child : field->getChildren())
            if (child->getTag() == tag)
                found.push_back(child);
        return found;
    }
    static std::string frameOf(const engine::Node* node)
    {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
    }
    static float frameHeight(const char* name)
    {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        return sprite ? sprite->getContentSize().height : 0.0f;
    }

    std::vector<std::string> takeAudioCalls() { return std::exchange(*audioCalls, {}); }
    // How many of the calls started the effect.
    static long effectsPlayed(const std::vector<std::string>& calls, const std::string& file)
    {
        const std::string start = "playEffect " + file + " ";
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.compare(0, start.size(), start) == 0; });
    }

    GameScene* game = nullptr;
    GameLayer* field = nullptr;
    std::shared_ptr<RecordingAudioBackend::Journal> audioCalls;
    engine::Sprite* anchor = nullptr;
    engine::Sprite* target = nullptr;
    engine::Sprite* bigTarget = nullptr;
    engine::Sprite* frontMob = nullptr;
};
