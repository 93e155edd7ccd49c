/*
 * Answers the host's window-size queries and turns its reward results into custom events for the
 * game. The host may call before the launch, so each path looks for an existing director and copes
 * with finding none. The hint event goes out at once, while the tweet event is handed to the
 * running scene as a delayed action.
 */
#include "Bridge/HostCallbacks.h"

#include "Bridge/BridgeLog.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The window size in design units, or nothing before the launch has made a director.
bool launchedWindowSize(const char* query, engine::Size& size)
{
    // Leaves `size` untouched when it returns false, so callers must not use it then.
    const engine::Director* director = engine::Director::getInstanceIfAlive();
    if (!director) {
        bridgeLog("%s before the launch: no window yet, answering 0", query);
        return false;
    }
    size = director->getWinSize();
    return true;
}

} // namespace

float HostCallbacks::windowSizeX()
{
    bridgeLog("windowSizeX");
    engine::Size size;
    if (!launchedWindowSize("windowSizeX", size))
        return 0;
    bridgeLog("windowSizeX %f", size.width);
    return size.width;
}

float HostCallbacks::windowSizeY()
{
    bridgeLog("windowSizeY");
    engine::Size size;
    if (!launchedWindowSize("windowSizeY", size))
        return 0;
    bridgeLog("windowSizeY %f", size.height);
    return size.height;
}

void HostCallbacks::hintNormCompleted(bool achieved)
{
    if (!achieved) {
        bridgeLog("ヒントを得るためのノルマをこなしていない");
        return;
    }
    bridgeLog("ヒントを得るためのノルマ達成");
    engine::Director* director = engine::Director::getInstanceIfAlive();
    // An achievement reported this early is not kept for later; only the log line remains.
    if (!director) {
        bridgeLog("hintNormCompleted before the launch: ShareDeHint not dispatched");
        return;
    }
    director->getEventDispatcher()->dispatchCustomEvent("ShareDeHint");
}

void HostCallbacks::tweetCompleted(bool achieved)
{
    if (!achieved) {
        bridgeLog("ツイートのノルマをこなしていない");
        return;
    }
    bridgeLog("ツイート完了");
    engine::Director* director = engine::Director::getInstanceIfAlive();
    // A missing director and a missing scene end the same way here, in a silent return after the
    // achievement has been logged.
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene)
        return;
    // Captures nothing and looks the director up when it runs, so no pointer is held across the
    // delay.
    engine::CallFunc* dispatch = engine::CallFunc::create(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("XXXXX"); });
    // The closing nullptr marks the end of the variadic action list and must stay last.
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), dispatch, nullptr));
}
