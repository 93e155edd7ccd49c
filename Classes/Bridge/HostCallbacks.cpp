/*
 * Answers the host's window-size queries and carries out its reward callbacks, keeping director
 * and scene work on the engine's thread. Queries split by calling thread: the engine's own reads
 * the director, others read two atomics that setLaunchWindowSize fills. Rewards go through
 * EngineThread::perform and end as custom events, which listeners elsewhere can pick up.
 */
#include "Bridge/HostCallbacks.h"

#include "Bridge/BridgeLog.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/EngineThread.h"
#include "engine/scene/Scene.h"

#include <atomic>

namespace {

// Written on the engine's thread at the launch, read by host threads; 0 until then.
std::atomic<float> g_launchWidth{0};
std::atomic<float> g_launchHeight{0};

// The window size in design units, or nothing before the launch has made a director.
bool launchedWindowSize(const char* query, engine::Size& size)
{
    const engine::Director* director = engine::Director::getInstanceIfAlive();
    if (!director) {
        bridgeLog("%s before the launch: no window yet, answering 0", query);
        return false;
    }
    size = director->getWinSize();
    return true;
}

float answerOnEngineThread(const char* query, bool wantsWidth)
{
    bridgeLog("%s", query);
    engine::Size size;
    if (!launchedWindowSize(query, size))
        return 0;
    const float answer = wantsWidth ? size.width : size.height;
    bridgeLog("%s %f", query, answer);
    return answer;
}

// The director is the engine thread's alone: another thread answers from what the
// launch told the host, and leaves the log lines, which are the engine's too, to it.
float answerElsewhere(const char* query, bool wantsWidth)
{
    const float answer = (wantsWidth ? g_launchWidth : g_launchHeight).load();
    // The task may run after this function has returned, so it copies the answer and keeps only
    // the pointer to query, which the callers here give as a string literal.
    engine::EngineThread::perform([query, answer] {
        bridgeLog("%s", query);
        // 0 is the atomics' starting value and so means that no launch size has been set.
        if (answer == 0)
            bridgeLog("%s before the launch: no window yet, answering 0", query);
        else
            bridgeLog("%s %f", query, answer);
    });
    return answer;
}

float answerWindowSize(const char* query, bool wantsWidth)
{
    return engine::EngineThread::isCurrent() ? answerOnEngineThread(query, wantsWidth)
                                             : answerElsewhere(query, wantsWidth);
}

void completeHint(bool achieved)
{
    if (!achieved) {
        bridgeLog("ヒントを得るためのノルマをこなしていない");
        return;
    }
    bridgeLog("ヒントを得るためのノルマ達成");
    engine::Director* director = engine::Director::getInstanceIfAlive();
    if (!director) {
        bridgeLog("hintNormCompleted before the launch: ShareDeHint not dispatched");
        return;
    }
    director->getEventDispatcher()->dispatchCustomEvent("ShareDeHint");
}

void completeTweet(bool achieved)
{
    if (!achieved) {
        bridgeLog("ツイートのノルマをこなしていない");
        return;
    }
    bridgeLog("ツイート完了");
    engine::Director* director = engine::Director::getInstanceIfAlive();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    // Both a missing director and a director without a scene end here, after the completion has
    // been logged.
    if (!scene)
        return;
    // The director is looked up again when the delay is over rather than captured now.
    engine::CallFunc* dispatch = engine::CallFunc::create(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("XXXXX"); });
    // The scene runs the delay, which ties the event to that scene. The closing nullptr ends the
    // argument list and must stay last.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), dispatch, nullptr));
}

} // namespace

float HostCallbacks::windowSizeX() { return answerWindowSize("windowSizeX", true); }

float HostCallbacks::windowSizeY() { return answerWindowSize("windowSizeY", false); }

void HostCallbacks::hintNormCompleted(bool achieved)
{
    engine::EngineThread::perform([achieved] { completeHint(achieved); });
}

void HostCallbacks::tweetCompleted(bool achieved)
{
    engine::EngineThread::perform([achieved] { completeTweet(achieved); });
}

// Must be called before the host is told of the size, so that a query it makes from another thread
// in reply already finds the values.
void HostCallbacks::setLaunchWindowSize(float width, float height)
{
    g_launchWidth = width;
    g_launchHeight = height;
}
