/*
 * Checks two effects of the play field over time: the hint, which moves the camera's anchor node
 * to the target, and the clear effect, which is shown on a zoomed field. Positions are compared
 * halfway and at the end, so both the path and the goal are fixed. Sizes and distances on the
 * zoomed field are divided by the zoom, since the field multiplies them again.
 */
#include "PlayFieldFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using HintEffectTest = PlayFieldFixture;

TEST_F(HintEffectTest, TheHintGlidesTheCameraTowardsTheTargetAsFarAsTheClampAllows)
{
    startPlay();
    // A target near the left edge: its hit rectangle's centre lies left of the clamp.
    const Rect hit(20, 600, 20, 40);
    field->setTargetRectMust(hit);
    const Vec2 start = anchor->getPosition();
    // The centre of the rectangle is (30, 620). The camera cannot go that far left, so the clamp
    // raises x and leaves y as it is; the two assertions below make sure the case really is of
    // that kind.
    const Vec2 goal = field->clampToCamera(Vec2(hit.getMidX(), hit.getMidY()));
    ASSERT_GT(goal.x, hit.getMidX());
    ASSERT_EQ(goal.y, hit.getMidY());

    field->hint();
    runner->step(ticks(0.5));
    // Half the way after half the time: the anchor moves at an even speed.
    EXPECT_NEAR(anchor->getPosition().x, start.x + (goal.x - start.x) * 0.5f, 1e-3);
    EXPECT_NEAR(anchor->getPosition().y, start.y + (goal.y - start.y) * 0.5f, 1e-3);
    runner->step(ticks(0.5));
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(anchor->getPosition().x, goal.x, 1e-3);
    EXPECT_NEAR(anchor->getPosition().y, goal.y, 1e-3);

    // The field followed: the target's hit rectangle ends left of the window centre.
    runner->step();
    const Vec2 hitOnScreen = field->convertToWorldSpace(Vec2(hit.getMidX(), hit.getMidY()));
    // The camera stopped at the clamp, short of the target's centre in x, so the target stays left
    // of the middle. In y it was not held back.
    EXPECT_LT(hitOnScreen.x, VisibleRect::center().x);
    EXPECT_NEAR(hitOnScreen.y, VisibleRect::center().y, 1e-3);

    // Called again at the goal, it runs another move that changes nothing.
    field->hint();
    EXPECT_EQ(anchor->getNumberOfRunningActions(), 1u);
    runner->step(ticks(1.0));
    EXPECT_NEAR(anchor->getPosition().x, goal.x, 1e-3);
}

TEST_F(HintEffectTest, TheClearEffectShowsAtNaturalSizeOnTheZoomedFieldAndTheTextBouncesFourTimes)
{
    startPlay();
    const float zoom = 10;
    // The effect is expected at the field's anchor point, so an uneven one is used to tell it from
    // the centre.
    field->setAnchorPoint(Vec2(0.25f, 0.75f));
    field->setScale(zoom);
    takeAudioCalls();

    field->createEffectLayer();
    const Vec2 at(kField.width * 0.25f, kField.height * 0.75f);
    Node* effect = field->getChildByTag(GameLayer::kTagEffect);
    Node* text = field->getChildByTag(GameLayer::kTagEffectText);
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(frameOf(effect), "main_effect_1.png");
    EXPECT_EQ(effect->getLocalZOrder(), GameLayer::kTagEffect);
    // The field's scale of 10 times 0.1 gives 1, the image's natural size on screen.
    EXPECT_FLOAT_EQ(effect->getScale(), 1 / zoom);
    EXPECT_EQ(effect->getPosition(), at);
    EXPECT_EQ(frameOf(text), "main_effect_text.png");
    EXPECT_EQ(text->getLocalZOrder(), GameLayer::kTagEffectText);
    EXPECT_EQ(text->getOpacity(), 0);
    EXPECT_EQ(text->getScale(), 0.0f);

    // The drop is a fifth of the visible height on screen. At a height of 480 that is 96, or 9.6
    // in the field's own units.
    const Vec2 low = at + Vec2(0, -VisibleRect::getVisibleRect().size.height * 0.2f / zoom);
    unsigned elapsed = 0;
    // Takes the time since the effect began and steps only the part still missing. Times must not
    // fall from call to call, because the difference is unsigned.
    auto stepTo = [&](double seconds) {
        runner->step(ticks(seconds) - elapsed);
        elapsed = ticks(seconds);
    };

    // The effect flips between its two frames every 0.1 s.
    stepTo(0.15);
    EXPECT_EQ(frameOf(effect), "main_effect_2.png");
    // One tick before the text starts, so the sound is shown to come with the text and not
    // earlier.
    stepTo(0.25 - kTick);
    EXPECT_EQ(effectsPlayed(takeAudioCalls(), "SE_Voice.mp3"), 0);
    EXPECT_EQ(frameOf(effect), "main_effect_1.png");
    stepTo(0.25);
    EXPECT_EQ(effectsPlayed(takeAudioCalls(), "SE_Voice.mp3"), 1);
    EXPECT_EQ(text->getPosition(), at);

    // Halfway through the first drop.
    stepTo(0.375);
    EXPECT_NEAR(text->getScale(), 0.5f / zoom, 1e-6);
    EXPECT_NEAR(text->getPosition().y, (at.y + low.y) / 2, 1e-3);
    EXPECT_EQ(text->getOpacity(), 255);

    // The fourth bounce starts at 2.25 s from nothing and ends at 3.0 s.
    stepTo(2.25 - kTick);
    EXPECT_EQ(text->getPosition(), low);
    EXPECT_FLOAT_EQ(text->getScale(), 1 / zoom);
    // A new bounce begins by hiding the text again; without that it would stay at the low point at
    // full size.
    stepTo(2.25);
    EXPECT_EQ(text->getOpacity(), 0);
    EXPECT_EQ(text->getScale(), 0.0f);
    stepTo(3.0 - kTick);
    EXPECT_EQ(text->getNumberOfRunningActions(), 1u);
    stepTo(3.0);
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(text->getPosition(), low);
    EXPECT_FLOAT_EQ(text->getScale(), 1 / zoom);
    EXPECT_EQ(text->getOpacity(), 255);
    // The text has finished, but the flipping of the two frames goes on.
    EXPECT_EQ(effect->getNumberOfRunningActions(), 1u);
}

} // namespace
