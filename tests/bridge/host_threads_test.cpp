// The host's call-backs made from a thread of the host's own while a play runs:
// each one takes effect on the engine's thread, at the start of a tick, in the
// order the calls came, and nothing of the engine is touched from elsewhere.

#include "HostRouteTest.h"
#include "LaunchedGame.h"

#include "GameScene.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/JniHelper.h"
#include "engine/scene/Director.h"
#include "engine/scene/EngineThread.h"

#include <atomic>
#include <thread>

using namespace engine;

namespace {

constexpr int kRounds = 300;

class HostThreads : public HostRouteTest {
protected:
    void SetUp() override
    {
        HostRouteTest::SetUp();
        if (IsSkipped())
            return;
        launched.launch(Size(640, 1136));
        runner = launched.runner.get();
        auto* game = GameScene::sceneWithGameMode(GameMode::Normal, 1);
        Director::getInstance()->replaceScene(game);
        runner->step(30);
        game->gameStart();
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithFixedPriority(
            EventListenerCustom::create("ShareDeHint", [this](EventCustom*) { onEvent(hints); }), 1);
        events->addEventListenerWithFixedPriority(
            EventListenerCustom::create("XXXXX", [this](EventCustom*) { onEvent(tweets); }), 1);
        takeLog();
    }

    void onEvent(int& count)
    {
        EXPECT_TRUE(EngineThread::isCurrent()) << "an event dispatched off the engine's thread";
        ++count;
    }

    // What the host's own thread does: every call-back, over and over, as the host would make them.
    void hostThread(std::atomic<bool>& done, float& width, float& height)
    {
        for (int round = 0; round < kRounds; ++round) {
            const bool achieved = round % 3 != 0;
            hintNormCompleted(achieved);
            tweetCompleted(achieved);
            width = windowSize("windowSizeX");
            height = windowSize("windowSizeY");
        }
#if SHYGLIMPSE_HAVE_JNI
        // Through Java the thread is one the JVM knows, as a phone's UI thread is.
        if (GetParam() == Route::Java)
            JniHelper::getJavaVM()->DetachCurrentThread();
#endif
        done = true;
    }

    LaunchedGame launched;
    HeadlessRunner* runner = nullptr;
    int hints = 0;
    int tweets = 0;
};

TEST_P(HostThreads, EveryCallBackFromTheHostsThreadTakesEffectOnTheEnginesThread)
{
    std::atomic<bool> done{false};
    float width = -1;
    float height = -1;
    std::thread host([&] { hostThread(done, width, height); });
    int ticks = 0;
    while (!done) {
        runner->step();
        ++ticks;
    }
    host.join();
    // The last call-backs run at the start of the next tick; the last tweet 0.1 s later.
    runner->step(8);

    const int achieved = kRounds - (kRounds + 2) / 3;
    EXPECT_EQ(hints, achieved);
    EXPECT_EQ(tweets, achieved);
    EXPECT_FLOAT_EQ(width, 320.0f);
    EXPECT_FLOAT_EQ(height, 568.0f);
    EXPECT_TRUE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene())->getIsGameStart())
        << "the play went on";

    // The log lines of the call-backs, written on the engine's thread, keep the order the calls came.
    std::vector<std::string> log;
    for (const std::string& line : takeLog())
        if (line.rfind("D/NativeInterface: ", 0) == 0)
            log.push_back(line);
    const std::vector<std::string> firstRound = {
        "D/NativeInterface: ヒントを得るためのノルマをこなしていない", "D/NativeInterface: ツイートのノルマをこなしていない",
        "D/NativeInterface: windowSizeX",           "D/NativeInterface: windowSizeX 320.000000",
        "D/NativeInterface: windowSizeY",           "D/NativeInterface: windowSizeY 568.000000",
        "D/NativeInterface: ヒントを得るためのノルマ達成", "D/NativeInterface: ツイート完了"};
    ASSERT_GE(log.size(), firstRound.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + firstRound.size()), firstRound);
    EXPECT_EQ(log.size(), static_cast<std::size_t>(kRounds * 6)) << "in " << ticks << " ticks";
}

INSTANTIATE_TEST_SUITE_P(Bridge, HostThreads, ::testing::Values(Route::Java, Route::Direct), routeName);

} // namespace
