/*
 * Turns touches into calls on the touch delegate and starts the game on the first lift. In
 * one-by-one mode a finger is passed on directly; in all-at-once mode each finger has a marker in
 * touchPointMap and a place in touchIdOrder, and the newest one drives the play. Both ways meet in
 * setTouchStatus and setTouchMoved, which hold the last status and position. isInGame decides
 * whether a touch counts as play or goes to startGameOnce.
 */
#include "InputLayer.h"

#include "GameScene.h"
#include "TouchDelegate.h"
#include "TouchPoint.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <map>

namespace {

// Shared by all input layers; there is one at a time, and a new one starts them afresh.
std::map<int, engine::RefPtr<TouchPoint>> touchPointMap;
// Ids in the order their fingers went down; the last is the newest finger.
std::vector<int> touchIdOrder;

const engine::Color3B touchColors[] = {
    engine::Color3B(255, 255, 0), // yellow
    engine::Color3B(0, 0, 255),   // blue
    engine::Color3B(0, 255, 0),   // green
    engine::Color3B(255, 0, 0),   // red
    engine::Color3B(255, 0, 255), // magenta
};
constexpr int kTouchColorCount = static_cast<int>(sizeof(touchColors) / sizeof(touchColors[0]));

// Fingers beyond the table, and the negative ids some platforms give, share its colours.
const engine::Color3B& touchColorForId(int id)
{
    // In C++ the remainder of a negative number is negative, hence the second step: -1 gives -1,
    // then 4, which is magenta. Id 7 gives 2, green.
    return touchColors[((id % kTouchColorCount) + kTouchColorCount) % kTouchColorCount];
}

TouchPoint* touchPointForId(int id)
{
    // Looked up with find, because operator[] would add an empty entry for an unknown finger.
    const auto entry = touchPointMap.find(id);
    return entry == touchPointMap.end() ? nullptr : entry->second.get();
}

TouchPoint* newestTouchPoint()
{
    return touchIdOrder.empty() ? nullptr : touchPointForId(touchIdOrder.back());
}

void eraseFirst(std::vector<int>& ids, int id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end())
        ids.erase(found);
}

engine::EventDispatcher* eventDispatcher()
{
    // Without a director the result is null and callers skip the dispatcher, so a layer can still
    // be destroyed after the director has gone.
    engine::Director* director = engine::Director::getInstanceIfAlive();
    return director ? director->getEventDispatcher() : nullptr;
}

} // namespace

InputLayer* InputLayer::create()
{
    auto* layer = new InputLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
}

InputLayer::~InputLayer()
{
    // The listener's callbacks hold a plain pointer to this layer, so it must leave the dispatcher
    // before the layer is gone.
    unregisterListener();
}

bool InputLayer::init()
{
    if (!Layer::init())
        return false;
    // Markers of an earlier layer belong to a play that is over.
    touchPointMap.clear();
    touchIdOrder.clear();

    // The mode is chosen before touches are enabled, so the listener is registered for the right
    // kind.
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);

    isStartTapped = false;
    touchStatus = TouchStatus::None;
    lastMovedPos = engine::Vec2(0, 0);
    touchDelegate = nullptr;
    return true;
}

TouchDelegate* InputLayer::getTouchDelegate() const
{
    return touchDelegate;
}

void InputLayer::setTouchDelegate(TouchDelegate* delegate)
{
    // Null is allowed; calls to the delegate are guarded by a check.
    touchDelegate = delegate;
}

void InputLayer::setTouchEnabled(bool enabled)
{
    // Removal with clean-up drops the listener behind our back: enabling again brings it back.
    if (enabled == touchEnabled && (!enabled || (listener && listener->isRegistered())))
        return;
    touchEnabled = enabled;
    if (enabled)
        registerListener();
    else
        unregisterListener();
}

void InputLayer::setTouchMode(TouchMode mode)
{
    if (mode == touchMode)
        return;
    // While touches are off the mode is just noted, and the next enabling registers the matching
    // listener.
    touchMode = mode;
    if (touchEnabled)
        registerListener();
}

void InputLayer::registerListener()
{
    // One listener at a time, of the kind the mode asks for.
    unregisterListener();
    engine::EventDispatcher* dispatcher = eventDispatcher();
    // The listener stays null here though touchEnabled may be true; a later setTouchEnabled(true)
    // sees that and tries again.
    if (!dispatcher)
        return;
    if (touchMode == TouchMode::OneByOne) {
        auto* oneByOne = engine::EventListenerTouchOneByOne::create();
        // Together with the true returned by onTouchBegan, this keeps a claimed finger from the
        // listeners behind this layer.
        oneByOne->setSwallowTouches(true);
        oneByOne->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
        oneByOne->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
        oneByOne->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
        listener = oneByOne;
    } else {
        auto* allAtOnce = engine::EventListenerTouchAllAtOnce::create();
        allAtOnce->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesBegan(touches, event);
        };
        allAtOnce->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesMoved(touches, event);
        };
        allAtOnce->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesEnded(touches, event);
        };
        allAtOnce->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            onTouchesCancelled(touches, event);
        };
        listener = allAtOnce;
    }
    dispatcher->addEventListenerWithSceneGraphPriority(listener.get(), this);
}

void InputLayer::unregisterListener()
{
    if (!listener)
        return;
    if (engine::EventDispatcher* dispatcher = eventDispatcher())
        dispatcher->removeEventListener(listener.get());
    // Dropped even without a dispatcher, so setTouchEnabled does not take it for a live one.
    listener = nullptr;
}

GameScene* InputLayer::getGameScene() const
{
    engine::Node* parent = getParent();
    // The scene is the grandparent: this layer sits in the play field, and the field in the scene.
    // Null until both links exist.
    return parent ? dynamic_cast<GameScene*>(parent->getParent()) : nullptr;
}

bool InputLayer::isInGame() const
{
    // False before the first lift, and again from gameEnd on, when the scene is still shown for a
    // few seconds.
    if (!isStartTapped)
        return false;
    GameScene* scene = getGameScene();
    return scene && scene->getIsGameStart() && !scene->getIsGameOver();
}

void InputLayer::setTouchStatus(const engine::Vec2& position, bool held)
{
    TouchStatus status = TouchStatus::None;
    if (held) {
        const float half = engine::Director::getInstance()->getWinSize().width * 0.5f;
        // The middle itself counts as left: in a window 480 wide, 240 is Left and 240.5 is Right.
        // A lifted finger gives None wherever it was.
        status = position.x <= half ? TouchStatus::Left : TouchStatus::Right;
    }
    // Told on every call, while changeTouchStatus below is told just when the status differs from
    // the last one.
    if (touchDelegate)
        touchDelegate->setTouchStatus(status);
    if (status == getTouchStatus())
        return;
    // Stored before the delegate hears of the change, so a delegate that asks this layer back gets
    // the new status.
    touchStatus = status;
    if (touchDelegate)
        touchDelegate->changeTouchStatus(status);
}

void InputLayer::setTouchMoved(const engine::Vec2& position)
{
    engine::Vec2 delta(0, 0);
    // The origin stands for no earlier position, so the first move after init gives no jump: moves
    // to (100, 50) and (104, 47) report (0, 0) and then (4, -3).
    if (lastMovedPos.length() != 0)
        delta = position - lastMovedPos;
    lastMovedPos = position;
    if (touchDelegate)
        touchDelegate->changeTouchMoved(delta);
}

void InputLayer::startGameOnce()
{
    // Without a scene the lift is lost, and a later one may still start the game.
    if (isStartTapped)
        return;
    GameScene* scene = getGameScene();
    if (!scene)
        return;
    // Set first: the scene's start may already ask this layer whether it is in game.
    isStartTapped = true;
    scene->gameStart();
}

bool InputLayer::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (isInGame()) {
        const engine::Vec2 position = touch->getLocation();
        if (touchDelegate)
            touchDelegate->touchBegan(position);
        setTouchStatus(position, true);
    }
    // Claimed also outside the play, so that nothing beneath the play field sees a finger.
    return true;
}

void InputLayer::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!isInGame())
        return;
    const engine::Vec2 position = touch->getLocation();
    if (touchDelegate)
        touchDelegate->touchMoved(position);
    setTouchStatus(position, true);
    setTouchMoved(position);
}

void InputLayer::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (isInGame()) {
        const engine::Vec2 position = touch->getLocation();
        if (touchDelegate)
            touchDelegate->touchEnded(position);
        setTouchStatus(position, false);
        return;
    }
    // Outside the play a lift may be the tap that starts it. After the end it also comes here, but
    // isStartTapped is still set and nothing happens.
    startGameOnce();
}

void InputLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!isInGame())
        return;
    if (touchDelegate)
        touchDelegate->touchesBegan(touches, event);

    for (engine::Touch* touch : touches) {
        const int id = touch->getId();
        TouchPoint* point = TouchPoint::touchPointWithParent(this);
        // A finger without a marker is not tracked: its later moves and its end are skipped in the
        // loops below.
        if (!point)
            continue;
        point->setTouchPos(touch->getLocation());
        point->setTouchColor(touchColorForId(id));
        // A finger whose end was lost comes back under its old id: its old marker goes.
        if (TouchPoint* stale = touchPointForId(id)) {
            stale->removeFromParentAndCleanup(true);
            // The id must leave the order as well, or it would stand there twice; pushed again
            // below, it counts as the newest. The map entry is simply replaced.
            eraseFirst(touchIdOrder, id);
        }
        addChild(point, 1);
        touchPointMap[id] = point;
        touchIdOrder.push_back(id);
    }

    // Asked once after the loop, so two fingers landing in one event give the delegate a single
    // touchBegan, at the later one's position.
    if (TouchPoint* newest = newestTouchPoint()) {
        const engine::Vec2 position = newest->getTouchPos();
        if (touchDelegate)
            touchDelegate->touchBegan(position);
        engine::log("%s position:%lf, %lf", __PRETTY_FUNCTION__, static_cast<double>(position.x),
                    static_cast<double>(position.y));
        setTouchStatus(position, true);
    }
}

void InputLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!isInGame())
        return;
    if (touchDelegate)
        touchDelegate->touchesMoved(touches, event);

    for (engine::Touch* touch : touches)
        if (TouchPoint* point = touchPointForId(touch->getId()))
            point->setTouchPos(touch->getLocation());

    // Only the newest finger drives the play field.
    if (TouchPoint* newest = newestTouchPoint()) {
        // Taken from the marker, since the newest finger may not be among those that moved: if an
        // older one moves, the newest's unchanged position is reported again.
        const engine::Vec2 position = newest->getTouchPos();
        if (touchDelegate)
            touchDelegate->touchMoved(position);
        setTouchStatus(position, true);
        setTouchMoved(position);
    }
}

void InputLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event)
{
    if (!isInGame()) {
        // This lift only starts the game and is not passed to the delegate.
        startGameOnce();
        return;
    }
    if (touchDelegate)
        touchDelegate->touchesEnded(touches, event);

    // Noted before the loop, which removes ids and would make another finger the newest.
    const int newestId = touchIdOrder.empty() ? -1 : touchIdOrder.back();
    engine::Vec2 endPos(0, 0);
    for (engine::Touch* touch : touches) {
        const int id = touch->getId();
        TouchPoint* point = touchPointForId(id);
        if (!point)
            continue;
        // The end position is the marker's last known place, not the lift's own location. It is
        // needed when no finger is left.
        if (id == newestId)
            endPos = point->getTouchPos();
        // The map still holds a reference here, so the marker outlives its removal from the layer
        // until the entry is erased.
        point->removeFromParentAndCleanup(true);
        touchPointMap.erase(id);
        eraseFirst(touchIdOrder, id);
    }
    if (touchPointMap.empty())
        touchIdOrder.clear();

    // The drag goes over to the newest finger still down, as a fresh touch.
    if (TouchPoint* newest = newestTouchPoint()) {
        // With fingers 1, 2 and 3 down in that order, lifting 3 reports touchBegan at 2's position
        // and no touchEnded; that comes when the last tracked finger goes.
        const engine::Vec2 position = newest->getTouchPos();
        if (touchDelegate)
            touchDelegate->touchBegan(position);
        setTouchStatus(position, true);
        return;
    }
    if (touchDelegate)
        touchDelegate->touchEnded(endPos);
    setTouchStatus(endPos, false);
}

void InputLayer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*)
{
}
