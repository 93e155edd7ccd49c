/*
 * Drives the play scene from loading to its result and checks the HUD, the time meter, the
 * countdown effect, pausing, stored scores and unlocks, and the requests sent to the host. The
 * fixture's runGameScene puts a scene into game, the tests call its methods directly, and
 * runner->step moves the engine on by ticks, 60 to a second, so an expectation can name the tick
 * on which something happens. The director, the stored values and the recorded calls outlast a
 * single scene, so loops over cases set, drain or resume them between cases.
 */
#include "PlayFixture.h"

#include "GameLayer.h"
#include "InputLayer.h"
#include "MeterSprite.h"
#include "PauseLayer.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/labels/Label.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include "support/FrameLookups.h"
#include "support/RecordingHostHandler.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <optional>

using namespace engine;

namespace {

using GameSceneTest = PlayFixture;



bool contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The loading layer is the last child and has order 304, so it covers the pause menu's 303 and the
// play field's 1.
TEST_F(GameSceneTest, ANewSceneHoldsItsModeAndStageWithEverythingElseAtRest)
{
    runGameScene(12, GameMode::Premium);
    EXPECT_EQ(game->getGameMode(), GameMode::Premium);
    EXPECT_EQ(game->getStageNo(), 12);
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getTimer(), 0.0f);
    EXPECT_FALSE(game->getIsGameStart());
    EXPECT_FALSE(game->getIsGameOver());
    EXPECT_FALSE(game->getIsGameClear());
    EXPECT_FALSE(game->getIsCountDown());
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 12);

    ASSERT_NE(game->getMeterSprite(), nullptr);
    EXPECT_EQ(game->getMeterSprite()->getPercentage(), 100.0f);
    auto* number = dynamic_cast<Label*>(game->getChildByTag(GameScene::kTagStageLabel));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "abcd 12");
    EXPECT_EQ(number->getColor(), Color3B::BLACK);

    ASSERT_NE(game->getLoadLayer(), nullptr);
    EXPECT_EQ(game->getChildren().back(), game->getLoadLayer());
    EXPECT_EQ(game->getLoadLayer()->getLocalZOrder(), 304);
    ASSERT_NE(game->getPauseMenu(), nullptr);
    EXPECT_FALSE(game->getPauseMenu()->isEnabled());
    ASSERT_NE(game->getGameLayer(), nullptr);
    EXPECT_EQ(game->getGameLayer()->getLocalZOrder(), 1);
}

// Positions are derived from the images' own sizes and the window; the fixed parts are the
// margins, 10 at the sides and between neighbours and 5 above the meter and plate.
TEST_F(GameSceneTest, TheHudHangsFromTheTopEdgeInsideItsMargins)
{
    runGameScene(3);
    const Size window = Director::getInstance()->getWinSize();
    const Size frame = frameSize("main_frame_back.png");
    const Size meter = frameSize("main_frame_time_empty.png");
    const Size plate = frameSize("main_frame_stage.png");
    const Size button = frameSize("main_frame_pause.png");

    const Rect frameBox = game->getChildByTag(GameScene::kTagFrame)->getBoundingBox();
    EXPECT_FLOAT_EQ(frameBox.getMidX(), window.width * 0.5f);
    EXPECT_FLOAT_EQ(frameBox.getMaxY(), window.height);
    EXPECT_FLOAT_EQ(frameBox.size.height, frame.height);

    const Rect meterBox = game->getMeterSprite()->getBoundingBox();
    EXPECT_FLOAT_EQ(meterBox.getMaxX(), window.width - 10);
    EXPECT_FLOAT_EQ(meterBox.getMaxY(), window.height - 5);
    EXPECT_FLOAT_EQ(meterBox.size.width, meter.width);

    const Rect plateBox = game->getChildByTag(GameScene::kTagPlate)->getBoundingBox();
    EXPECT_FLOAT_EQ(plateBox.getMaxX(), window.width - 10 - meter.width - 10);
    EXPECT_FLOAT_EQ(plateBox.getMaxY(), window.height - 5);
    EXPECT_FLOAT_EQ(plateBox.size.width, plate.width);
    const Vec2 numberAt = game->getChildByTag(GameScene::kTagStageLabel)->getPosition();
    EXPECT_FLOAT_EQ(numberAt.x, plateBox.getMidX());
    EXPECT_FLOAT_EQ(numberAt.y, plateBox.getMidY());

    Menu* menu = game->getPauseMenu();
    EXPECT_EQ(menu->getPosition(), Vec2::ZERO);
    ASSERT_EQ(menu->getChildrenCount(), 3u);
    const float y = meterBox.getMidY();
    const Node* pause = menu->getChildren()[0];
    const Node* hint = menu->getChildByTag(GameScene::kTagHintButton);
    const Node* reset = menu->getChildByTag(GameScene::kTagResetButton);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(pause->getPosition(), Vec2(button.width * 0.5f + 10, y));
    // Each button's centre lies one button width plus 10 after the one before. With buttons 40
    // wide the three centres would be 30, 80 and 130.
    EXPECT_EQ(hint->getPosition(), Vec2(button.width * 0.5f + 10 + (button.width + 10), y));
    EXPECT_EQ(reset->getPosition(), Vec2(button.width * 0.5f + 10 + (2 * button.width + 20), y));
    EXPECT_TRUE(pause->isVisible());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(reset->isVisible());
    auto* hintButton = dynamic_cast<const MenuItemSprite*>(hint);
    ASSERT_NE(hintButton->getDisabledImage(), nullptr);
    EXPECT_EQ(hintButton->getDisabledImage()->getColor(), Color3B::GRAY);
}

// getInputLayer depends on the play field: once that child is removed it gives null, which is why
// other tests assert it before use.
TEST_F(GameSceneTest, WithoutAPlayFieldThereIsNoInputLayer)
{
    runGameScene();
    EXPECT_NE(game->getInputLayer(), nullptr);
    game->removeChildByTag(GameScene::kTagGameLayer);
    EXPECT_EQ(game->getGameLayer(), nullptr);
    EXPECT_EQ(game->getInputLayer(), nullptr);
}

// The second pass goes on with the same scene, so its starting positions are those the first pass
// left behind. Without the frame there is no height to rise by, and the call must cope with the
// missing child and leave the rest where it is.
TEST_F(GameSceneTest, HidingTheInfoBarSlidesTheHudUpByTheFrameHeightInHalfASecond)
{
    runGameScene();
    const std::array<int, 5> hud = {GameScene::kTagFrame, GameScene::kTagMeter, GameScene::kTagPlate,
                                    GameScene::kTagStageLabel, GameScene::kTagHudMenu};
    for (bool withFrame : {true, false}) {
        SCOPED_TRACE(withFrame ? "with a frame" : "without a frame");
        if (!withFrame)
            game->removeChildByTag(GameScene::kTagFrame);
        const float rise = withFrame ? frameSize("main_frame_back.png").height : 0.0f;
        std::vector<std::pair<Node*, Vec2>> before;
        for (int tag : hud)
            if (Node* node = game->getChildByTag(tag))
                before.emplace_back(node, node->getPosition());
        EXPECT_EQ(before.size(), withFrame ? 5u : 4u);
        game->hideInfoBar();
        runner->step(15);
        // After 15 of the 30 ticks a node must still be more than 1 short of its goal, which rules
        // out a jump. With a rise of 0 it is at its goal from the start, so the limit becomes a
        // small tolerance above it.
        for (auto& [node, at] : before)
            EXPECT_LT(node->getPositionY(), at.y + rise + (withFrame ? -1.0f : 0.01f)) << node->getTag();
        runner->step(15);
        for (auto& [node, at] : before) {
            EXPECT_FLOAT_EQ(node->getPositionX(), at.x);
            EXPECT_NEAR(node->getPositionY(), at.y + rise, 1e-3) << node->getTag();
        }
    }
}

// The percentages place the moving edge between 13 and 231 of 244, so the meter reads (13 + 218 *
// left / total) / 244. With 30 of 60 s left that is (13 + 109) / 244 = 50 %.
TEST_F(GameSceneTest, TheMeterCoversTheInsetsOfItsImageAndStaysFullBeforeTheStart)
{
    runGameScene();
    GameLayer* field = game->getGameLayer();
    field->setGameTime(60);
    game->setTimer(60);
    // Before gameStart addTimer changes neither the time nor the meter, so the 5 s are not taken
    // off.
    game->addTimer(-5);
    EXPECT_EQ(game->getTimer(), 60.0f);
    EXPECT_EQ(game->getMeterSprite()->getPercentage(), 100.0f);

    game->gameStart();
    struct Reading {
        float left;
        float percent;
    };
    for (const Reading& reading : {Reading{60, 231.0f / 244.0f * 100.0f}, Reading{30, 50.0f},
                                   Reading{0, 13.0f / 244.0f * 100.0f}}) {
        game->setTimer(reading.left);
        game->addTimer(0);
        EXPECT_FLOAT_EQ(game->getMeterSprite()->getPercentage(), reading.percent) << reading.left;
    }
    // With a total of 0 the fraction left / total would divide by zero; the reading has to be the
    // finite empty one, about 5.3 %.
    field->setGameTime(0);
    EXPECT_FLOAT_EQ(game->getPersent(), 13.0f / 244.0f * 100.0f) << "a stage without a play time reads empty";
}

// What the countdown sprite shows some seconds after it was started.
struct Sample {
    // Seconds since the countdown was created, not since the previous sample; samples have to be
    // in ascending order.
    double at;
    // Borrowed from a string that must live as long as the case; the test keeps its names in local
    // variables for this.
    const char* frame;
    // Left empty where the image is checked but the pulse is still growing, so no exact opacity is
    // expected.
    std::optional<int> opacity;
};

struct CountDownCase {
    const char* name;
    float timeLeft;
    std::vector<Sample> samples;
};

std::string countdown(int image)
{
    return "main_effect_countdown_" + std::to_string(image) + ".png";
}

TEST_F(GameSceneTest, EachRemainingSecondShowsItsImageWithAPulseThatEndsWithTheSecond)
{
    const std::string timeUp = "main_effect_timeup.png";
    const std::string one = countdown(1), two = countdown(2), three = countdown(3), four = countdown(4),
                      five = countdown(5);
    const std::vector<CountDownCase> cases = {
        // 4.6 s: image 1 for 0.6 s (held from the start: its growth is cut away), then 2, 3, 4, 5, time up.
        {"4.6 s", 4.6f,
         {{0.2, one.c_str(), 255}, {1.1, two.c_str(), 255}, {2.1, three.c_str(), 255}, {3.1, four.c_str(), 255},
          {4.1, five.c_str(), 255}, {5.1, timeUp.c_str(), 255}, {5.8, timeUp.c_str(), 0}}},
        // 4.9 s: image 1 grows over what is left of 0.9 s beyond the pulse's 0.75 s, 0.15 s, not 0.25 s.
        {"4.9 s", 4.9f, {{0.2, one.c_str(), 255}, {1.2, two.c_str(), 255}}},
        // 2.3 s: a fragment of 0.3 s shows nothing; then 4, 5, time up.
        {"2.3 s", 2.3f,
         {{0.15, three.c_str(), 0}, {0.8, four.c_str(), 255}, {1.8, five.c_str(), 255}, {2.8, timeUp.c_str(), 255},
          {3.5, timeUp.c_str(), 0}}},
        // 0 s: the time-up image pulses once.
        {"0 s", 0.0f, {{0.5, timeUp.c_str(), 255}, {1.2, timeUp.c_str(), 0}}},
        // 3 s after a penalty from 6 s: a whole second for image 3.
        {"3 s", 3.0f,
         {{0.1, three.c_str(), std::nullopt}, {0.5, three.c_str(), 255}, {1.5, four.c_str(), 255},
          {2.5, five.c_str(), 255}, {3.5, timeUp.c_str(), 255}}},
    };
    for (const CountDownCase& c : cases) {
        SCOPED_TRACE(c.name);
        runGameScene();
        game->setTimer(c.timeLeft);
        game->createCountDown();
        EXPECT_TRUE(game->getIsCountDown());
        unsigned done = 0;
        for (const Sample& sample : c.samples) {
            // Steps just the ticks missing since the last sample, which keeps rounding from adding
            // up. Samples at 0.1, 0.5 and 1.5 s are reached with steps of 6, 24 and 60.
            runner->step(ticksFor(sample.at) - done);
            done = ticksFor(sample.at);
            Node* sprite = game->getChildByTag(GameScene::kTagCountDown);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(frameOf(sprite), sample.frame) << sample.at;
            if (sample.opacity) {
                EXPECT_EQ(sprite->getOpacity(), *sample.opacity) << sample.at;
            }
            // An empty optional never equals 255, so samples without an opacity skip the scale
            // check too. At full opacity the growth must be over and the scale back at 1.
            if (sample.opacity == 255) {
                EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f) << sample.at;
            }
        }
    }
}

// The second createCountDown comes while the first effect is still running. It must start from the
// new time and leave a single sprite; leftovers of the first effect would show in the later
// samples as a wrong image or opacity.
TEST_F(GameSceneTest, APenaltyDuringTheCountdownReplacesItsEffect)
{
    runGameScene();
    game->setTimer(4.5f);
    game->createCountDown();
    runner->step(12);
    // The wrong tap takes 3 s: image 4 with half a second left, which shows nothing.
    game->setTimer(1.5f);
    game->createCountDown();
    int sprites = 0;
    for (Node* child : game->getChildren())
        sprites += child->getTag() == GameScene::kTagCountDown ? 1 : 0;
    EXPECT_EQ(sprites, 1);
    Node* sprite = game->getChildByTag(GameScene::kTagCountDown);
    runner->step(ticksFor(0.25));
    EXPECT_EQ(frameOf(sprite), countdown(4));
    EXPECT_EQ(sprite->getOpacity(), 0);
    // Now 1.0 s after the new start: image 4 had the first 0.5 s, so image 5 is in the middle of
    // its second. At 2.0 s the time-up image is 0.5 s old, and at 2.7 s it has faded.
    runner->step(ticksFor(0.75));
    EXPECT_EQ(frameOf(sprite), countdown(5));
    EXPECT_EQ(sprite->getOpacity(), 255);
    runner->step(ticksFor(1.0));
    EXPECT_EQ(frameOf(sprite), "main_effect_timeup.png");
    EXPECT_EQ(sprite->getOpacity(), 255);
    runner->step(ticksFor(0.7));
    EXPECT_EQ(sprite->getOpacity(), 0);
}

// Sprite and game clock have to stop and go on together. Half a second is played, two seconds pass
// in the pause and one more is played, so 1.5 s of the 3 count: image 4 with about 1.5 s left.
TEST_F(GameSceneTest, TheCountdownWaitsWhilePausedAndGoesOnInStep)
{
    runGameScene();
    game->gameStart();
    game->setTimer(3.0f);
    game->createCountDown();
    runner->step(ticksFor(0.5));
    Node* sprite = game->getChildByTag(GameScene::kTagCountDown);
    game->pauseGame(false);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    const float left = game->getTimer();
    EXPECT_GT(left, 2.0f);
    runner->step(ticksFor(2.0));
    EXPECT_EQ(frameOf(sprite), countdown(3));
    EXPECT_EQ(sprite->getOpacity(), 255);
    // Exact float equality is meant: not one tick of the pause may reach the clock.
    EXPECT_EQ(game->getTimer(), left);

    game->restartTouched();
    EXPECT_FALSE(Director::getInstance()->isPaused());
    EXPECT_TRUE(game->getPauseMenu()->isEnabled());
    ASSERT_NE(game->getInputLayer(), nullptr);
    EXPECT_TRUE(game->getInputLayer()->isTouchEnabled());
    runner->step(ticksFor(1.0));
    EXPECT_GT(game->getTimer(), 1.0f);
    EXPECT_LE(game->getTimer(), 2.0f);
    EXPECT_EQ(frameOf(sprite), countdown(4));
    EXPECT_EQ(sprite->getOpacity(), 255);
}

// The flag tells that a countdown was begun, not that its sprite is still there, so removal leaves
// it true.
TEST_F(GameSceneTest, RemovingTheCountdownFadesItOutAndKeepsTheFlag)
{
    runGameScene();
    game->setTimer(2.5f);
    game->createCountDown();
    runner->step(ticksFor(0.4));
    game->removeCountDown();
    runner->step(ticksFor(0.1) + 1);
    EXPECT_EQ(game->getChildByTag(GameScene::kTagCountDown), nullptr);
    EXPECT_TRUE(game->getIsCountDown());
    // With the sprite already gone, a further removal has nothing to act on and must simply
    // return.
    game->removeCountDown();
}

TEST_F(GameSceneTest, ThePlayEndsOnceAndTheResultFollowsAfterTheWaitOfItsEnd)
{
    for (bool found : {true, false}) {
        SCOPED_TRACE(found ? "found" : "time up");
        runGameScene();
        game->gameStart();
        game->gameEnd(found);
        // The opposite outcome on purpose: if the second call counted, getIsGameClear would flip.
        game->gameEnd(!found);
        EXPECT_TRUE(game->getIsGameOver());
        EXPECT_EQ(game->getIsGameClear(), found);
        EXPECT_FALSE(game->getPauseMenu()->isEnabled());
        EXPECT_TRUE(contains(takeAudioCalls(), "stopMusic release=0"));

        // Stops one tick short of the wait, so the transition must begin on exactly the next one,
        // tick 120 for a found target and tick 180 for a time-up.
        runner->step(ticksFor(found ? 2.0 : 3.0) - 1);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), game);
        EXPECT_FALSE(Director::getInstance()->isInTransition());
        runner->step();
        EXPECT_TRUE(Director::getInstance()->isInTransition());
        ASSERT_NE(game->getInputLayer(), nullptr);
        EXPECT_FALSE(game->getInputLayer()->isTouchEnabled());
        runner->step(ticksFor(0.3) + 1);
        ClearLayer* result = runningResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getIsClear(), found);
        EXPECT_EQ(result->getGameMode(), GameMode::Normal);
        EXPECT_EQ(result->getScorePoint(), 0);
    }
}

struct BestScoreCase {
    const char* name;
    GameMode mode;
    // Ranks 1 to 3 from best to worst, so rank r is at index r - 1.
    std::array<std::int64_t, 3> before;
    std::int64_t score;
    std::array<std::int64_t, 3> after;
    unsigned flushes;
};

// A score enters above the ranks it beats and pushes the last one out: 250 against 300, 200, 100
// takes rank 2, 200 moves to rank 3 and 100 is dropped. It has to be greater than the last rank,
// so a tie with 100 writes nothing. Zero is an ordinary score here and beats negative ones.
TEST_F(GameSceneTest, AFoundTargetEntersItsScoreInTheTableOfItsModeWithOneFlush)
{
    const std::vector<BestScoreCase> cases = {
        {"between", GameMode::Normal, {300, 200, 100}, 250, {300, 250, 200}, 1},
        {"below the last", GameMode::Normal, {300, 200, 100}, 50, {300, 200, 100}, 0},
        {"equal to the best", GameMode::Normal, {300, 200, 100}, 300, {300, 300, 200}, 1},
        {"equal to the last", GameMode::Normal, {300, 200, 100}, 100, {300, 200, 100}, 0},
        {"new best", GameMode::Normal, {300, 200, 100}, 400, {400, 300, 200}, 1},
        {"negative scores", GameMode::Normal, {-5, -10, -20}, 0, {0, -5, -10}, 1},
        {"premium table", GameMode::Premium, {300, 200, 100}, 250, {300, 250, 200}, 1},
    };
    for (const BestScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameMode other = c.mode == GameMode::Normal ? GameMode::Premium : GameMode::Normal;
        for (int rank = 1; rank <= 3; ++rank) {
            GameScene::setBestPoint(c.mode, rank, c.before[rank - 1]);
            // The value 7 marks the other mode's table, so a score written to the wrong one is
            // noticed.
            GameScene::setBestPoint(other, rank, 7);
        }
        PrivateUserDefault::setUnlockedStage(9); // nothing to unlock: only the table is written
        runGameScene(2, c.mode);
        game->setScore(c.score);
        game->gameEnd(true);
        // Counted after gameEnd, since the score is saved during the wait that follows and not in
        // the call itself.
        const unsigned flushes = UserDefault::getInstance().getFlushCount();
        runner->step(ticksFor(2.0));
        EXPECT_EQ(UserDefault::getInstance().getFlushCount() - flushes, c.flushes);
        restartStore();
        for (int rank = 1; rank <= 3; ++rank) {
            EXPECT_EQ(GameScene::getBestPoint(c.mode, rank), c.after[rank - 1]) << rank;
            EXPECT_EQ(GameScene::getBestPoint(other, rank), 7) << rank;
        }
    }
}

// A mode that is neither Normal nor Premium must not fall back to one of their tables, nor may the
// 500 turn up in a later read.
TEST_F(GameSceneTest, TheBestPointsOfAnUnknownModeAreZeroAndNeverStored)
{
    const auto unknown = static_cast<GameMode>(2);
    GameScene::setBestPoint(unknown, 1, 500);
    EXPECT_EQ(GameScene::getBestPoint(unknown, 1), 0);
    EXPECT_EQ(GameScene::getBestPoint(GameMode::Normal, 1), 0);
    EXPECT_EQ(GameScene::getBestPoint(GameMode::Premium, 1), 0);
}

struct UnlockCase {
    const char* name;
    int unlocked;
    int stage;
    bool found;
    int unlockedAfter;
    bool clearedAfter;
};

// Stage 3 found with 5 unlocked changes nothing, not even its clear flag: the flag goes with the
// unlock and not with every success.
TEST_F(GameSceneTest, OnlyFindingTheTargetOfTheHighestUnlockedStageUnlocksTheNext)
{
    const std::vector<UnlockCase> cases = {
        {"highest stage found", 3, 3, true, 4, true},
        {"earlier stage found", 5, 3, true, 5, false},
        {"highest stage timed out", 3, 3, false, 3, false},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateUserDefault::setUnlockedStage(c.unlocked);
        // Reset for each case because they share stage 3 and the first one leaves its flag set.
        PrivateUserDefault::setStageClear(c.stage, false);
        runGameScene(c.stage);
        game->gameEnd(c.found);
        runner->step(ticksFor(3.0));
        restartStore();
        EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), c.unlockedAfter);
        EXPECT_EQ(PrivateUserDefault::getStageClear(c.stage), c.clearedAfter);
    }
}

TEST_F(GameSceneTest, PausingOpensOneMenuAndStopsTheEngineAndTheMusic)
{
    runGameScene();
    game->gameStart();
    takeAudioCalls();
    game->pauseGame(false);
    Node* menu = game->getChildByTag(GameScene::kTagPauseMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getLocalZOrder(), 303);
    EXPECT_TRUE(Director::getInstance()->isPaused());
    EXPECT_FALSE(game->getPauseMenu()->isEnabled());
    ASSERT_NE(game->getInputLayer(), nullptr);
    EXPECT_FALSE(game->getInputLayer()->isTouchEnabled());
    EXPECT_TRUE(contains(takeAudioCalls(), "pauseMusic"));

    game->pauseGame(false);
    int menus = 0;
    for (Node* child : game->getChildren())
        menus += child->getTag() == GameScene::kTagPauseMenu ? 1 : 0;
    EXPECT_EQ(menus, 1);
}

// titleTouched ends the play and also has to resume the director, as a paused one would not run
// the change to the title.
TEST_F(GameSceneTest, BackToTitleLeavesWithoutSavingAnything)
{
    runGameScene(4);
    game->gameStart();
    game->pauseGame(false);
    const unsigned flushes = UserDefault::getInstance().getFlushCount();
    game->titleTouched();
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    runner->step(ticksFor(0.8) + 2);
    EXPECT_TRUE(titleIsRunning());
    EXPECT_EQ(UserDefault::getInstance().getFlushCount(), flushes);
}

// Going to the background pauses the director in every case. What differs is the return: with a
// play running the pause menu was opened and keeps everything stopped until restartTouched, while
// title, loading and an ended play resume by themselves.
TEST_F(GameSceneTest, ThePlayStaysPausedAfterTheBackgroundOnlyWhileItRuns)
{
    struct Case {
        const char* name;
        bool onTitle;
        bool start;
        bool end;
        bool pauseMenu;
    };
    for (const Case& c : {Case{"title", true, false, false, false}, Case{"loading", false, false, false, false},
                          Case{"playing", false, true, false, true}, Case{"ended", false, true, true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.onTitle) {
            Director::getInstance()->replaceScene(TitleLayer::scene());
            runner->step();
        } else {
            runGameScene();
            if (c.start)
                game->gameStart();
            if (c.end)
                game->gameEnd(false);
        }
        // A looping effect, for the coming back to resume or leave paused.
        const unsigned int loop = engine::AudioEngine::getInstance().playEffect("SE_Voice.mp3", true);
        takeAudioCalls();
        runner->enterBackground();
        EXPECT_TRUE(Director::getInstance()->isPaused());
        if (!c.onTitle) {
            EXPECT_EQ(game->getChildByTag(GameScene::kTagPauseMenu) != nullptr, c.pauseMenu);
        }
        runner->enterForeground();
        EXPECT_EQ(Director::getInstance()->isPaused(), c.pauseMenu);
        const std::vector<std::string> calls = takeAudioCalls();
        EXPECT_EQ(contains(calls, "resumeEffect " + std::to_string(loop)), !c.pauseMenu);
        if (c.pauseMenu) {
            game->restartTouched();
            EXPECT_FALSE(Director::getInstance()->isPaused());
        }
    }
}

} // namespace

namespace {

class GameSceneHostTest : public PlayFixture {
protected:
    RecordingHostHandler host;
};

// The requests from a step of a play up to the result screen's entering, when it comes to that.
HostRequests untilTheResultIsEntered(HostRequests requests)
{
    const HostRequestSeen entered{"onSceneEnter", {2}};
    const auto end = std::find(requests.begin(), requests.end(), entered);
    // Keeps the entering itself by ending one past it. When it is not found the whole list is
    // returned, as end + 1 would then leave the range.
    return HostRequests(requests.begin(), end == requests.end() ? end : end + 1);
}

// Requests are compared as whole ordered lists, so an extra one fails as well. Pausing, for
// example, reports the play's code 4 a second time, and a found target in stage 7 reports its
// ranking before the result's code 2, while a time-up reports no ranking.
TEST_F(GameSceneHostTest, EachStepOfAPlayTellsTheHost)
{
    const HostRequestSeen inPlay{"onSceneEnter", {4}};
    const HostRequestSeen resultShown{"onSceneEnter", {2}};
    struct Case {
        const char* name;
        int stage;
        std::function<void(GameScene*)> step;
        double seconds; // stepped after it
        HostRequests host;
    };
    const Case cases[] = {
        {"entering", 2, [](GameScene*) {}, 0, {inPlay}},
        {"the loading layer's start button", 2, [](GameScene* game) { game->playTouched(); }, 0,
         {inPlay, {"onSceneEnter", {0}}}},
        {"pausing", 2, [](GameScene* game) { game->pauseGame(false); }, 0, {inPlay, inPlay}},
        {"the pause menu's apps button", 2, [](GameScene* game) { game->moreAppsTouched(); }, 0,
         {inPlay, {"launchWebView", {"zantro_appinfo"}}, {"reportFlurryWithEvent", {"P_ZANTRO_APPS"}}}},
        {"a found target of stage 7", 7,
         [](GameScene* game) {
             game->gameStart();
             game->gameEnd(true);
         },
         2.1, {inPlay, {"rankingReportScore", {std::int64_t{7}, 1}}, resultShown}},
        {"a time-up in stage 3", 3,
         [](GameScene* game) {
             game->gameStart();
             game->gameEnd(false);
         },
         3.1, {inPlay, resultShown}},
    };
    host.takeCalls();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* game = runGameScene(c.stage);
        c.step(game);
        // The extra tick runs the engine once even for a wait of 0. After 2.1 or 3.1 s the 0.3 s
        // transition is still going on, so the result reports its entering before the change is
        // complete.
        runner->step(ticksFor(c.seconds) + 1);
        EXPECT_EQ(untilTheResultIsEntered(host.takeRequests()), c.host);
        // The pausing case leaves the director paused, and the next scene has to start with it
        // running.
        Director::getInstance()->resume();
        runGameScene(1);
        runner->step();
        host.takeCalls();
    }
}

} // namespace
