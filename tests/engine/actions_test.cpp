/*
 * Runs actions on nodes in a live scene and checks, tick by tick, when they finish and what they
 * leave behind. The fixture builds a new headless runner and scene for each test. A test attaches
 * actions to a node, steps the runner, and then reads the node's properties or a list of frame
 * numbers written by callbacks. Expected frame numbers start at 1 in the first step, so a duration
 * of n ticks ends in frame n when its action was attached before any stepping. The later groups
 * stop, remove, clone and reverse actions, and there object lifetime matters as much as timing.
 */
#include "engine/actions.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <typeinfo>
#include <vector>

namespace {

using namespace engine;

// Length of one tick in seconds, used to compute expected progress. The durations in the tests are
// mostly chosen as whole ticks: 0.1 s is 6, 0.25 s is 15 and 0.5 s is 30.
constexpr float kTick = 1.0f / 60;

// A running scene on a 320 × 480 window, stepped by exact ticks.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view has to be in place before the scene is started, and getRunningScene is asked
        // only after runWithScene, so the pointer kept here is the scene that the steps will
        // drive.
        runner.installView(320, 480);
        director = Director::getInstance();
        director->runWithScene(Scene::create());
        scene = director->getRunningScene();
    }

    Node* addNode()
    {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
    void tick(unsigned count = 1) { runner.step(count); }
    std::uint64_t frame() const { return director->getTotalFrames(); }
    // A call that notes the tick in which it runs.
    CallFunc* recordTick(std::vector<std::uint64_t>& ticks)
    {
        // The callback holds a reference to the caller's vector, so the vector has to outlive the
        // last tick in which the action can run.
        return CallFunc::create([this, &ticks] { ticks.push_back(frame()); });
    }

    HeadlessRunner runner{Size(640, 960)};
    Director* director = nullptr;
    Scene* scene = nullptr;
};

// A node that reports its destruction.
class ProbeNode : public Node {
public:
    // The constructor hands the initial reference to the autorelease pool, so a test writes a
    // plain new and no release. From then on the node lives through whatever retains it, such as a
    // parent or a running action.
    explicit ProbeNode(bool* destroyed)
        : m_destroyed(destroyed)
    {
        autorelease();
    }
    ~ProbeNode() override { *m_destroyed = true; }

private:
    // Written from the destructor, so the flag must be declared where it outlives the node.
    bool* m_destroyed;
};

// -- Time: overshoot, zero-length actions, composites --------------------------------------------

TEST_F(ActionsTest, SequenceCarriesOvershootIntoTheNextAction)
{
    std::vector<std::uint64_t> ticks;
    addNode()->runAction(
        Sequence::create(DelayTime::create(0.5f), DelayTime::create(0.25f), recordTick(ticks), nullptr));
    // After 44 ticks 0.733 s have passed, just short of the 0.75 s total, and tick 45 reaches it.
    // If a child began only in the tick after its predecessor ended, the call would come in tick
    // 46.
    tick(44);
    EXPECT_TRUE(ticks.empty());
    tick(1);
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{45});
}

TEST_F(ActionsTest, InstantAndZeroLengthActionsCompleteInTheTickThatReachesThem)
{
    std::vector<std::uint64_t> ticks;
    Node* node = addNode();
    // All seven children have length zero, so the sequence must go on through them within one
    // step. One child per tick would spread the recorded frames instead of giving 1 four times.
    node->runAction(Sequence::create(recordTick(ticks), recordTick(ticks), DelayTime::create(0), recordTick(ticks),
                                     MoveTo::create(0, {5, 6}), recordTick(ticks), nullptr));
    tick();
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{1, 1, 1, 1}));
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AnActionStartedDuringATickFirstStepsInTheNext)
{
    Node* node = addNode();
    // The inner action is added while tick 1 is being walked. It must not join that walk, so the
    // position is still the origin after tick 1 and changes in tick 2.
    node->runAction(CallFunc::create([node] { node->runAction(Place::create({7, 7})); }));
    tick();
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    tick();
    EXPECT_EQ(node->getPosition(), Vec2(7, 7));
}

TEST_F(ActionsTest, DurationsOfComposites)
{
    // The actions are only measured and never run, so the empty callback is not called. A sequence
    // sums, 0.5 + 0.25 + 0 = 0.75; a spawn takes the maximum, 1.5; a repeat multiplies, 3 × 0.75 =
    // 2.25; easing changes the pace but not the length.
    Sequence* sequence =
        Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.25f, {}), CallFunc::create({}), nullptr);
    Spawn* spawn = Spawn::create(DelayTime::create(0.5f), ScaleTo::create(1.5f, 2), nullptr);
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(Repeat::create(sequence, 3)->getDuration(), 2.25f);
    EXPECT_FLOAT_EQ(EaseIn::create(spawn, 2)->getDuration(), 1.5f);
}

TEST_F(ActionsTest, SpawnRunsTogetherAndEndsWithTheLongest)
{
    std::vector<std::uint64_t> ticks;
    Node* node = addNode();
    node->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.25f, {10, 0}), DelayTime::create(0.5f), FadeTo::create(0.5f, 0), nullptr),
        recordTick(ticks), nullptr));
    // At tick 15 the 0.25 s move is complete while the 0.5 s fade is halfway from 255 to 0, about
    // 128. The move must hold its end value until the spawn itself ends at tick 30, and only then
    // may the sequence go on to the call.
    tick(15);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    tick(14);
    EXPECT_TRUE(ticks.empty());
    tick(1);
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{30});
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionsTest, RepeatRestartsItsActionAndCarriesTheOvershoot)
{
    std::vector<std::uint64_t> passes, after;
    Node* node = addNode();
    node->runAction(
        Sequence::create(Repeat::create(Sequence::create(DelayTime::create(0.25f), recordTick(passes), nullptr), 3),
                         recordTick(after), nullptr));
    // Each pass lasts 15 ticks, so the calls fall in 15, 30 and 45. The action after the repeat
    // shares tick 45 with the last pass, and the 15 further ticks would expose a fourth one.
    tick(60);
    EXPECT_EQ(passes, (std::vector<std::uint64_t>{15, 30, 45}));
    EXPECT_EQ(after, std::vector<std::uint64_t>{45});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatOfMovesRestartsFromWhereEachPassBegins)
{
    Node* node = addNode();
    // A relative move has to take its start anew in each pass. Four passes of 10 then add up to
    // 40, whereas a start kept from the first pass would bring the node back and end at 10.
    node->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 4));
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4); // the next pass has begun with the tick's remainder
    tick(45);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroLengthRepeatsRunAllPassesAtOnceButForeverOncePerTick)
{
    int finite = 0, endless = 0;
    Node* node = addNode();
    node->runAction(Repeat::create(CallFunc::create([&finite] { ++finite; }), 5));
    // An endless repeat of something that takes no time would never use up a tick, so it has to be
    // limited to one pass per tick. The finite repeat above ends by itself and may run all five
    // passes at once.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&endless] { ++endless; }), nullptr)));
    tick();
    EXPECT_EQ(finite, 5);
    EXPECT_EQ(endless, 1);
    tick(4);
    EXPECT_EQ(finite, 5);
    EXPECT_EQ(endless, 5);
}

TEST_F(ActionsTest, RepeatForeverCarriesTheOvershootAcrossPasses)
{
    std::vector<std::uint64_t> ticks;
    addNode()->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), recordTick(ticks), nullptr)));
    // Ten passes of 0.1 s fill the 60 ticks, so the calls must fall on the multiples of six
    // without drifting.
    tick(60);
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
}

TEST_F(ActionsTest, RepeatForeverOfASequenceWithTinyWaitsEndsEveryTick)
{
    int calls = 0;
    // Taking 1e-30 from a remainder of 1/60 leaves the float unchanged, so a loop that carried the
    // overshoot until it was spent would never end. One pass per tick is expected here, giving 3
    // calls in 3 ticks.
    addNode()->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(1e-30f), CallFunc::create([&calls] { ++calls; }), nullptr)));
    tick(3);
    EXPECT_EQ(calls, 3);
}

// -- Values: start read at start, exact ends, easing ---------------------------------------------

struct EndValueCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. Each call builds a new
    // action for its node.
    FiniteTimeAction* (*make)();
    // Progress is the fraction of the duration that has passed. At 1 the position and scale checks
    // compare exactly; below 1 they allow rounding or check nothing.
    void (*check)(const Node& node, float progress);
};

TEST_F(ActionsTest, IntervalActionsInterpolateAndLandExactlyOnTheirEnd)
{
    // The expected values start from what the loop below sets: position (10, 20), scale (1, 2),
    // opacity 50 and colour (200, 100, 50). At progress 1/3 FadeTo should give 50 + 50/3, about
    // 66.7. The tolerance of 0.51 covers rounding to a whole channel value.
    const EndValueCase cases[] = {
        {"MoveTo",
         [] {
             return static_cast<FiniteTimeAction*>(MoveTo::create(0.3f, {30.3f, -0.1f}));
         },
         [](const Node& n, float p) {
             if (p < 1) {
                 EXPECT_NEAR(n.getPositionX(), 10 + 20.3f * p, 1e-3);
             } else {
                 // Exact on purpose: start plus difference can miss the requested float by a
                 // rounding step, so the action must land on the target value itself.
                 EXPECT_EQ(n.getPosition(), Vec2(30.3f, -0.1f));
             }
         }},
        {"MoveBy",
         [] {
             return static_cast<FiniteTimeAction*>(MoveBy::create(0.3f, {0.1f, 0.2f}));
         },
         [](const Node& n, float p) {
             if (p >= 1) {
                 // The expected end is the same float sum of start and offset, so it carries the
                 // same rounding and can be compared exactly.
                 EXPECT_EQ(n.getPosition(), Vec2(10, 20) + Vec2(0.1f, 0.2f));
             }
         }},
        {"ScaleTo", [] { return static_cast<FiniteTimeAction*>(ScaleTo::create(0.3f, 0.1f, 3)); },
         [](const Node& n, float p) {
             if (p < 1) {
                 EXPECT_NEAR(n.getScaleY(), 2 + p, 1e-4);
             } else {
                 EXPECT_TRUE(n.getScaleX() == 0.1f && n.getScaleY() == 3.0f);
             }
         }},
        {"FadeTo", [] { return static_cast<FiniteTimeAction*>(FadeTo::create(0.3f, 100)); },
         [](const Node& n, float p) { EXPECT_NEAR(n.getOpacity(), 50 + 50 * p, 0.51); }},
        {"FadeIn", [] { return static_cast<FiniteTimeAction*>(FadeIn::create(0.3f)); },
         [](const Node& n, float p) { EXPECT_NEAR(n.getOpacity(), 50 + 205 * p, 0.51); }},
        {"FadeOut", [] { return static_cast<FiniteTimeAction*>(FadeOut::create(0.3f)); },
         [](const Node& n, float p) { EXPECT_NEAR(n.getOpacity(), 50 - 50 * p, 0.51); }},
        {"TintTo", [] { return static_cast<FiniteTimeAction*>(TintTo::create(0.3f, 0, 100, 255)); },
         [](const Node& n, float p) {
             EXPECT_NEAR(n.getColor().r, 200 - 200 * p, 0.51);
             EXPECT_NEAR(n.getColor().g, 100, 0.51);
             EXPECT_NEAR(n.getColor().b, 50 + 205 * p, 0.51);
         }},
    };
    for (const EndValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode();
        node->setPosition(10, 20);
        node->setScale(1, 2);
        node->setOpacity(50);
        node->setColor(Color3B(200, 100, 50));
        node->runAction(c.make());
        tick(6);
        // Six ticks are 0.1 s of 0.3 s, so progress is 1/3. The next twelve bring the total to 18
        // ticks, which is the whole duration.
        c.check(*node, 6 * kTick / 0.3f);
        tick(12);
        c.check(*node, 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ActionsInASequenceReadTheirStartWhenReached)
{
    Node* node = addNode();
    // The first move reaches x = 100 at tick 15, and the second is halfway back at tick 30, so x
    // is 50. Had the second move read its start when the sequence was launched, it would go from 0
    // to 0 and x would be 0.
    node->runAction(Sequence::create(MoveBy::create(0.25f, {100, 0}), MoveTo::create(0.5f, {0, 0}), nullptr));
    tick(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
}

TEST_F(ActionsTest, EaseInMapsProgressToItsPowerOverASpawn)
{
    Node* node = addNode();
    node->runAction(
        EaseIn::create(Spawn::create(MoveTo::create(0.5f, {100, 200}), ScaleTo::create(0.5f, 10), nullptr), 2));
    tick(15); // progress 0.5 → 0.25
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    // The eased progress of 0.25 applies to the change and not to the end value: from scale 1 to
    // 10 this gives 1 + 9 × 0.25 = 3.25.
    EXPECT_NEAR(node->getScale(), 1 + 9 * 0.25f, 1e-4);
    tick(15);
    EXPECT_EQ(node->getPosition(), Vec2(100, 200));
    EXPECT_EQ(node->getScale(), 10.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EaseInOverASequenceRunsEachChildAndEachCallOnce)
{
    int calls = 0;
    Node* node = addNode();
    // A rate of 1 leaves progress linear, so tick 45 of 60 is 0.75 of the sequence. That is past
    // the first move and the call, and halfway through the second move, hence y = 50. The finished
    // children must not run again on later updates.
    node->runAction(
        EaseIn::create(Sequence::create(MoveTo::create(0.5f, {100, 0}), CallFunc::create([&calls] { ++calls; }),
                                        MoveTo::create(0.5f, {100, 100}), nullptr),
                       1));
    tick(45);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    tick(15);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

// -- Tags, entering, pause -------------------------------------------------------------------

TEST_F(ActionsTest, TagsFindAndStopTheFirstActionWithTheTag)
{
    Node* node = addNode();
    Action* first = node->runAction(MoveBy::create(1, {60, 0}));
    Action* second = node->runAction(ScaleTo::create(1, 3));
    // Both actions share a tag, so lookup and stopping go by the order in which they were started,
    // and one stop call removes one action only. The scale therefore goes on to 2, halfway from 1
    // to 3, while x stays 0.
    first->setTag(1);
    second->setTag(1);
    EXPECT_EQ(node->getActionByTag(1), first);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), second);
    tick(30);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_NEAR(node->getScale(), 2, 1e-4);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsWaitUntilTheirNodeHasEntered)
{
    // The test holds its own reference because the node has no parent at first and again after the
    // removal below.
    RefPtr<Node> node = Node::create();
    node->runAction(MoveTo::create(0.5f, {30, 0}));
    tick(100);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node.get());
    tick(15);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    // Passing false keeps the action, which stands still while the node is out of the scene. Only
    // the 15 + 15 ticks spent inside count towards the 0.5 s, so the move ends exactly at 30.
    node->removeFromParentAndCleanup(false);
    tick(100);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    scene->addChild(node.get());
    tick(15);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionsTest, PauseStopsTimeAndResumeContinuesWhereItStood)
{
    std::vector<std::uint64_t> ticks;
    Node* node = addNode();
    node->runAction(Sequence::create(MoveTo::create(0.5f, {30, 0}), recordTick(ticks), nullptr));
    tick(10);
    director->pause();
    tick(100);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    director->resume();
    tick(20);
    // Frames are still counted during the pause although actions stand still: 10 ticks before it,
    // 100 within it and 20 after it make 130.
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{130});
}

// -- Removal and stopping from inside a step -------------------------------------------------

TEST_F(ActionsTest, RemoveSelfRemovesTheNodeWithCleanupWhileStepping)
{
    bool destroyed = false, childDestroyed = false;
    auto* node = new ProbeNode(&destroyed);
    auto* child = new ProbeNode(&childDestroyed);
    node->addChild(child);
    scene->addChild(node);
    int later = 0;
    // The child's loop was started first, so in tick 6 it still steps before the removal and
    // reaches 6. The removal must then stop the child's actions as well as the node's own.
    child->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&later] { ++later; }), nullptr)));
    node->runAction(MoveBy::create(10, {100, 0}));
    // The delay of 0.1 s puts the removal in tick 6. The call behind it must not run; if it did,
    // the counter would read 106.
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&later] { later += 100; }), nullptr));
    // Later in the walk than the removal: the clean-up must stop it before it steps.
    node->runAction(MoveBy::create(10, {0, 100}));
    tick(6);
    // Nothing else retains the two nodes, so both pointers dangle from here on and the checks use
    // only the flags, the counter and the scene.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(childDestroyed);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(later, 6);
    tick();
    EXPECT_EQ(later, 6);
}

TEST_F(ActionsTest, RemoveSelfWithoutCleanupLeavesOtherActionsWaiting)
{
    RefPtr<Node> node = addNode();
    node->runAction(Sequence::create(RemoveSelf::create(false), nullptr));
    node->runAction(MoveTo::create(0.5f, {30, 0}));
    tick(10);
    EXPECT_EQ(node->getParent(), nullptr);
    // The sequence has finished and is gone, while the move stays registered and waits for the
    // node to return to a scene.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene->addChild(node.get());
    tick(30);
    EXPECT_EQ(node->getPositionX(), 30);
}

TEST_F(ActionsTest, NothingRunsAfterACompositeIsStoppedFromInsideItsStep)
{
    int after = 0;
    Node* node = addNode();
    auto stopAll = [node] { return CallFunc::create([node] { node->stopAllActions(); }); };
    auto count = [&after] { return CallFunc::create([&after] { ++after; }); };
    // The lambdas return different action types, which std::function converts to Action*. Each
    // composite stops all actions of the node in its first child, so neither its later children,
    // nor another pass, nor the separate count action started after it may run.
    const std::function<Action*()> makers[] = {
        [&] { return Sequence::create(stopAll(), count(), nullptr); },
        [&] { return Spawn::create(stopAll(), count(), nullptr); },
        [&] { return Repeat::create(Sequence::create(stopAll(), count(), nullptr), 3); },
        [&] { return Repeat::create(stopAll(), 3); },
        [&] { return RepeatForever::create(Sequence::create(stopAll(), count(), nullptr)); },
        [&] { return EaseIn::create(Sequence::create(stopAll(), count(), nullptr), 2); },
    };
    for (const auto& make : makers) {
        node->runAction(make());
        node->runAction(count());
        // The second tick would reveal an action that survived the stop and was merely late. The
        // node is reused, so a leftover would also spoil the next case.
        tick(2);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ACallMayStopItsOwnActionByTagAndStartAnother)
{
    std::vector<std::uint64_t> ticks;
    Node* node = addNode();
    // The loop's call comes in tick 30 and stops the loop that owns it. The lambda goes on using
    // its captures afterwards, so the action has to stay alive until its step returns. The new
    // sequence first steps in tick 31 and ends its 15 ticks in 45.
    Action* looping = RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&, node] {
                             node->stopActionByTag(3);
                             node->runAction(Sequence::create(DelayTime::create(0.25f), recordTick(ticks), nullptr));
                         }),
                         nullptr));
    looping->setTag(3);
    node->runAction(looping);
    // Had the loop survived its own stop, it would call again in tick 60 and record a further
    // frame in 75, well within these 120 ticks.
    tick(120);
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{45});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, AnActionStoppedAndRunAgainWithinATickStepsOncePerTick)
{
    Node* mover = addNode();
    Node* reference = addNode();
    Node* caller = addNode();
    Action* move = MoveBy::create(1, Vec2(60, 0));
    // The test's own reference keeps the move alive between stopAction and runAction, and it is
    // the one that remains in the count at the end.
    move->retain();
    // The call's entry comes before the move's, so the walk still reaches the old entry after the restart.
    caller->runAction(CallFunc::create([&] {
        mover->stopAction(move);
        mover->runAction(move);
        reference->runAction(MoveBy::create(1, Vec2(60, 0)));
    }));
    mover->runAction(move);
    // Both moves are started in tick 1 and first step in tick 2, so each has made 10 steps after
    // 11 ticks. If the old entry also stepped the restarted move, the mover would be ahead of the
    // reference.
    tick(11);
    EXPECT_FLOAT_EQ(mover->getPositionX(), reference->getPositionX());
    mover->stopAllActions();
    tick(1);
    EXPECT_EQ(move->getReferenceCount(), 1u) << "every entry the manager held is released";
    move->release();
}

TEST_F(ActionsTest, ARunningActionKeepsItsTargetAlive)
{
    bool destroyed = false;
    auto* node = new ProbeNode(&destroyed);
    scene->addChild(node);
    // Once the node has left the scene, the running sequence is its only owner. Stopping the
    // sequence therefore destroys the node at once, and just the flag may be read after that.
    node->runAction(
        Sequence::create(RemoveSelf::create(false), DelayTime::create(0.1f), Place::create({1, 1}), nullptr));
    tick(3);
    EXPECT_FALSE(destroyed); // out of the scene: the rest of the sequence waits, the node stays alive
    node->stopAllActions();
    EXPECT_TRUE(destroyed);
}

// -- Construction, clone and reverse ------------------------------------------------------------

TEST_F(ActionsTest, CompositesOfOneActionWorkAndOfNoneAreNull)
{
    Node* node = addNode();
    node->runAction(Sequence::create(MoveTo::create(0.1f, {1, 2}), nullptr));
    node->runAction(Spawn::create(ScaleTo::create(0.1f, 4), nullptr));
    tick(6);
    EXPECT_EQ(node->getPosition(), Vec2(1, 2));
    EXPECT_EQ(node->getScale(), 4.0f);

    // The null pointer ends the argument list, so these two calls describe composites with no
    // children.
    EXPECT_EQ(Sequence::create(nullptr), nullptr);
    EXPECT_EQ(Spawn::create(nullptr), nullptr);
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // In a vector a null is an element and not an end mark. It makes the whole composite fail
    // instead of cutting the list short after the delay.
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // A rate of 0 is refused even though the inner action is valid.
    EXPECT_EQ(EaseIn::create(DelayTime::create(1), 0), nullptr);
}

TEST_F(ActionsTest, ClonesRunIndependentlyOfTheOriginal)
{
    Node* a = addNode();
    Node* b = addNode();
    int calls = 0;
    auto* original = Sequence::create(MoveBy::create(0.5f, {10, 0}),
                                      Spawn::create(FadeOut::create(0.5f), TintTo::create(0.5f, 1, 2, 3), nullptr),
                                      Repeat::create(EaseIn::create(ScaleTo::create(0.25f, 2), 2), 2),
                                      CallFunc::create([&calls] { ++calls; }), nullptr);
    a->runAction(original);
    tick(30);
    // The clone is taken while the original is 30 ticks into its run, yet it must start from the
    // beginning. Its length is 0.5 + 0.5 + 2 × 0.25 = 1.5 s, exactly the 90 ticks that follow.
    b->runAction(original->clone());
    tick(90);
    EXPECT_EQ(b->getPosition(), Vec2(10, 0));
    EXPECT_EQ(b->getOpacity(), 0);
    EXPECT_EQ(b->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(b->getScale(), 2.0f);
    // Both callbacks refer to the same counter, so the original and the clone add one each.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a->getScale(), 2.0f);

    for (Action* action : std::vector<Action*>{RepeatForever::create(DelayTime::create(1)), Place::create({}),
                                               Show::create(), Hide::create(), RemoveSelf::create(),
                                               FadeTo::create(1, 3), FadeIn::create(1), MoveTo::create(1, {})}) {
        Action* copy = action->clone();
        ASSERT_NE(copy, nullptr);
        // Applied to a dereferenced pointer, typeid gives the dynamic type, so a clone that came
        // back as a base class, such as a plain fade for FadeIn, would fail.
        EXPECT_EQ(typeid(*copy), typeid(*action));
    }
}

TEST_F(ActionsTest, ReversesUndoWhereThereIsANaturalReverse)
{
    Node* node = addNode();
    std::vector<int> order;
    auto* forward = Sequence::create(MoveBy::create(0.25f, {40, 0}), CallFunc::create([&order] { order.push_back(1); }),
                                     Repeat::create(MoveBy::create(0.125f, {0, 10}), 2), Hide::create(), nullptr);
    Sequence* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration());
    // Each half lasts 0.25 + 2 × 0.125 = 0.5 s, together 60 ticks. The way back shows the node,
    // moves it down 20 and then left 40. A call has no opposite, so it simply runs again and order
    // ends with two entries.
    node->runAction(Sequence::create(forward, backward, nullptr));
    tick(60);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(order.size(), 2u);

    // One child without a reverse, here the absolute move, makes the reverse of the whole sequence
    // null.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {}), MoveTo::create(1, {}), nullptr)->reverse(), nullptr);
    EXPECT_NE(Spawn::create(MoveBy::create(1, {}), DelayTime::create(2), nullptr)->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
}

} // namespace

// Many nodes stopped at once outside a tick, then all actions: every action is released
// exactly once, whatever the manager does with its bookkeeping in between.
TEST_F(ActionsTest, StoppingManyNodesAndThenEverythingReleasesEachActionOnce)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 300; ++i) {
        Node* node = addNode();
        // Neither action can end by itself during this test, so the counts below change only
        // through the explicit stops. The 300 nodes start with 600 actions, and stopping each
        // second node leaves 300 for removeAllActions.
        node->runAction(RepeatForever::create(DelayTime::create(1)));
        node->runAction(MoveBy::create(5, {1, 0}));
        nodes.push_back(node);
    }
    tick(1);
    for (std::size_t i = 0; i < nodes.size(); i += 2)
        nodes[i]->stopAllActions();
    EXPECT_EQ(nodes[0]->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 2u);
    Director::getInstance()->getActionManager()->removeAllActions();
    for (Node* node : nodes)
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // One more step after the emptying, in which an entry left behind would still be walked.
    tick(1);
}
