/*
 * Plays frame animations on a sprite and checks which frame is up after a counted number of ticks.
 * The fixture builds a running scene, four numbered frames and a separate original frame;
 * animate() turns the four frames into an action, and shown() maps the sprite's current frame back
 * to its number. Tests start actions, advance the runner and compare frame, opacity, scale or
 * position. Starting an action changes nothing by itself: the first effect comes with the next
 * step, so a check between runAction and step still finds the old state.
 */
#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"
#include "engine/sprites.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// A sprite in a running scene, four frames to animate it with, and the frame it shows first.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runner.installView(320, 480);
        Director::getInstance()->runWithScene(Scene::create());
        Texture2D* texture = Texture2D::create("frames.png", 256, 64);
        // Four 64-unit tiles side by side; the last one covers x from 192 to 256 and so ends at
        // the texture's right edge.
        for (int i = 0; i < 4; ++i)
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(64.0f * i, 0, 64, 64)));
        // Overlaps the first tile but is a frame object of its own, which is what lets shown()
        // tell it from frame 0 by pointer.
        original = SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
        sprite = Sprite::createWithSpriteFrame(original.get());
        Director::getInstance()->getRunningScene()->addChild(sprite);
    }

    Animate* animate(float delay, unsigned loops = 1, bool restore = false)
    {
        std::vector<SpriteFrame*> list;
        for (const RefPtr<SpriteFrame>& frame : frames)
            list.push_back(frame.get());
        Animation* animation = Animation::createWithSpriteFrames(list, delay, loops);
        animation->setRestoreOriginalFrame(restore);
        return Animate::create(animation);
    }
    // Index of the shown frame in `frames`, -1 for the original.
    int shown() const
    {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (sprite->getSpriteFrame() == frames[i].get())
                return static_cast<int>(i);
        // -2 stands for a frame that is neither one of the four nor the original, so it fails a
        // comparison with either.
        return sprite->getSpriteFrame() == original.get() ? -1 : -2;
    }

    // Declared first and so destroyed last: the frame references below are given up while the
    // runner still exists.
    HeadlessRunner runner{Size(640, 960)};
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<SpriteFrame> original;
    Sprite* sprite = nullptr;
};

TEST_F(AnimateTest, ShowsFrameKFromKDelaysOnAndKeepsOrRestoresAtTheEnd)
{
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        // The run that keeps its last frame leaves frame 3 up, so the second run has to start from
        // the original again.
        sprite->setSpriteFrame(original.get());
        sprite->runAction(animate(0.1f, 1, restore));
        EXPECT_EQ(shown(), -1);
        // Ticks 1..24 of 1/60 s; the frames change at 0.1, 0.2 and 0.3 s.
        std::vector<int> seen;
        for (int tick = 1; tick <= 24; ++tick) {
            runner.step();
            seen.push_back(shown());
        }
        // Frame 0 gets only 5 ticks because tick 6 already reaches 0.1 s. Frames 1, 2 and 3 get 6
        // each, up to tick 23, and tick 24 reaches 0.4 s, the end, where the restore flag decides.
        std::vector<int> expected;
        for (int k = 0; k < 4; ++k)
            expected.insert(expected.end(), k == 0 ? 5 : 6, k);
        expected.push_back(restore ? -1 : 3);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, LoopsAndReverse)
{
    Animate* looped = animate(0.1f, 2);
    EXPECT_FLOAT_EQ(looped->getDuration(), 0.8f);
    EXPECT_FLOAT_EQ(looped->getAnimation()->getDuration(), 0.8f);
    sprite->runAction(looped);
    // 24 ticks are 0.4 s, one full loop: the boundary already belongs to the second loop, so frame
    // 0 shows again.
    runner.step(24);
    EXPECT_EQ(shown(), 0);
    runner.step(24);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    Animate* backward = animate(0.1f)->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_EQ(backward->getAnimation()->getFrames().front(), frames[3].get());
    sprite->runAction(backward);
    runner.step();
    EXPECT_EQ(shown(), 3);
    // 25 ticks in all, one past the 0.4 s run, so the reversed list has ended on its last entry,
    // frame 0.
    runner.step(24);
    EXPECT_EQ(shown(), 0);
}

TEST_F(AnimateTest, ASingleFrameSwapShowsFromTheNextTickAndEnds)
{
    // How the game changes a sprite's frame: a one-frame animation of 1/60 s.
    Animation* swap = Animation::createWithSpriteFrames({frames[2].get()}, 1.0f / 60);
    // The animation lasts just one tick, so it starts and ends within the same step and must still
    // leave its frame on the sprite.
    sprite->runAction(Animate::create(swap));
    EXPECT_EQ(shown(), -1);
    runner.step();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, FrameSwapsInARepeatedSequenceCarryTheirTime)
{
    auto swapTo = [this](int k) {
        return Animate::create(Animation::createWithSpriteFrames({frames[k].get()}, 1.0f / 60));
    };
    sprite->runAction(RepeatForever::create(
        Sequence::create(swapTo(1), DelayTime::create(2), swapTo(2), DelayTime::create(2), nullptr)));
    // Each swap starts 2 s + 1/60 s after the one before: in ticks 1, 121, 242.
    runner.step();
    // The first swap starts at time 0 and shows in tick 1; the second starts after 121 ticks'
    // worth of time and shows in tick 121 itself. Hence the steps to ticks 120, 121, 241 and 242
    // look at both sides of each change.
    EXPECT_EQ(shown(), 1);
    runner.step(119);
    EXPECT_EQ(shown(), 1);
    runner.step();
    EXPECT_EQ(shown(), 2);
    runner.step(120);
    EXPECT_EQ(shown(), 2);
    runner.step();
    EXPECT_EQ(shown(), 1);
}

TEST_F(AnimateTest, InASequenceWithTintAndFadeLikeAnExplosion)
{
    // The tint of zero length uses no time, so the animation has its whole 0.4 s in the first 24
    // ticks and the fade takes the next 6.
    sprite->runAction(
        Sequence::create(TintTo::create(0, 255, 255, 255), animate(0.1f), FadeOut::create(0.1f), nullptr));
    runner.step(24);
    EXPECT_EQ(shown(), 3);
    EXPECT_EQ(sprite->getOpacity(), 255);
    runner.step(6);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_NE(sprite->getParent(), nullptr);
}

TEST_F(AnimateTest, CountdownPulsesEndWithTheirSecond)
{
    // 2.3 s left: the first 0.3 s show nothing (a zero-length pulse), then three
    // images, each with a pulse of 1 s that fades in, holds and fades out.
    auto pulse = [](float grow, float hold, float shrink) {
        return Sequence::create(
            Spawn::create(ScaleTo::create(grow, 1), FadeIn::create(grow), nullptr), DelayTime::create(hold),
            Spawn::create(ScaleTo::create(shrink, 0.1f), FadeOut::create(shrink), nullptr), nullptr);
    };
    sprite->setOpacity(0);
    sprite->setScale(0.1f);
    Animation* images = Animation::createWithSpriteFrames({frames[0].get(), frames[1].get(), frames[2].get()}, 1);
    // The delay gives the first spawn its 0.3 s, since the zero-length pulse is over at once. In
    // the second spawn three images of 1 s run beside three pulses of 0.25 + 0.5 + 0.25 s, so both
    // change over together.
    sprite->runAction(Sequence::create(
        Spawn::create(DelayTime::create(0.3f), pulse(0, 0, 0), nullptr),
        Spawn::create(Animate::create(images), Repeat::create(pulse(0.25f, 0.5f, 0.25f), 3), nullptr), nullptr));
    struct Moment {
        unsigned tick;
        int frame;
        int opacity;
        float scale;
    } moments[] = {
        {1, -1, 0, 0.1f}, {18, 0, 0, 0.1f}, {48, 0, 255, 1},
        {78, 1, 0, 0.1f}, // each second ends where the next begins
        {108, 1, 255, 1}, {168, 2, 255, 1}, {198, 2, 0, 0.1f},
    };
    unsigned now = 0;
    // The ticks in the table count from the start, so only the difference is stepped. Tick 48 is
    // 0.8 s, half a second into the first image and thus in the hold: full opacity and scale 1.
    for (const Moment& m : moments) {
        runner.step(m.tick - now);
        now = m.tick;
        SCOPED_TRACE(m.tick);
        EXPECT_EQ(shown(), m.frame);
        EXPECT_NEAR(sprite->getOpacity(), m.opacity, 1);
        EXPECT_NEAR(sprite->getScale(), m.scale, 1e-3);
    }
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, EdgeCases)
{
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    // Null entries are dropped and take no time: one frame of 0.5 s in 3 loops gives 1.5 s.
    Animation* withHoles = Animation::createWithSpriteFrames({nullptr, frames[1].get(), nullptr}, 0.5f, 3);
    EXPECT_EQ(withHoles->getFrames().size(), 1u);
    EXPECT_FLOAT_EQ(withHoles->getDuration(), 1.5f);

    // On a plain node it only takes its time; an empty animation changes nothing.
    Node* node = Node::create();
    Director::getInstance()->getRunningScene()->addChild(node);
    // The Place after the animation shows when its time is used up: not yet in tick 23, but in
    // tick 24, at 0.4 s.
    node->runAction(Sequence::create(animate(0.1f), Place::create({1, 1}), nullptr));
    sprite->runAction(Animate::create(Animation::createWithSpriteFrames({}, 0.1f)));
    runner.step(23);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    runner.step();
    EXPECT_EQ(node->getPosition(), Vec2(1, 1));
    EXPECT_EQ(shown(), -1);

    Animate* copy = animate(0.1f, 2, true)->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.8f);
    EXPECT_TRUE(copy->getAnimation()->getRestoreOriginalFrame());
}

} // namespace
