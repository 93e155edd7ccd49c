#include "engine/platform/Runner.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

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
    if (seconds > 0)
        step(static_cast<unsigned>(std::llround(seconds / getTickLength())));
}

void Runner::touchDown(int id, const Vec2& location)
{
    dispatchTouch(EventTouch::Phase::BEGAN, id, location);
}

void Runner::touchMove(int id, const Vec2& location)
{
    dispatchTouch(EventTouch::Phase::MOVED, id, location);
}

void Runner::touchUp(int id, const Vec2& location)
{
    dispatchTouch(EventTouch::Phase::ENDED, id, location);
}

void Runner::touchCancel(int id, const Vec2& location)
{
    dispatchTouch(EventTouch::Phase::CANCELLED, id, location);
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
