/*
 * Plays the field with simulated touches and frame steps and checks how a tap is judged: a hit
 * runs the close-up to a cleared game, a miss costs time and leaves an X with a label, and time
 * running out ends the game without a clear. Each test starts through startPlay(),
 * startFieldAlone() or startShippedStage(), then drives touches with tap() and time with
 * runner->step(). On a play from startPlay(), gameStart() sets the clock going. takeAudioCalls()
 * hands over the sounds since its last call, so a count covers just the stretch before it.
 */
#include "PlayFieldFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using TapTest = PlayFieldFixture;

// A field point away from the target, left of the window centre.
const Vec2 kMissPoint(250, 400);
// The close-up's magnification.
constexpr float kZoom = 10;

// Counts the log lines that carry the text anywhere in them, so messages from other sources don't
// disturb the count.
long playFieldErrors(const LogCapture& log)
{
    return std::count_if(log.lines.begin(), log.lines.end(),
                         [](const std::string& line) { return line.find("error: GameLayer") != std::string::npos; });
}

// The limit is 10 points: 9.9 is still a tap, 10 is already a drag. The lift comes at the start
// point in each case, so the movement reported before it is what decides. A judged miss adds two
// nodes, the X and its label, and takes 3 s off the 60.
TEST_F(TapTest, ATouchBelowTheDragLimitIsJudgedAndOneAtItIsNot)
{
    const struct {
        float moved;
        bool judged;
    } cases[] = {{0, true}, {9.9f, true}, {10, false}, {25, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moved);
        startPlay();
        const Vec2 start = windowPointOf(kMissPoint);
        field->touchBegan(start);
        field->touchMoved(start + Vec2(c.moved, 0));
        // The field is called directly here, without the runner, so the movement is handed over
        // both as a new position and as an offset.
        field->changeTouchMoved(Vec2(c.moved, 0));
        field->touchEnded(start);
        EXPECT_FALSE(field->getIsTouchBegan());
        EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), c.judged ? 2u : 0u);
        EXPECT_EQ(game->getTimer(), c.judged ? 57.0f : 60.0f);
    }
}

// A lift over the top frame is dropped without a result: no hit, no marks and no time lost.
TEST_F(TapTest, ALiftOverTheTopFrameIsNeitherAHitNorAMiss)
{
    startPlay();
    const float vh = VisibleRect::getVisibleRect().size.height;
    // Height of the frame's lower edge in the window. The window centre shows the camera anchor,
    // so the target goes as far above the anchor as the tap is above the centre: with a window 480
    // high and a frame of 40, the edge is at 440 and the target 440 + 10 - 240 = 210 above the
    // anchor.
    const float frameTop = vh - frameHeight("main_frame_back.png");
    // The target under the frame: a lift there would find it if it counted.
    target->setPosition(anchor->getPosition() + Vec2(0, frameTop + 10 - vh / 2));

    tap(Vec2(160, frameTop + 10));
    // Half a point over the edge is still ignored, while a lift exactly on it counts, as the last
    // tap shows.
    tap(Vec2(160, frameTop + 0.5f));
    EXPECT_FALSE(field->getIsCorrect());
    EXPECT_TRUE(childrenTagged(GameLayer::kTagMiss).empty());
    EXPECT_EQ(game->getTimer(), 60.0f);

    // At the frame's lower edge the lift still counts.
    target->setPosition(kTargetAt);
    // With the target back at its usual place this lift hits nothing, so that it was judged shows
    // as a miss.
    tap(Vec2(160, frameTop));
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 2u);
}

TEST_F(TapTest, TheWholeBoundingBoxOfTheTargetCountsNotOnlyItsHitRectangle)
{
    startPlay();
    const Rect box = target->getBoundingBox();
    // One point inside the corner, so that rounding can't put the tap outside the box.
    const Vec2 lowerLeft(box.getMinX() + 1, box.getMinY() + 1);
    // Without this guard the tap could land in the hit rectangle too, and the test would prove
    // nothing about the box.
    ASSERT_FALSE(field->getTargetRectMust().containsPoint(lowerLeft));

    tap(windowPointOf(lowerLeft));
    EXPECT_TRUE(field->getIsCorrect());
    EXPECT_TRUE(childrenTagged(GameLayer::kTagMiss).empty());
}

// Time is charged for each miss, but the sound is held back until half a second has passed since
// it last played.
TEST_F(TapTest, MissesCostThreeSecondsEachButSoundAtMostOnceInHalfASecond)
{
    startPlay();
    field->gameStart();
    const float timer = game->getTimer();
    // Shorter than the half second, so the second miss below must stay silent.
    const unsigned apart = ticks(0.3125);

    tap(windowPointOf(kMissPoint));
    runner->step(apart);
    tap(windowPointOf(kMissPoint + Vec2(0, 100)));
    EXPECT_EQ(effectsPlayed(takeAudioCalls(), "SE_NG.mp3"), 1);
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 4u);
    // Two misses at 3 s each, plus the time the clock ran between them.
    EXPECT_FLOAT_EQ(game->getTimer(), timer - 2 * 3 - apart * kTick);

    // Half a second after the sound, the next miss sounds again.
    runner->step(ticks(0.5) - apart);
    tap(windowPointOf(kMissPoint + Vec2(0, 200)));
    EXPECT_EQ(effectsPlayed(takeAudioCalls(), "SE_NG.mp3"), 1);
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 6u);

    // Each pair shows 2 s, fades out in 0.5 s and goes: the first pair goes first.
    std::vector<Node*> marks = childrenTagged(GameLayer::kTagMiss);
    // The first pair is already 0.5 s old, so this brings it to exactly 2 s, the last moment at
    // full opacity. The indexes rely on the nodes coming in the order they were added: 0 and 1 are
    // the first pair, 2 and 3 the second.
    runner->step(ticks(2.0) - ticks(0.5));
    EXPECT_EQ(marks[0]->getOpacity(), 255);
    runner->step(ticks(0.25));
    // Half of the 0.5 s fade is over, so half of 255 is left. The second pair is 0.3125 s younger,
    // at about 1.94 s, and has not begun to fade.
    EXPECT_NEAR(marks[0]->getOpacity(), 127.5, 1);
    EXPECT_EQ(marks[2]->getOpacity(), 255);
    // Stops one frame short of 2.5 s, so the next step pins the removal to a single frame. After
    // it the first two pointers in marks may be dangling and must not be used.
    runner->step(ticks(0.25) - 1);
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 6u);
    runner->step(1);
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 4u);
}

// The limit is checked after the 3 s are taken off: 9 leaves 6 and no countdown, 8 leaves exactly
// 5 and starts it, 7 leaves 4.
TEST_F(TapTest, AMissThatLeavesFiveSecondsOrLessStartsTheCountdown)
{
    const struct {
        float before;
        bool countdown;
    } cases[] = {{9, false}, {8, true}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        startPlay();
        game->setTimer(c.before);
        tap(windowPointOf(kMissPoint));
        EXPECT_EQ(game->getTimer(), c.before - 3);
        EXPECT_EQ(game->getIsCountDown(), c.countdown);
    }
}

// The label goes towards the window centre. Just a point right of the centre puts it on the left;
// a point exactly at the centre counts as the left half and gets its label on the right.
TEST_F(TapTest, TheMissLabelSitsBesideTheXOnTheSideOfTheWindowCentre)
{
    startPlay();
    const float centreX = anchor->getBoundingBox().getMidX();
    const struct {
        const char* name;
        float x;
        bool labelLeft;
    } cases[] = {{"right of centre", centreX + 80, true}, {"at the centre", centreX, false},
                 {"left of centre", centreX - 80, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pair of the case before must go, or the search below could pick up its nodes.
        for (Node* old : childrenTagged(GameLayer::kTagMiss))
            field->removeChild(old);
        const Vec2 point(c.x, 300);
        field->createXMark(point);

        Node* mark = nullptr;
        Node* label = nullptr;
        // Both nodes share one tag, so the frame name tells them apart; whatever isn't the X is
        // taken as the label, and its own frame is checked afterwards.
        for (Node* child : childrenTagged(GameLayer::kTagMiss))
            (frameOf(child) == "main_miss.png" ? mark : label) = child;
        ASSERT_NE(mark, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(frameOf(label), "main_miss_2.png");
        EXPECT_EQ(mark->getPosition(), point);
        EXPECT_EQ(mark->getLocalZOrder(), GameLayer::kTagMiss);
        EXPECT_EQ(label->getLocalZOrder(), GameLayer::kTagMiss);
        const Rect x = mark->getBoundingBox();
        // Anchored at its right edge, the label ends 5 points before the X whatever its width; the
        // other branch mirrors this with the left edge.
        if (c.labelLeft) {
            EXPECT_EQ(label->getAnchorPoint(), Vec2(1, 0.5f));
            EXPECT_EQ(label->getPosition(), Vec2(x.getMinX() - 5, point.y));
            EXPECT_FLOAT_EQ(label->getBoundingBox().getMaxX(), x.getMinX() - 5);
        } else {
            EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0.5f));
            EXPECT_EQ(label->getPosition(), Vec2(x.getMaxX() + 5, point.y));
        }
    }
}

// Follows the close-up by the time since the tap: the front figure fades from 0.5 s to 1 s, the
// big target replaces the small one at 0.75 s, the effect comes at 1 s and the game is over at 3
// s.
TEST_F(TapTest, AFoundTargetRunsTheCloseUpToTheEndOfThePlay)
{
    startPlay();
    field->gameStart();
    runner->step();
    const Rect box = target->getBoundingBox();
    const Vec2 zoomPoint(box.getMinX() + box.size.width * kZoomFractions.x,
                         box.getMinY() + box.size.height * kZoomFractions.y);
    // Where the zoom point stands in the window before the tap, to show later that the change of
    // anchor point makes no jump.
    const Vec2 zoomOnScreen = field->convertToWorldSpace(zoomPoint);
    // Drops the sounds made so far, so the counts below belong to the tap.
    takeAudioCalls();

    tap(targetCentreOnScreen());
    EXPECT_TRUE(field->getIsCorrect());
    const std::vector<std::string> calls = takeAudioCalls();
    EXPECT_EQ(effectsPlayed(calls, "SE_Zoom.mp3"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopMusic release=0"), 1);
    EXPECT_EQ(field->getActionByTag(GameLayer::kFollowActionTag), nullptr);
    // Scaling turns on the anchor point, which is given as a fraction of the field's size; it must
    // move to the zoom point before the field grows.
    EXPECT_EQ(field->getAnchorPoint(), Vec2(zoomPoint.x / kField.width, zoomPoint.y / kField.height));
    EXPECT_EQ(field->convertToWorldSpace(zoomPoint), zoomOnScreen);
    EXPECT_EQ(frontMob->getLocalZOrder(), GameLayer::kZOrderBigTarget + 1);

    // The clock has stopped, and touches do nothing.
    const float timer = game->getTimer();
    tap(windowPointOf(kMissPoint));
    EXPECT_TRUE(childrenTagged(GameLayer::kTagMiss).empty());

    unsigned elapsed = 0;
    // Steps to a time counted from the tap. Taking differences of whole tick counts keeps rounding
    // from adding up. The times must not go backwards, as the unsigned difference would wrap to a
    // huge step count.
    auto stepTo = [&](double seconds) {
        runner->step(ticks(seconds) - elapsed);
        elapsed = ticks(seconds);
    };

    stepTo(0.5);
    EXPECT_EQ(frontMob->getOpacity(), 255);
    EXPECT_EQ(field->getScale(), 1.0f);
    stepTo(0.75 - kTick);
    // The fade runs from 255 to 100 over 0.5 s and is one frame short of halfway, so a little
    // above 177.5.
    EXPECT_NEAR(frontMob->getOpacity(), 255 - (255 - 100) * (0.25 - kTick) / 0.5, 1);
    EXPECT_FALSE(bigTarget->isVisible());
    EXPECT_TRUE(target->isVisible());
    stepTo(0.75);
    EXPECT_TRUE(bigTarget->isVisible());
    EXPECT_FALSE(target->isVisible());
    // Eased in with rate 2: at half the close-up, a quarter of the way.
    EXPECT_FLOAT_EQ(field->getScale(), 1 + (kZoom - 1) * 0.25f);

    stepTo(1.0 - kTick);
    // One frame early there is no effect yet, which pins its start to the end of the zoom.
    EXPECT_EQ(field->getChildByTag(GameLayer::kTagEffect), nullptr);
    stepTo(1.0);
    EXPECT_EQ(frontMob->getOpacity(), 100);
    EXPECT_FLOAT_EQ(field->getScale(), kZoom);
    const Vec2 zoomed = field->convertToWorldSpace(zoomPoint);
    EXPECT_NEAR(zoomed.x, VisibleRect::center().x, 1e-3);
    EXPECT_NEAR(zoomed.y, VisibleRect::center().y, 1e-3);
    Node* effect = field->getChildByTag(GameLayer::kTagEffect);
    ASSERT_NE(effect, nullptr);
    // A child takes on the field's tenfold scale, so a tenth of it shows the effect at its own
    // size.
    EXPECT_FLOAT_EQ(effect->getScale(), 1 / kZoom);
    EXPECT_EQ(effect->getPosition(), field->getAnchorPointInPoints());
    EXPECT_NE(field->getChildByTag(GameLayer::kTagEffectText), nullptr);

    stepTo(3.0 - kTick);
    EXPECT_FALSE(game->getIsGameOver());
    stepTo(3.0);
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_TRUE(game->getIsGameClear());
    EXPECT_EQ(game->getTimer(), timer);
}

// Time up is followed by a wait of 1.5 s and a glide of the camera; at 2.5 s the target is marked
// and the game ends without a clear.
TEST_F(TapTest, AtTimeUpTheCameraGlidesToTheTargetAndMarksItBeforeThePlayEnds)
{
    startPlay();
    game->setTimer(0.25f);
    field->gameStart();
    runner->step(ticks(0.25));
    // A timer that has just reached 0 is not yet time up; the next frame finds it.
    EXPECT_EQ(game->getTimer(), 0.0f);
    EXPECT_TRUE(game->getIsCountDown());
    EXPECT_FALSE(field->getIsTimeOver());
    takeAudioCalls();
    const float missInterval = field->getMissInterval();

    runner->step();
    EXPECT_TRUE(field->getIsTimeOver());
    // The clock still ticks in the frame that finds the time up.
    EXPECT_EQ(game->getTimer(), -kTick);
    EXPECT_EQ(field->getMissInterval(), missInterval + kTick);
    const std::vector<std::string> calls = takeAudioCalls();
    EXPECT_EQ(effectsPlayed(calls, "SE_GameOver.mp3"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopMusic release=0"), 1);

    // From now on taps neither find nor miss, and the clock stands.
    tap(targetCentreOnScreen());
    tap(windowPointOf(kMissPoint));
    EXPECT_FALSE(field->getIsCorrect());
    EXPECT_TRUE(childrenTagged(GameLayer::kTagMiss).empty());
    // One frame short of 1.5 s after time up the camera hasn't started to move.
    runner->step(ticks(1.5) - 1);
    EXPECT_EQ(game->getTimer(), -kTick);
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 0u);

    const Rect hit = field->getTargetRectMust();
    // The camera can't centre a target close to the field's border, so the goal is the nearest
    // place it may take.
    const Vec2 goal = field->clampToCamera(Vec2(hit.getMidX(), hit.getMidY()));
    runner->step(ticks(2.5) - ticks(1.5));
    EXPECT_EQ(field->getChildByTag(GameLayer::kTagCorrectMark), nullptr);
    EXPECT_FALSE(game->getIsGameOver());
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 1u);

    runner->step();
    EXPECT_NEAR(anchor->getPosition().x, goal.x, 1e-3);
    EXPECT_NEAR(anchor->getPosition().y, goal.y, 1e-3);
    Node* mark = field->getChildByTag(GameLayer::kTagCorrectMark);
    ASSERT_NE(mark, nullptr);
    const Rect box = target->getBoundingBox();
    EXPECT_EQ(frameOf(mark), "main_correct.png");
    // Anchored at its top middle, the mark hangs down from 5 points above the target's top edge.
    EXPECT_EQ(mark->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(mark->getPosition(), Vec2(box.getMidX(), box.getMaxY() + 5));
    EXPECT_EQ(mark->getLocalZOrder(), GameLayer::kTagCorrectMark);
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_FALSE(game->getIsGameClear());
}

// With no target there is nothing to glide to or mark, yet the end must still come 2.5 s after
// time up.
TEST_F(TapTest, APlayWithoutATargetMissesEveryTapAndStillEndsOnTime)
{
    startPlay(false);
    field->gameStart();
    // Created after the start, so errors logged while the play was set up are not counted.
    LogCapture log;
    tap(windowPointOf(kTargetAt));
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 2u);
    EXPECT_FALSE(field->getIsCorrect());

    game->setTimer(0);
    runner->step();
    EXPECT_TRUE(field->getIsTimeOver());
    runner->step(ticks(2.5) - 1);
    EXPECT_FALSE(game->getIsGameOver());
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 0u);
    runner->step();
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_FALSE(game->getIsGameClear());
    EXPECT_EQ(field->getChildByTag(GameLayer::kTagCorrectMark), nullptr);
    EXPECT_EQ(playFieldErrors(log), 0);

    // The hint button finds nothing to show either.
    field->hint();
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 0u);
    // The one error comes from hint(); the play before it ran to its end without logging any.
    EXPECT_EQ(playFieldErrors(log), 1);
}

TEST_F(TapTest, APlayFieldWithoutAGameSceneHasNoClockButStillJudgesTaps)
{
    startFieldAlone();
    field->gameStart();
    runner->step(10);
    // Still 0.5 after ten frames, since no clock adds to it.
    EXPECT_EQ(field->getMissInterval(), 0.5f);
    EXPECT_FALSE(field->getIsTimeOver());

    tap(windowPointOf(kMissPoint));
    EXPECT_EQ(childrenTagged(GameLayer::kTagMiss).size(), 2u);
    tap(targetCentreOnScreen());
    EXPECT_TRUE(field->getIsCorrect());
    // Runs past the point where a game scene would be told of the end, which must do no harm when
    // there is none.
    runner->step(ticks(3.0));
    EXPECT_FLOAT_EQ(field->getScale(), kZoom);
}

TEST_F(TapTest, OnEveryShippedStageTheTargetShownByTheHintIsFoundByATap)
{
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        startShippedStage(stage);
        ASSERT_NE(target, nullptr);
        ASSERT_NE(bigTarget, nullptr);
        field->hint();
        // One frame more than the second the hint takes to bring the camera to the target.
        runner->step(ticks(1.0) + 1);

        const Rect box = target->getBoundingBox();
        const Vec2 onScreen = targetCentreOnScreen();
        const Rect visible = VisibleRect::getVisibleRect();
        // A tap outside the window or over the top frame would be ignored, so a stage that hid its
        // target there must fail here and not at the hit check.
        ASSERT_TRUE(visible.containsPoint(onScreen));
        ASSERT_LE(onScreen.y, visible.size.height - frameHeight("main_frame_back.png"));
        // Each stage brings its own zoom point, given as fractions of the target's box.
        const Vec2 zoomPoint(box.getMinX() + box.size.width * field->getAnchorPosMobBig().x,
                             box.getMinY() + box.size.height * field->getAnchorPosMobBig().y);

        tap(onScreen);
        EXPECT_TRUE(field->getIsCorrect());
        runner->step(ticks(0.75));
        EXPECT_TRUE(bigTarget->isVisible());
        EXPECT_FALSE(target->isVisible());
        runner->step(ticks(1.0) - ticks(0.75));
        const Vec2 zoomed = field->convertToWorldSpace(zoomPoint);
        EXPECT_NEAR(zoomed.x, VisibleRect::center().x, 1e-2);
        EXPECT_NEAR(zoomed.y, VisibleRect::center().y, 1e-2);
        EXPECT_NE(field->getChildByTag(GameLayer::kTagEffect), nullptr);
        runner->step(ticks(3.0) - ticks(1.0));
        EXPECT_TRUE(game->getIsGameOver());
        EXPECT_TRUE(game->getIsGameClear());
    }
}

TEST_F(TapTest, AShippedStageRunOutOfTimeMarksItsTarget)
{
    startShippedStage(1);
    ASSERT_NE(target, nullptr);
    // The clock has run one frame from the stage's play time.
    EXPECT_EQ(game->getTimer(), field->getGameTime() - kTick);
    // The first of the two frames brings the timer to 0 and the second finds the time up.
    game->setTimer(kTick);
    runner->step(2);
    EXPECT_TRUE(field->getIsTimeOver());
    runner->step(ticks(2.5));
    Node* mark = field->getChildByTag(GameLayer::kTagCorrectMark);
    ASSERT_NE(mark, nullptr);
    const Rect box = target->getBoundingBox();
    EXPECT_EQ(mark->getPosition(), Vec2(box.getMidX(), box.getMaxY() + 5));
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_FALSE(game->getIsGameClear());
}

} // namespace
