// One play stepped through its phases as a player meets them: loading, the
// tap-to-start screen, playing with the time meter, and the pause menu.

#include "PlayFixture.h"

#include "GameLayer.h"
#include "InputLayer.h"
#include "MeterSprite.h"
#include "PauseLayer.h"

#include "engine/menus/Menu.h"
#include "engine/menus/MenuItem.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// The tests find nodes by tag, press them through the runner as a finger would, and advance time
// only by explicit steps. Sixty ticks make one second of play, as the pause test shows, so a wait
// of 600 ticks is about ten seconds.
class PlayPhases : public PlayFixture {
protected:
    // Gives null once the loading layer has left the game scene, which is how the tests notice
    // that loading has been dismissed.
    PauseLayer* loadLayer() const { return game->getLoadLayer(); }

    // Looks up a button two levels down, layer to menu to item. A null layer, a missing menu, a
    // missing child or a child of another type gives null, so callers check the result before
    // tapping it.
    static MenuItem* button(Node* layer, int menuTag, int buttonTag)
    {
        Node* menu = layer ? layer->getChildByTag(menuTag) : nullptr;
        return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(buttonTag)) : nullptr;
    }

    // A finger down and up on the middle of the node, between two ticks.
    void tapOn(const Node* node)
    {
        // The bounding box is expressed in the parent's space, so it is the parent, not the node
        // itself, that converts the midpoint to world coordinates.
        const Rect box = node->getBoundingBox();
        runner->tap(node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
    }

    // Steps until the loading layer's start button turns active; the ticks it took.
    unsigned loadUntilReady()
    {
        MenuItem* start = button(loadLayer(), PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton);
        unsigned ticks = 0;
        // The cap keeps a button that stays inactive from hanging the run. A missing button gives
        // zero ticks.
        while (start && !start->isEnabled() && ticks < 600) {
            runner->step();
            ++ticks;
        }
        return ticks;
    }

    // Through loading and the tap-to-start screen into a running play.
    void startPlaying()
    {
        loadUntilReady();
        tapOn(button(loadLayer(), PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton));
        // The loading layer goes away only with a tick after the press. The next tap has to come
        // after that step to count as the lift that starts the play, and its position is
        // arbitrary.
        runner->step();
        runner->tap(Vec2(160, 200));
    }
};

TEST_F(PlayPhases, TheGaugeFollowsTheSlowerOfBuildAndAnimationAndTheStartButtonWaitsForBoth)
{
    runGameScene(1);
    PauseLayer* loading = loadLayer();
    ASSERT_NE(loading, nullptr);
    auto* gauge = dynamic_cast<MeterSprite*>(loading->getChildByTag(PauseLayer::kTagGauge));
    Node* carrier = loading->getChildByTag(PauseLayer::kTagCarrier);
    MenuItem* start = button(loading, PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton);
    Node* caption = loading->getChildByTag(PauseLayer::kTagCaption);
    ASSERT_TRUE(gauge && carrier && start && caption);

    // The build is done within the first tick: the animation alone sets the pace.
    EXPECT_EQ(loading->getPercentage(), 100.0f);
    float shown = gauge->getPercentage();
    unsigned ticks = 0;
    while (!start->isEnabled() && ticks < 600) {
        EXPECT_TRUE(caption->isVisible());
        // The carrier is an animated node whose height serves as a percentage. The gauge shows the
        // lesser of that height and the build's progress; with the build at 100, a carrier at 40
        // gives a reading of 40.
        EXPECT_FLOAT_EQ(gauge->getPercentage(), std::min(carrier->getPositionY(), loading->getPercentage()));
        EXPECT_GE(gauge->getPercentage(), shown);
        shown = gauge->getPercentage();
        runner->step();
        ++ticks;
    }
    // At sixty ticks a second these bounds are four and five seconds, with one spare tick for the
    // button to become active. A lower count would mean that the finished build had let the gauge
    // skip the animation.
    EXPECT_GE(ticks, 240u);
    EXPECT_LE(ticks, 301u);
    EXPECT_FALSE(caption->isVisible());
    EXPECT_EQ(gauge->getPercentage(), 100.0f);
}

TEST_F(PlayPhases, TheFirstLiftAfterLoadingStartsThePlayOnceAndTheMeterRunsFromThen)
{
    runGameScene(1);
    loadUntilReady();
    EXPECT_NE(game->getChildByTag(GameScene::kTagTapToStart), nullptr);
    tapOn(button(loadLayer(), PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton));
    runner->step();
    EXPECT_EQ(loadLayer(), nullptr);
    EXPECT_FALSE(game->getIsGameStart());
    for (int tag : {GameScene::kTagDimmer, GameScene::kTagHelpImage, GameScene::kTagTapToStart})
        EXPECT_NE(game->getChildByTag(tag), nullptr) << tag;
    // Half a second passes with the help screen up, so a clock started by the loading screen's
    // button rather than by the tap would show in the meter.
    runner->step(30);
    EXPECT_EQ(game->getMeterSprite()->getPercentage(), 100.0f) << "no clock before the tap";

    runner->tap(Vec2(100, 100));
    EXPECT_TRUE(game->getIsGameStart());
    EXPECT_TRUE(game->getPauseMenu()->isEnabled());
    for (int tag : {GameScene::kTagDimmer, GameScene::kTagHelpImage, GameScene::kTagTapToStart})
        EXPECT_EQ(game->getChildByTag(tag), nullptr) << tag;

    const float playTime = game->getGameLayer()->getGameTime();
    ASSERT_GT(playTime, 0.0f);
    // The remaining time covers 218 of the meter's 244 units, after an inset of 13 on the left.
    // Full time reads 231 / 244, about 94.7 percent, half time reads (109 + 13) / 244 = 50
    // percent, and zero reads 13 / 244, about 5.3 percent. The meter therefore drops from 100 as
    // soon as the clock runs.
    auto reading = [&] { return ((game->getTimer() / playTime) * 218 + 13) / 244 * 100; };
    runner->step();
    EXPECT_LT(game->getTimer(), playTime);
    EXPECT_FLOAT_EQ(game->getMeterSprite()->getPercentage(), reading());
    EXPECT_NEAR(game->getMeterSprite()->getPercentage(), 231.0f / 244.0f * 100.0f, 0.1f);

    // One tick of the first half was already spent above, hence the minus one.
    runner->step(ticksFor(playTime / 2) - 1);
    EXPECT_NEAR(game->getTimer(), playTime / 2, 0.01f);
    EXPECT_NEAR(game->getMeterSprite()->getPercentage(), 50.0f, 0.1f);
    EXPECT_FLOAT_EQ(game->getMeterSprite()->getPercentage(), reading());
    EXPECT_FALSE(game->getIsCountDown());
}

TEST_F(PlayPhases, AtTimeUpTheMeterReadsItsLeftInsetAndThePlayEndsNotFound)
{
    runGameScene(1);
    startPlaying();
    ASSERT_TRUE(game->getIsGameStart());
    const float playTime = game->getGameLayer()->getGameTime();
    // Stops with about 5.5 seconds left, then with about 4.5, so the two checks enclose the moment
    // at which the countdown begins.
    runner->step(ticksFor(playTime - 5.5));
    EXPECT_FALSE(game->getIsCountDown());
    runner->step(ticksFor(1.0));
    EXPECT_TRUE(game->getIsCountDown());
    while (!game->getGameLayer()->getIsTimeOver())
        runner->step();
    // The last tick may carry the timer slightly past zero, so the exact value is left open, while
    // the meter still has to stand at its inset.
    EXPECT_LE(game->getTimer(), 0.0f);
    EXPECT_NEAR(game->getMeterSprite()->getPercentage(), 13.0f / 244.0f * 100.0f, 0.1f);
    // The three delays between time up and the result are converted to ticks one by one, and two
    // more ticks leave room for the scene change.
    runner->step(ticksFor(2.5) + ticksFor(3.0) + ticksFor(0.3) + 2);
    ClearLayer* result = runningResult();
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->getIsClear());
}

TEST_F(PlayPhases, ThePauseMenuHoldsTheClockAndItsButtonsWork)
{
    runGameScene(1);
    startPlaying();
    runner->step(60);
    Menu* hud = game->getPauseMenu();
    ASSERT_NE(hud, nullptr);
    // The first child of the in-game menu is the pause button. The pause layer is looked up
    // without a step in between, so it has to be there as soon as the tap returns.
    tapOn(hud->getChildren().front());
    auto* menu = dynamic_cast<PauseLayer*>(game->getChildByTag(GameScene::kTagPauseMenu));
    ASSERT_NE(menu, nullptr);
    const float left = game->getTimer();
    runner->step(120);
    // Exact equality is intended: over 120 ticks even one tick of the clock would show.
    EXPECT_EQ(game->getTimer(), left);

    // A finger on the dimmed play field reaches nothing beneath the menu.
    runner->tap(Vec2(30, 30));
    EXPECT_EQ(game->getChildByTag(GameScene::kTagPauseMenu), menu);

    tapOn(button(menu, PauseLayer::kTagGameMenu, PauseLayer::kTagBackGame));
    runner->step();
    EXPECT_EQ(game->getChildByTag(GameScene::kTagPauseMenu), nullptr);
    EXPECT_FALSE(Director::getInstance()->isPaused());
    runner->step(60);
    // Sixty ticks after resuming cost one second. The tolerance of 0.05 allows for about three
    // ticks, far less than the two seconds spent in the menu.
    EXPECT_NEAR(game->getTimer(), left - 1.0f, 0.05f);
}

TEST_F(PlayPhases, BackToTitlePressedTwiceLeavesOnce)
{
    runGameScene(1);
    startPlaying();
    game->pauseGame(false);
    auto* menu = dynamic_cast<PauseLayer*>(game->getChildByTag(GameScene::kTagPauseMenu));
    ASSERT_NE(menu, nullptr);
    MenuItem* title = button(menu, PauseLayer::kTagGameMenu, PauseLayer::kTagBackTitle);
    ASSERT_NE(title, nullptr);
    // The point is worked out once, before the first tap, so that both taps land on the same spot
    // whatever the first one does to the menu.
    const Vec2 at = title->getParent()->convertToWorldSpace(title->getPosition());
    // Empties the record of audio calls, so that the count below covers the two taps alone.
    takeAudioCalls();
    runner->tap(at);
    runner->tap(at);
    const std::vector<std::string> calls = takeAudioCalls();
    // The enter sound stands for an accepted press: a single one means that the second tap was
    // ignored.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.find("SE_Enter.mp3") != std::string::npos; }),
              1);
    runner->step(ticksFor(0.8) + 2);
    EXPECT_TRUE(titleIsRunning());
}

} // namespace
