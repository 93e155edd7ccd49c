// Waiting actions are parked by the action manager and woken in the tick in which
// they change something. Every run here is checked against the same actions
// stepped in every tick (parking off), event for event and bit for bit, or against
// tick numbers worked out from the float tick length.

#include "engine/actions.h"
#include "engine/actions/IdleSteps.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine;

// What happened, tick by tick; doubles in hex so that a difference in the last bit shows.
struct Trace {
    // The director's frame count leads the line, so the same event in a different tick makes two
    // traces differ. Text beyond the buffer is cut off.
    void add(const std::string& what)
    {
        char line[160];
        std::snprintf(line, sizeof line, "t%" PRIu64 " %s", Director::getInstance()->getTotalFrames(), what.c_str());
        lines.emplace_back(line);
    }
    void add(const std::string& what, double value)
    {
        char text[120];
        // %a writes the value without rounding, whereas a decimal format of few digits could make
        // two different doubles look alike.
        std::snprintf(text, sizeof text, "%s %a", what.c_str(), value);
        add(std::string(text));
    }
    std::vector<std::string> lines;
};

// Notes every time it is handed: after a wait, the first one is the wait's overshoot.
class DeltaProbe : public ActionInterval {
public:
    static DeltaProbe* create(float seconds, Trace* trace, std::string name)
    {
        auto* probe = new DeltaProbe(trace, std::move(name));
        return autoreleasedOrNull(probe, probe->initWithDuration(seconds));
    }
    // A copy gets the same trace pointer, so whichever copy is stepped writes to the one trace.
    // The trace is not owned and has to outlive the stepping.
    DeltaProbe* clone() const override { return create(m_duration, m_trace, m_name); }
    void advance(double deltaSeconds) override
    {
        // Noted before the base class uses it, so the trace holds the time exactly as the
        // enclosing action handed it over.
        m_trace->add(m_name, deltaSeconds);
        ActionInterval::advance(deltaSeconds);
    }

private:
    DeltaProbe(Trace* trace, std::string name) : m_trace(trace), m_name(std::move(name)) {}
    Trace* m_trace;
    std::string m_name;
};

// A wait that counts the steps it is given.
class CountingWait : public DelayTime {
public:
    // Derives from DelayTime so that it is parked like a plain wait; the counter then tells how
    // often advance() was really called. `steps` is borrowed and has to outlive the stepping.
    static CountingWait* create(float seconds, int* steps)
    {
        auto* wait = new CountingWait(steps);
        return autoreleasedOrNull(wait, wait->initWithDuration(seconds));
    }
    CountingWait* clone() const override { return create(m_duration, m_steps); }
    void advance(double deltaSeconds) override
    {
        ++*m_steps;
        DelayTime::advance(deltaSeconds);
    }

private:
    explicit CountingWait(int* steps) : m_steps(steps) {}
    int* m_steps;
};

// A running scene for one run; nodes are kept alive by the stage, in or out of the scene.
struct Stage {
    explicit Stage(bool parking)
    {
        runner.installView(320, 480);
        Director::getInstance()->runWithScene(Scene::create());
        scene = Director::getInstance()->getRunningScene();
        // Set for both modes before an action is started, so a run does not depend on the
        // manager's default.
        Director::getInstance()->getActionManager()->setParkingEnabled(parking);
    }
    Node* node()
    {
        Node* node = Node::create();
        scene->addChild(node);
        // The reference keeps a node alive while a case has it out of the scene, and its index
        // here is the number that play() writes to the trace.
        nodes.emplace_back(node);
        return node;
    }
    CallFunc* call(const std::string& name)
    {
        // Captures the stage itself, so the call may only run while the stage exists.
        return CallFunc::create([this, name] { trace.add(name); });
    }
    CallFunc* run(std::function<void()> what) { return CallFunc::create(std::move(what)); }
    DeltaProbe* probe(const std::string& name, float seconds = 0.05f)
    {
        return DeltaProbe::create(seconds, &trace, name);
    }
    // Tag 1 marks the action whose elapsed time the run reads now and then.
    static Action* tagged(Action* action)
    {
        // Hands the same action back, so that a tag can be set in the middle of a nested
        // expression.
        action->setTag(1);
        return action;
    }

    // Declared first and so destroyed last, after the node references and the trace.
    HeadlessRunner runner{Size(640, 960)};
    Scene* scene = nullptr;
    Trace trace;
    std::vector<RefPtr<Node>> nodes;
};

struct Case {
    const char* name;
    float tick;
    unsigned ticks;
    std::function<void(Stage&)> build;
    // From half-way on, if set.
    float laterTick = 0;
};

std::vector<std::string> play(const Case& run, bool parking)
{
    // A new stage for each run, so that the stepped and the parked run start from the same state
    // and frame count.
    Stage stage(parking);
    stage.runner.setTickLength(run.tick);
    run.build(stage);
    for (unsigned tick = 1; tick <= run.ticks; ++tick) {
        if (run.laterTick > 0 && tick == run.ticks / 2)
            stage.runner.setTickLength(run.laterTick);
        stage.runner.step();
        // Now and then, what a parked action's clock says when asked for.
        if (tick % 37 != 0)
            continue;
        // Asking for the elapsed time in mid-wait makes a parked action account for the ticks it
        // sat out, and that must neither give another value nor disturb the later wake-up.
        for (std::size_t i = 0; i < stage.nodes.size(); ++i) {
            Node* node = stage.nodes[i].get();
            // Without a running interval action under tag 1, because it has ended or was not set,
            // the cast gives null and -1 is noted; both runs have to agree on that too.
            auto* tagged = dynamic_cast<ActionInterval*>(node->getActionByTag(1));
            stage.trace.add("node " + std::to_string(i) + " runs " + std::to_string(node->getNumberOfRunningActions()) +
                                " elapsed",
                            tagged ? tagged->getElapsed() : -1.0);
        }
    }
    return stage.trace.lines;
}

// Of these only 1/64 is held exactly by a float. The others are the nearest floats, so a wait
// meant as n ticks can end a hair before or after the nth sum.
const float kTickLengths[] = {1.0f / 60, 0.1f, 1.0f / 64, 0.0123f};

std::vector<Case> cases()
{
    std::vector<Case> all;
    for (float tick : kTickLengths) {
        // At 1/60 s the float tick is slightly long, so 120 of them reach 2 s with about 1e-7 s to
        // spare, and that remainder is the probe's first entry.
        all.push_back({"a wait, then its overshoot", tick, 260, [](Stage& s) {
                           s.node()->runAction(
                               s.tagged(Sequence::create(DelayTime::create(2), s.probe("after"), nullptr)));
                       }});
        // What one wait overshoots counts towards the next. At a tick of 0.1 s the second wait
        // ends in tick 4 with 0.05 s over, and the third starts from that 0.05 s and ends in tick
        // 11.
        all.push_back({"waits in a row", tick, 200, [](Stage& s) {
                           s.node()->runAction(
                               s.tagged(Sequence::create(DelayTime::create(0.1f), DelayTime::create(0.25f),
                                                         DelayTime::create(0.7f), s.probe("after"), nullptr)));
                       }});
        all.push_back(
            {"waits of whole ticks, as floats and as sums", tick, 200, [tick](Stage& s) {
                 // Waits of whole ticks are where the last bit decides. Three times 0.1f, rounded
                 // to a float, is about 7e-9 more than the sum of three such ticks, so that wait
                 // ends in tick 4 and not in tick 3.
                 for (int n : {1, 3, 7, 10, 60}) {
                     const std::string name = std::to_string(n);
                     s.node()->runAction(Sequence::create(DelayTime::create(n * tick), s.probe(name + "x"), nullptr));
                     const float summed = static_cast<float>(static_cast<double>(tick) * n);
                     s.node()->runAction(Sequence::create(DelayTime::create(summed), s.probe(name + "+"), nullptr));
                 }
             }});
        all.push_back({"a repeat of a wait and a call", tick, 200, [](Stage& s) {
                           // The repeat starts its next pass with the overshoot of the last, so an
                           // error in one wake-up would carry through all five passes and into the
                           // probe.
                           s.node()->runAction(s.tagged(Sequence::create(
                               Repeat::create(Sequence::create(DelayTime::create(0.3f), s.call("pass"), nullptr), 5),
                               s.probe("after"), nullptr)));
                       }});
        all.push_back({"idle loops, one tick apart", tick, 700, [](Stage& s) {
                           auto loop = [&s](const std::string& name) {
                               return s.tagged(RepeatForever::create(
                                   Sequence::create(s.call(name + " 1"), DelayTime::create(2), s.call(name + " 2"),
                                                    DelayTime::create(2), nullptr)));
                           };
                           s.node()->runAction(loop("a"));
                           // The second loop is started by a call from inside a tick, so an action
                           // joins while the manager is walking its actions. Its node is created
                           // beforehand, and the lambda takes a copy of `loop`, which is gone when
                           // build returns.
                           Node* late = s.node();
                           s.node()->runAction(s.run([late, loop] { late->runAction(loop("b")); }));
                       }});
        all.push_back(
            {"a spawn of waits", tick, 120, [](Stage& s) {
                 // The children end at different times, so the spawn as a whole may sleep only
                 // until the earliest of them has something to do: the first beat at 0.1 s, then
                 // the inner call at 0.15 s. The 0.4 s delay sets when the probe starts.
                 s.node()->runAction(s.tagged(Sequence::create(
                     Spawn::create(
                         DelayTime::create(0.4f), Sequence::create(DelayTime::create(0.15f), s.call("inner"), nullptr),
                         Repeat::create(Sequence::create(DelayTime::create(0.1f), s.call("beat"), nullptr), 3),
                         nullptr),
                     s.probe("after"), nullptr)));
             }});
        all.push_back({"a tiny wait hands a fine overshoot on", tick, 150, [](Stage& s) {
                           // 0.002 s is shorter than any of the tick lengths, so the long wait
                           // starts with a remainder such as 0.0147 s at 1/60. That remainder has
                           // finer bits than the tick itself, which the skipping has to carry
                           // along exactly.
                           s.node()->runAction(s.tagged(Sequence::create(
                               DelayTime::create(0.002f), DelayTime::create(1.3f), s.probe("after"), nullptr)));
                       }});
        all.push_back({"the tick length changes", tick, 300,
                       [](Stage& s) {
                           // The tick doubles half-way, so a wake-up tick worked out from the old
                           // length would come too late for a wait parked at that moment.
                           s.node()->runAction(s.tagged(RepeatForever::create(
                               Sequence::create(DelayTime::create(0.9f), s.probe("beat", 0.2f), nullptr))));
                       },
                       tick * 2});
    }

    // Order and removal, on the game's tick.
    const float tick = 1.0f / 60;
    // The waits of "a" and "c" both end in tick 30. The trace must then read a, every, c, although
    // the middle action stepped all along and the other two come back from being parked.
    all.push_back({"woken actions step in start order among those that step every tick", tick, 100, [](Stage& s) {
                       s.node()->runAction(Sequence::create(DelayTime::create(0.5f), s.call("a"), nullptr));
                       s.node()->runAction(
                           RepeatForever::create(Sequence::create(s.call("every"), DelayTime::create(0), nullptr)));
                       s.node()->runAction(Sequence::create(DelayTime::create(0.5f), s.call("c"), nullptr));
                   }});
    for (bool before : {true, false}) {
        // The node leaves during a tick, before or after its own turn in the walk, and comes back later.
        all.push_back(
            {before ? "a node leaves before its turn in the tick" : "a node leaves after its turn in the tick", tick,
             200, [before](Stage& s) {
                 Node* leaving = s.node();
                 Scene* scene = s.scene;
                 // Taken out without clean-up, the node keeps its actions: away from 0.5 s to 0.75
                 // s, its 1.5 s wait has to stand still meanwhile. Whether the wait has already
                 // had its share of the tick in which the node leaves depends on which action was
                 // started first, hence the two variants.
                 Action* keeper = Sequence::create(
                     DelayTime::create(0.5f), s.run([leaving] { leaving->removeFromParentAndCleanup(false); }),
                     DelayTime::create(0.25f), s.run([scene, leaving] { scene->addChild(leaving); }), nullptr);
                 // The walk goes in the order in which the actions were started.
                 if (before)
                     s.node()->runAction(keeper);
                 leaving->runAction(s.tagged(Sequence::create(DelayTime::create(1.5f), s.probe("after"), nullptr)));
                 if (!before)
                     s.node()->runAction(keeper);
             }});
    }
    all.push_back(
        {"stopped by tag while parked, from the walk", tick, 150, [](Stage& s) {
             Node* node = s.node();
             // Stopped at 0.5 s by another node's action, half-way through its wait, so "never"
             // must not appear in the trace. The loop on the same node has to beat on undisturbed.
             Action* stopped = Sequence::create(DelayTime::create(1), s.call("never"), nullptr);
             stopped->setTag(2);
             node->runAction(stopped);
             node->runAction(
                 s.tagged(RepeatForever::create(Sequence::create(DelayTime::create(0.3f), s.call("beat"), nullptr))));
             s.node()->runAction(Sequence::create(DelayTime::create(0.5f), s.run([node] { node->stopActionByTag(2); }),
                                                  s.call("stopped"), nullptr));
         }});
    all.push_back({"a crowd, most of it stopped, some waits longer than a turn of the wheel", tick, 800, [](Stage& s) {
                       std::vector<Node*> crowd;
                       for (int i = 0; i < 150; ++i) {
                           Node* node = s.node();
                           crowd.push_back(node);
                           const std::string name = std::to_string(i);
                           // The one-off waits run from 0 to 0.6 + 9 = 9.6 s, which is 576 of the
                           // 800 ticks, so even the longest still ends within the run.
                           node->runAction(Sequence::create(DelayTime::create(0.05f * (i % 13) + 4.5f * (i % 3)),
                                                            s.call(name + " once"), nullptr));
                           node->runAction(s.tagged(RepeatForever::create(Sequence::create(
                               DelayTime::create(0.1f + 0.01f * (i % 7)), s.call(name + " beat"), nullptr))));
                       }
                       // Stops the loops of 100 of the 150 nodes in a single tick; the one-off
                       // waits carry no tag and stay.
                       s.node()->runAction(Sequence::create(DelayTime::create(0.4f), s.run([crowd] {
                           for (std::size_t i = 0; i < crowd.size(); ++i)
                               if (i % 3 != 0)
                                   crowd[i]->stopActionByTag(1);
                       }),
                                                            nullptr));
                   }});
    return all;
}

TEST(ActionParking, WakeUpsAndOvershootsMatchSteppingEveryTick)
{
    for (const Case& run : cases()) {
        SCOPED_TRACE(std::string(run.name) + ", tick " + std::to_string(run.tick));
        const std::vector<std::string> stepped = play(run, false);
        const std::vector<std::string> parked = play(run, true);
        // Two empty traces would be equal and prove nothing.
        ASSERT_FALSE(stepped.empty());
        EXPECT_EQ(parked, stepped);
    }
}

// The tick in which elapsed time, added up tick by tick as the clock does, first reaches `seconds`.
std::uint64_t tickReaching(double start, float seconds, float tick, std::uint64_t* last = nullptr,
                           double* left = nullptr)
{
    // Added up in double from a float tick, one tick at a time. A division could round differently
    // and name a neighbouring tick when the wait is close to a whole number of ticks.
    double elapsed = start;
    std::uint64_t ticks = 0;
    while (elapsed < seconds) {
        elapsed += tick;
        ++ticks;
    }
    if (last)
        *last = ticks;
    // What the last tick had beyond the end, which serves as the `start` of a wait that follows.
    if (left)
        *left = elapsed - seconds;
    return ticks;
}

// An action that notes the director's frame count in `ticks` when it runs.
CallFunc* noteTick(std::vector<std::uint64_t>& ticks)
{
    // Captures the vector by reference, so it has to outlive the ticks in which the call may run.
    return CallFunc::create([&ticks] { ticks.push_back(Director::getInstance()->getTotalFrames()); });
}

TEST(ActionParking, WaitsEndInTheTickThatTheFloatTickLengthGives)
{
    for (float tick : kTickLengths)
        for (float first : {0.5f, 0.1f, 2.0f, 7 * tick, 0.7f}) {
            SCOPED_TRACE("tick " + std::to_string(tick) + ", wait " + std::to_string(first));
            Stage stage(true);
            stage.runner.setTickLength(tick);
            std::vector<std::uint64_t> ticks;
            stage.node()->runAction(Sequence::create(DelayTime::create(first), noteTick(ticks),
                                                     DelayTime::create(0.25f), noteTick(ticks), nullptr));
            // The second wait starts with what the tick had left past the first.
            double overshoot = 0;
            // With ticks of 0.1 s and a first wait of 0.5 s, five ticks reach the end with about
            // 7e-9 s over. The second wait starts from that and needs three more, so the calls
            // fall in ticks 5 and 8.
            const std::uint64_t firstEnd = tickReaching(0, first, tick, nullptr, &overshoot);
            const std::uint64_t secondEnd = firstEnd + tickReaching(overshoot, 0.25f, tick);
            // Three ticks more than needed, so that a call that comes late or twice shows up in
            // the vector.
            stage.runner.step(static_cast<unsigned>(secondEnd + 3));
            EXPECT_EQ(ticks, (std::vector<std::uint64_t>{firstEnd, secondEnd}));
        }
}

TEST(ActionParking, AWaitIsSteppedOnlyWhenItStartsAndWhenItEnds)
{
    for (bool parking : {true, false}) {
        Stage stage(parking);
        int steps = 0;
        stage.node()->runAction(CountingWait::create(1, &steps));
        const std::uint64_t end = tickReaching(0, 1, HeadlessRunner::DEFAULT_TICK);
        stage.runner.step(static_cast<unsigned>(end));
        // At 1/60 s the wait takes 60 ticks: parked, it gets the step that starts it and the one
        // that ends it, otherwise all 60.
        EXPECT_EQ(steps, parking ? 2 : static_cast<int>(end));
    }
}

TEST(ActionParking, PauseDuringAParkedWaitStopsItsTime)
{
    Stage stage(true);
    std::vector<std::uint64_t> ticks;
    Node* node = stage.node();
    node->runAction(Sequence::create(DelayTime::create(1), noteTick(ticks), nullptr));
    stage.runner.step(20);
    Director::getInstance()->pause();
    stage.runner.step(100);
    // A parked action still counts as running, also while the director is paused.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    Director::getInstance()->resume();
    stage.runner.step(100);
    // The director's frame count goes on during the pause but the wait does not: 20 ticks before
    // and 40 after it make up the second, so the call comes in frame 160.
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{tickReaching(0, 1, HeadlessRunner::DEFAULT_TICK) + 100});
}

// A node that reports its destruction.
class ProbeNode : public Node {
public:
    // autorelease() gives the creator's reference to the pool; once that is drained, the node
    // lives only as long as the scene, or something else, holds it.
    explicit ProbeNode(bool* destroyed) : m_destroyed(destroyed) { autorelease(); }
    ~ProbeNode() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

TEST(ActionParking, StoppingAParkedActionReleasesItAndItsNode)
{
    Stage stage(true);
    bool destroyed = false;
    auto* node = new ProbeNode(&destroyed);
    stage.scene->addChild(node);
    int calls = 0, beats = 0;
    Action* wait = Sequence::create(DelayTime::create(1), CallFunc::create([&calls] { ++calls; }), nullptr);
    wait->setTag(5);
    // The test's own reference, so that the action can still be inspected once the manager has let
    // go of it.
    wait->retain();
    node->runAction(wait);
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&beats] { ++beats; }), nullptr)));
    stage.runner.step(10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(5), wait);
    double elapsed = 0;
    for (int i = 0; i < 10; ++i)
        elapsed += HeadlessRunner::DEFAULT_TICK;
    // Compared for equality, not nearness: the time credited for the ticks slept through must have
    // the same bits as ten single additions.
    EXPECT_EQ(static_cast<ActionInterval*>(wait)->getElapsed(), elapsed) << "brought up to date when asked for";

    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Only the test's reference is left, so the structure that was to wake the action must not
    // hold on to it either.
    EXPECT_EQ(wait->getReferenceCount(), 1u);
    // Goes to tick 70, past the end at tick 60 that the stopped wait would have had, while the
    // loop left on the node has beaten.
    stage.runner.step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_GT(beats, 0);

    const int beatsBefore = beats;
    node->removeFromParent(); // with clean-up: the parked loop goes, and the node with it
    // Checked without another step, so the node must not linger in the manager until the wake-up
    // tick of its loop.
    EXPECT_TRUE(destroyed);
    stage.runner.step(60);
    EXPECT_EQ(beats, beatsBefore);
    wait->release();
}

TEST(ActionParking, AParkedWaitOfANodeOutOfTheSceneLosesNoTimeAndGainsNone)
{
    Stage stage(true);
    std::vector<std::uint64_t> ticks;
    Node* node = stage.node();
    node->runAction(Sequence::create(DelayTime::create(1), noteTick(ticks), nullptr));
    stage.runner.step(30);
    node->removeFromParentAndCleanup(false);
    // The rest of the scene keeps running for far longer than the 30 ticks the wait had left, and
    // the call must still not come.
    stage.runner.step(500);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stage.scene->addChild(node);
    stage.runner.step(100);
    // 30 ticks before and 30 after the absence make up the second, so the call comes in frame 560,
    // 500 later than for a node that stayed.
    EXPECT_EQ(ticks, std::vector<std::uint64_t>{tickReaching(0, 1, HeadlessRunner::DEFAULT_TICK) + 500});
}

// The arithmetic that parking rests on, against additions one by one.
TEST(ActionParking, IdleStepsAgreeWithAdditionsOneByOne)
{
    struct Wait {
        double elapsed;
        float delta;
        float end;
    };
    // Besides ordinary waits the table has one that ends at once, one that starts past its end,
    // and some at large times. The last starts 1 below 2^26, from where on doubles are 2^-26
    // apart; 0.1f is an odd multiple of 2^-27, so additions begin to round before the wait is
    // over.
    const Wait waits[] = {
        {0, 1.0f / 60, 2},
        {0, 0.1f, 0.7f},
        {0x1p-40, 1.0f / 60, 1},
        {0.3, 0.0123f, 5},
        {0, 1.0f / 64, 0.25f},
        {0, 3e-7f, 0.01f},
        {1e7, 0.1f, 1.0000002e7f},
        {0, 0.1f, 0},
        {5, 0.1f, 1},
        {1e8, 0.1f, 1.00000008e8f},
        {0x1p-60, 0x1p-30f, 0x1p-20f},
        {0x1p26 - 1.0, 0.1f, 0x1p26f + 8},
    };
    for (const Wait& wait : waits) {
        SCOPED_TRACE(std::to_string(wait.elapsed) + " + " + std::to_string(wait.delta) + " to " +
                     std::to_string(wait.end));
        const double delta = wait.delta;
        // `exact` is how many additions can be replaced by one skip without a rounding difference;
        // `idle` is how many of those also stay below the end.
        const std::uint64_t exact = idle_steps::exactSteps(wait.elapsed, delta);
        const std::uint64_t idle = idle_steps::stepsBelow(wait.elapsed, delta, wait.end);
        // Steps one by one: every count within the exact range lands where the skip does.
        double elapsed = wait.elapsed;
        std::uint64_t below = 0;
        // Goes on past the end until `idle` is passed as well, so that a count that is too high is
        // still compared; the upper limit only keeps the loop finite.
        for (std::uint64_t step = 1; step <= 200000; ++step) {
            elapsed += delta;
            if (step <= exact) {
                ASSERT_EQ(idle_steps::skipped(wait.elapsed, delta, step), elapsed) << step << " steps";
            }
            if (elapsed < wait.end)
                below = step;
            else if (step > idle)
                break;
        }
        // A count that is too high would sleep through the end or skip additions that round. One
        // that is too low merely costs extra steps.
        EXPECT_LE(idle, below);
        EXPECT_LE(idle, exact);
        // Where rounding does not cut the range short, the count has to be the full one: from 0 to
        // 0.25 in steps of 1/64 that is 15, since the 16th reaches the end.
        if (exact > below) {
            EXPECT_EQ(idle, below);
        }
    }
    // Past 2^53 units every addition rounds: nothing can be skipped.
    EXPECT_EQ(idle_steps::exactSteps(0x1p60, 1.0), 0u);
    // The end is far away, but at 1e8 adding 0.1f already rounds, so not even one step may be
    // skipped.
    EXPECT_EQ(idle_steps::stepsBelow(1e8, 0.1f, 2e8), 0u);
    // A delta that is zero, negative or not a number gives no steps to skip, so such ticks have to
    // be stepped one by one.
    EXPECT_EQ(idle_steps::exactSteps(0, 0), 0u);
    EXPECT_EQ(idle_steps::exactSteps(0, -1.0f / 60), 0u);
    EXPECT_EQ(idle_steps::exactSteps(0, std::nan("")), 0u);
}

} // namespace
