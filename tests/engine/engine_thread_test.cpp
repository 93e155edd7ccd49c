/*
 * Checks when work handed to the engine thread runs. A call made on that thread runs at once; one
 * from another thread waits for the next tick, which the tests trigger by stepping the runner.
 * Results are collected through references to locals, so the steps that run the work come before
 * the test ends.
 */
#include "EngineFixture.h"

#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using EngineThreadTest = EngineTest;

// Hands `task` over from a thread of its own, and waits for that thread to end.
void performFromAnotherThread(std::function<void()> task)
{
    // Once the join returns the task has been handed over, so two of these calls in a row have a
    // fixed order.
    std::thread([&task] { EngineThread::perform(std::move(task)); }).join();
}

TEST_F(EngineThreadTest, OnTheEngineThreadACallRunsAtOnce)
{
    EXPECT_TRUE(EngineThread::isCurrent());
    int runs = 0;
    EngineThread::perform([&runs] { ++runs; });
    EXPECT_EQ(runs, 1);
    // Starts as true, so only the other thread's answer can make the check pass.
    bool elsewhere = true;
    std::thread([&elsewhere] { elsewhere = EngineThread::isCurrent(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(EngineThreadTest, FromAnotherThreadACallRunsAtTheStartOfTheNextTickInOrder)
{
    std::vector<std::string> journal;
    Director::getInstance()->getScheduler()->scheduleUpdate(scene, 0, [&journal](float) { journal.push_back("update"); });
    runner->step();
    journal.clear();

    performFromAnotherThread([&journal] { journal.push_back("first"); });
    performFromAnotherThread([&journal] { journal.push_back("second"); });
    EXPECT_TRUE(journal.empty());
    runner->step();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "update"}));
    runner->step();
    // Three entries from the step before and one more update; a call that ran twice would make it
    // longer.
    EXPECT_EQ(journal.size(), 4u) << "each runs once";

    // A paused director still takes what is handed over; its callbacks wait.
    Director::getInstance()->pause();
    journal.clear();
    performFromAnotherThread([&journal] { journal.push_back("while paused"); });
    runner->step();
    EXPECT_EQ(journal, std::vector<std::string>{"while paused"});
    Director::getInstance()->resume();
}

TEST_F(EngineThreadTest, ACallHandedOverAsTheDirectorGoesIsDropped)
{
    int runs = 0;
    performFromAnotherThread([&runs] { ++runs; });
    runner.reset();
    Director::destroyInstance();
    runner = std::make_unique<HeadlessRunner>(Size(640, 960));
    // Several ticks of the new director, so a call left over from the old one would have had its
    // chance to run.
    runner->step(3);
    EXPECT_EQ(runs, 0);
}

TEST_F(EngineThreadTest, CallsFromManyThreadsWhileTicksRunEachRunOnceInTheirThreadsOrder)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 500;
    // No lock is needed: the handed-over calls run on the engine thread alone, and the outer
    // vector keeps its size.
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < kCalls; ++i)
                EngineThread::perform([t, i, &seen] { seen[t].push_back(i); });
        });
    for (int tick = 0; tick < 200; ++tick)
        runner->step();
    for (std::thread& thread : threads)
        thread.join();
    // The threads may hand over calls after the last tick of the loop; this step, after the joins,
    // runs what is left.
    runner->step();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kCalls)) << t;
        for (int i = 0; i < kCalls; ++i)
            ASSERT_EQ(seen[t][i], i) << t;
    }
}

} // namespace
