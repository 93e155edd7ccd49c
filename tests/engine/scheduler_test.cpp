/*
 * Pins down when scheduled callbacks, per-frame updates and actions run, and when they stop. The
 * tests register callbacks on the scene or on nodes of their own, move time on through the runner
 * in whole ticks, and then compare counters, journals or recorded deltas. Order within a tick is
 * read from a journal that the two helper types and a timer write to. The later tests cover
 * lifetime: callbacks have to end with their node, and destroying a node while a callback is being
 * dropped must not disturb the others.
 */
#include "EngineFixture.h"

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A minimal action that reports its steps, so the tick order can be observed here
// without depending on the concrete actions.
class Probe : public ActionInterval {
public:
    static Probe* create(std::vector<std::string>* journal)
    {
        auto* probe = new Probe(journal);
        // Long enough for the action to be still running after the few ticks these tests step.
        probe->initWithDuration(10);
        probe->autorelease();
        return probe;
    }
    Action* clone() const override { return create(m_journal); }
    void update(float) override { m_journal->push_back("action"); }

private:
    explicit Probe(std::vector<std::string>* journal) : m_journal(journal) {}
    std::vector<std::string>* m_journal;
};

// Writes its label to the journal at each per-frame update, so that nodes with different
// priorities can be told apart. The journal is borrowed and has to outlive the node's updates.
class UpdatingNode : public Node {
public:
    static UpdatingNode* create(std::vector<std::string>* journal, std::string name)
    {
        auto* node = new UpdatingNode();
        node->m_journal = journal;
        node->m_label = std::move(name);
        node->autorelease();
        return node;
    }
    void update(float) override { m_journal->push_back(m_label); }

private:
    std::vector<std::string>* m_journal = nullptr;
    std::string m_label;
};

} // namespace

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, TickRunsActionsThenUpdatesByPriorityThenTimers)
{
    std::vector<std::string> journal;
    auto* late = UpdatingNode::create(&journal, "update+1");
    auto* early = UpdatingNode::create(&journal, "update-1");
    auto* plain = UpdatingNode::create(&journal, "update0");
    for (Node* n : {static_cast<Node*>(late), static_cast<Node*>(early), static_cast<Node*>(plain)})
        scene->addChild(n);
    // Registered before the updates and the action, yet expected last in the journal: the kind of
    // callback decides the order, not the time of registration. The nodes were likewise added in
    // another order than their priorities.
    scene->schedule([&](float) { journal.push_back("timer"); }, "timer");
    late->scheduleUpdateWithPriority(1);
    early->scheduleUpdateWithPriority(-1);
    plain->scheduleUpdate();
    scene->runAction(Probe::create(&journal));
    runner->step();
    EXPECT_EQ(journal, (std::vector<std::string>{"action", "update-1", "update0", "update+1", "timer"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay)
{
    std::vector<float> deltas;
    // Calls fall due at about 0.05, 0.15 and 0.25 seconds, all well within the second advanced
    // below, after which the timer has removed itself.
    scene->schedule([&](float dt) { deltas.push_back(dt); }, 0.1f, 2, 0.05f, "three");
    runner->advance(1.0);
    ASSERT_EQ(deltas.size(), 3u); // repeat 2 means three calls
    EXPECT_NEAR(deltas[0], 0.05, 0.02);
    EXPECT_NEAR(deltas[1], 0.1, 0.02);
    EXPECT_FALSE(scene->isScheduled("three"));
}

TEST_F(SchedulerTest, CallbacksWaitUntilTheirNodeEnters)
{
    Node* outside = Node::create();
    // Without a parent the node would be left to the autorelease pool, which may let go of it
    // during the steps below; this reference carries it until the scene holds it.
    outside->retain();
    int calls = 0;
    outside->schedule([&](float) { ++calls; }, "count");
    std::vector<std::string> journal;
    outside->runAction(Probe::create(&journal));
    runner->step(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(journal.empty());
    scene->addChild(outside);
    outside->release();
    runner->step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndScheduleOthers)
{
    int first = 0, second = 0;
    scene->schedule(
        [&](float) {
            ++first;
            // Removes the entry whose callback is running at this moment, so the scheduler has to
            // keep the callable alive until it returns.
            scene->unschedule("first");
            scene->schedule([&](float) { ++second; }, "second");
        },
        "first");
    runner->step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0); // a new callback first runs in the next tick
    runner->step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, PauseStopsTimeAndResumeContinues)
{
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 0.5f, "half");
    runner->advance(0.4);
    Director::getInstance()->pause();
    // These 5 seconds must not count: 0.4 before the pause and 0.1 after it make up the interval
    // of 0.5.
    runner->advance(5);
    EXPECT_EQ(calls, 0);
    Director::getInstance()->resume();
    runner->advance(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNoTicks)
{
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, "count");
    Director::getInstance()->stopAnimation();
    runner->step(10);
    EXPECT_EQ(calls, 0);
    Director::getInstance()->startAnimation();
    // One call, not eleven: the steps made while the loop stood still are not caught up on.
    runner->step();
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, IntervalsKeepToTheirGridAtMostOncePerTick)
{
    // With 0.25 and ticks of 0.1, the grid points 0.25, 0.5, 0.75 and 1.0 are reached in ticks 3,
    // 5, 8 and 10; timing from the last call instead would give 3, 6 and 9. The second row adds
    // 1/60 many times over, where rounding must not push a call into the following tick.
    const struct {
        float interval;
        float tick;
        unsigned ticks;
        std::vector<std::uint64_t> callTicks;
    } cases[] = {
        {0.25f, 0.1f, 10, {3, 5, 8, 10}},
        {1.0f, 1.0f / 60, 600, {60, 120, 180, 240, 300, 360, 420, 480, 540, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        runner->setTickLength(c.tick);
        std::vector<std::uint64_t> callTicks;
        std::vector<float> deltas;
        const std::uint64_t start = runner->getTicks();
        scene->schedule(
            [&](float dt) {
                callTicks.push_back(runner->getTicks() + 1 - start); // counting the running tick
                deltas.push_back(dt);
            },
            c.interval, "grid");
        runner->step(c.ticks);
        scene->unschedule("grid");
        EXPECT_EQ(callTicks, c.callTicks);
        for (std::size_t i = 0; i < std::min(deltas.size(), c.callTicks.size()); ++i) // time since the last call
            EXPECT_NEAR(deltas[i], (c.callTicks[i] - (i ? c.callTicks[i - 1] : 0)) * c.tick, 1e-4) << i;
    }

    // A tick spanning several intervals makes one call, and the ones it skipped do not follow.
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 0.1f, "long");
    runner->setTickLength(0.35f);
    runner->step();
    // The long tick passed 0.1, 0.2 and 0.3, so the next call is due at 0.4; four ticks of 0.01
    // get to 0.39, and a further call here could only be one made up for.
    runner->setTickLength(0.01f);
    runner->step(4);
    EXPECT_EQ(calls, 1);
}

// Callbacks bound to a node straight through the scheduler stop with the node like its own do.
TEST_F(SchedulerTest, CallbacksBoundThroughTheSchedulerStopWithTheirNode)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    int calls = 0;
    // The two ways to bind a callback from outside: a timer with interval 0, which runs in each
    // tick, and a per-frame update.
    const std::function<void(Node*)> bindings[] = {
        [&](Node* n) { scheduler->schedule([&](float) { ++calls; }, n, 0, Scheduler::REPEAT_FOREVER, 0, "count"); },
        [&](Node* n) { scheduler->scheduleUpdate(n, 0, [&](float) { ++calls; }); },
    };
    for (const auto& bind : bindings) {
        for (const bool destroyed : {false, true}) {
            SCOPED_TRACE(destroyed ? "destroyed" : "cleaned up");
            calls = 0;
            Node* node = Node::create();
            scene->addChild(node);
            bind(node);
            runner->step();
            // Decides between the two cases: with a reference held, the node survives its removal
            // and can be added again; without one, the pointer dangles after the removal and must
            // not be touched.
            const RefPtr<Node> kept(destroyed ? nullptr : node);
            node->removeFromParent(); // the last reference unless kept
            if (kept)
                scene->addChild(node);
            // The count stays at the one call made before the removal, so even a node that returns
            // to the scene does not get its old callback back.
            runner->step();
            EXPECT_EQ(calls, 1);
            if (kept)
                node->removeFromParent();
        }
    }
}

// A callback may own the last reference to a node with callbacks of its own: dropping the
// callback destroys that node, which unschedules them, and no other node's callback is lost.
TEST_F(SchedulerTest, DroppingACallbackThatOwnsANodeKeepsTheOthers)
{
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    const struct {
        const char* how;
        std::function<void(Node* holder, const RefPtr<Node>& owned)> bind;
        std::function<void(Node* holder)> drop;
    } cases[] = {
        {"timer unscheduled", [](Node* h, const RefPtr<Node>& o) { h->schedule([o](float) {}, "hold"); },
         [](Node* h) { h->unschedule("hold"); }},
        {"timer replaced", [](Node* h, const RefPtr<Node>& o) { h->schedule([o](float) {}, "hold"); },
         [](Node* h) { h->schedule([](float) {}, "hold"); }},
        // Done in the second tick, once the autorelease pool no longer owns the node too.
        {"one-off timer done", [](Node* h, const RefPtr<Node>& o) { h->scheduleOnce([o](float) {}, 0.02f, "hold"); },
         [](Node*) {}},
        {"per-frame unscheduled",
         [scheduler](Node* h, const RefPtr<Node>& o) { scheduler->scheduleUpdate(h, 0, [o](float) {}); },
         [scheduler](Node* h) { scheduler->unscheduleUpdate(h); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<int> calls(3);
        const auto observe = [&](int i) {
            Node* observer = Node::create();
            scene->addChild(observer);
            observer->schedule([&calls, i](float) { ++calls[i]; }, "observe");
            scheduler->scheduleUpdate(observer, 0, [&calls, i](float) { ++calls[i]; });
        };
        Node* holder = Node::create();
        scene->addChild(holder);
        {
            // Once this scope ends, the callback's captured copy is the last RefPtr to the node.
            // The node gets a timer and an update of its own, so its destruction reaches into the
            // scheduler while the holder's entry is being removed.
            const RefPtr<Node> owned(Node::create());
            c.bind(holder, owned);
            owned->schedule([](float) {}, "own");
            owned->scheduleUpdate();
        }
        for (int i = 0; i < 3; ++i)
            observe(i);
        // Lets the autorelease pool give up its reference first, so that dropping the callback
        // really destroys the owned node.
        runner->step();
        c.drop(holder);
        runner->step(2);
        // Two callbacks per observer over three ticks make 6; a lower number means that an
        // observer's entry was lost or skipped.
        EXPECT_EQ(calls, std::vector<int>(3, 6));
        // The observers' callbacks refer to this round's counters, so they have to go before the
        // round ends.
        scene->removeAllChildren();
    }
}
