/*
 * Checks the host's calls into the core, the two window sizes and the two rewards, by their
 * results, their log lines and the custom events they cause. Each test is set up for both routes,
 * through Java and directly, and expects the same of them. The fixture's listeners count events in
 * m_hints and m_tweets, and stepping m_runner lets delayed ones arrive. takeLog empties the log,
 * so each check covers only the calls since the one before.
 */
#include "HostRouteTest.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

class EntryPoints : public HostRouteTest {
protected:
    void SetUp() override
    {
        HostRouteTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // as well.
        if (IsSkipped())
            return;
        m_runner.installView(320, 480);
        // Registered by priority and not on a scene node, so events are counted in tests that run
        // no scene.
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            engine::EventListenerCustom::create("ShareDeHint", [this](engine::EventCustom*) { ++m_hints; }), 1);
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            engine::EventListenerCustom::create("XXXXX", [this](engine::EventCustom*) { ++m_tweets; }), 1);
    }

    engine::HeadlessRunner m_runner{engine::Size(640, 1136)};
    int m_hints = 0;
    int m_tweets = 0;
};

using Lines = std::vector<std::string>;

TEST_P(EntryPoints, WindowSizeIsTheDirectorsInDesignUnits)
{
    EXPECT_FLOAT_EQ(windowSize("windowSizeX"), 320.0f);
    // The 640 pixel width over 320 design units is 2 pixels a unit, and 1136 / 2 gives 568, not
    // the 480 asked for.
    EXPECT_FLOAT_EQ(windowSize("windowSizeY"), 568.0f);
    EXPECT_EQ(takeLog(), (Lines{"D/NativeInterface: windowSizeX", "D/NativeInterface: windowSizeX 320.000000",
                                "D/NativeInterface: windowSizeY", "D/NativeInterface: windowSizeY 568.000000"}));
}

TEST_P(EntryPoints, HintRewardDispatchesShareDeHintBeforeReturning)
{
    hintNormCompleted(false);
    EXPECT_EQ(m_hints, 0);
    EXPECT_EQ(takeLog(), Lines{"D/NativeInterface: ヒントを得るためのノルマをこなしていない"});
    hintNormCompleted(true);
    EXPECT_EQ(m_hints, 1);
    EXPECT_EQ(takeLog(), Lines{"D/NativeInterface: ヒントを得るためのノルマ達成"});
}

TEST_P(EntryPoints, TweetRewardDispatchesXXXXXOnTheRunningSceneAfterOneTenthOfASecond)
{
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    tweetCompleted(false);
    EXPECT_EQ(takeLog(), Lines{"D/NativeInterface: ツイートのノルマをこなしていない"});
    tweetCompleted(true);
    EXPECT_EQ(takeLog(), Lines{"D/NativeInterface: ツイート完了"});
    // Five steps fall short of the delay and the sixth reaches it, which fits steps of 1/60
    // second: 6/60 is 0.1.
    m_runner.step(5);
    EXPECT_EQ(m_tweets, 0);
    m_runner.step(1);
    EXPECT_EQ(m_tweets, 1);
    // Many more steps show that the event does not repeat.
    m_runner.step(30);
    EXPECT_EQ(m_tweets, 1);
}

TEST_P(EntryPoints, TweetRewardIsLostWhenItsSceneIsReplacedFirst)
{
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    tweetCompleted(true);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // Far beyond the six steps the event would have needed on the first scene.
    m_runner.step(30);
    EXPECT_EQ(m_tweets, 0);
}

TEST_P(EntryPoints, TweetRewardWithoutARunningSceneOnlyLogs)
{
    tweetCompleted(true);
    m_runner.step(30);
    EXPECT_EQ(m_tweets, 0);
    EXPECT_EQ(takeLog(), Lines{"D/NativeInterface: ツイート完了"});
}

TEST_P(EntryPoints, CallsBeforeTheLaunchAnswer0AndMakeNoDirector)
{
    // SetUp has already made a director, so it is destroyed to bring back the state before a
    // launch.
    engine::Director::destroyInstance();
    EXPECT_EQ(windowSize("windowSizeX"), 0.0f);
    EXPECT_EQ(windowSize("windowSizeY"), 0.0f);
    hintNormCompleted(true);
    tweetCompleted(true);
    // getInstanceIfAlive looks without creating one, so the check cannot itself make the director
    // it expects to be absent.
    EXPECT_EQ(engine::Director::getInstanceIfAlive(), nullptr);
    EXPECT_EQ(m_hints, 0);
    EXPECT_EQ(takeLog(), (Lines{"D/NativeInterface: windowSizeX",
                                "D/NativeInterface: windowSizeX before the launch: no window yet, answering 0",
                                "D/NativeInterface: windowSizeY",
                                "D/NativeInterface: windowSizeY before the launch: no window yet, answering 0",
                                "D/NativeInterface: ヒントを得るためのノルマ達成",
                                "D/NativeInterface: hintNormCompleted before the launch: ShareDeHint not dispatched",
                                "D/NativeInterface: ツイート完了"}));
}

INSTANTIATE_TEST_SUITE_P(Bridge, EntryPoints, ::testing::Values(Route::Java, Route::Direct), routeName);

} // namespace
