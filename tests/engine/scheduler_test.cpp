#include "EngineFixture.h"

#include "engine/actions/Action.h"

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
    runner->step();
    EXPECT_EQ(calls, 1);
}
