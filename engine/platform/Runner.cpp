/*
 * Turns outside input into dispatcher events and seconds into ticks. Each touch updates the list
 * of held fingers first and is then dispatched at once, so listeners run with the list already up
 * to date. That list is what lets a backend cancel the fingers still down when the application
 * leaves the screen.
 */
#include "engine/platform/Runner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void dispatchTouch(EventTouch::Phase phase, int id, const Vec2& location)
{
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {TouchPoint{id, location}});
    AutoreleasePool::getInstance().drain();
}

} // namespace

bool Runner::launch(Application& application)
{
    const bool launched = application.applicationDidFinishLaunching();
    AutoreleasePool::getInstance().drain();
    return launched;
}

void Runner::advance(double seconds)
{
    // With a tick of 0.25 s, 0.6 s is 2.4 ticks and runs 2, while 0.1 s rounds to 0. Zero,
    // negative and NaN seconds don't reach step().
    if (seconds > 0)
        step(static_cast<unsigned>(std::llround(seconds / getTickLength())));
}

void Runner::touchDown(int id, const Vec2& location)
{
    // Keeps one entry per id even when a finger goes down twice without being lifted.
    forgetHeldTouch(id);
    m_heldTouches.push_back({id, location});
    dispatchTouch(EventTouch::Phase::BEGAN, id, location);
}

void Runner::touchMove(int id, const Vec2& location)
{
    // A finger that isn't held is not added here, though its move is still dispatched.
    for (TouchPoint& held : m_heldTouches)
        if (held.id == id)
            held.location = location;
    dispatchTouch(EventTouch::Phase::MOVED, id, location);
}

void Runner::touchUp(int id, const Vec2& location)
{
    forgetHeldTouch(id);
    dispatchTouch(EventTouch::Phase::ENDED, id, location);
}

void Runner::touchCancel(int id, const Vec2& location)
{
    forgetHeldTouch(id);
    dispatchTouch(EventTouch::Phase::CANCELLED, id, location);
}

void Runner::forgetHeldTouch(int id)
{
    m_heldTouches.erase(std::remove_if(m_heldTouches.begin(), m_heldTouches.end(),
                                       [id](const TouchPoint& held) { return held.id == id; }),
                        m_heldTouches.end());
}

void Runner::cancelHeldTouches()
{
    // Listeners may put fingers down or lift them while this loop runs, so it walks a local copy
    // and the member list is emptied first.
    std::vector<TouchPoint> held;
    held.swap(m_heldTouches);
    for (const TouchPoint& finger : held)
        dispatchTouch(EventTouch::Phase::CANCELLED, finger.id, finger.location);
}

void Runner::tap(const Vec2& location)
{
    touchDown(0, location);
    touchUp(0, location);
}

void Runner::keyPress(KeyCode key)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(key, true);
    dispatcher->dispatchKey(key, false);
    AutoreleasePool::getInstance().drain();
}

} // namespace engine
