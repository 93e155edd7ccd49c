#include "Bridge/HostCallbacks.h"

#include "Bridge/BridgeLog.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

float HostCallbacks::windowSizeX()
{
    bridgeLog("windowSizeX");
    const float width = engine::Director::getInstance()->getWinSize().width;
    bridgeLog("windowSizeX %f", width);
    return width;
}

float HostCallbacks::windowSizeY()
{
    bridgeLog("windowSizeY");
    const float height = engine::Director::getInstance()->getWinSize().height;
    bridgeLog("windowSizeY %f", height);
    return height;
}

void HostCallbacks::hintNormCompleted(bool achieved)
{
    if (!achieved) {
        bridgeLog("ヒントを得るためのノルマをこなしていない");
        return;
    }
    bridgeLog("ヒントを得るためのノルマ達成");
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ShareDeHint");
}

void HostCallbacks::tweetCompleted(bool achieved)
{
    if (!achieved) {
        bridgeLog("ツイートのノルマをこなしていない");
        return;
    }
    bridgeLog("ツイート完了");
    engine::Director* director = engine::Director::getInstanceIfAlive();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene)
        return;
    engine::CallFunc* dispatch = engine::CallFunc::create(
        [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("XXXXX"); });
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), dispatch, nullptr));
}
