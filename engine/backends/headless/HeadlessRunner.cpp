#include "engine/backends/headless/HeadlessRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace engine {

HeadlessRunner::HeadlessRunner(const Size& frameSizeInPixels)
{
    Director::destroyInstance();
    AudioEngine::getInstance().reset();
    View::setDefaultFrameSize(frameSizeInPixels);
    Director::getInstance();
}

HeadlessRunner::~HeadlessRunner()
{
    AutoreleasePool::getInstance().drain();
    Director::destroyInstance();
    AudioEngine::getInstance().reset();
}

View* HeadlessRunner::installView(float designWidth, float designHeight, ResolutionPolicy policy)
{
    View* view = View::create("headless");
    view->setDesignResolutionSize(designWidth, designHeight, policy);
    Director::getInstance()->setOpenGLView(view);
    return view;
}

bool HeadlessRunner::launch(Application& application)
{
    const bool launched = application.applicationDidFinishLaunching();
    AutoreleasePool::getInstance().drain();
    return launched;
}

void HeadlessRunner::step(unsigned ticks)
{
    Director* director = Director::getInstance();
    for (unsigned i = 0; i < ticks; ++i) {
        if (director->isAnimating()) {
            director->mainLoop(m_tick);
            ++m_ticks;
        }
        AutoreleasePool::getInstance().drain();
    }
}

void HeadlessRunner::advance(double seconds)
{
    if (seconds > 0)
        step(static_cast<unsigned>(std::llround(seconds / m_tick)));
}

namespace {
void dispatch(EventTouch::Phase phase, int id, const Vec2& location)
{
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, {TouchPoint{id, location}});
    AutoreleasePool::getInstance().drain();
}
} // namespace

void HeadlessRunner::touchDown(int id, const Vec2& location)
{
    dispatch(EventTouch::Phase::BEGAN, id, location);
}

void HeadlessRunner::touchMove(int id, const Vec2& location)
{
    dispatch(EventTouch::Phase::MOVED, id, location);
}

void HeadlessRunner::touchUp(int id, const Vec2& location)
{
    dispatch(EventTouch::Phase::ENDED, id, location);
}

void HeadlessRunner::touchCancel(int id, const Vec2& location)
{
    dispatch(EventTouch::Phase::CANCELLED, id, location);
}

void HeadlessRunner::tap(const Vec2& location)
{
    touchDown(0, location);
    touchUp(0, location);
}

void HeadlessRunner::keyPress(KeyCode key)
{
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(key, true);
    dispatcher->dispatchKey(key, false);
    AutoreleasePool::getInstance().drain();
}

void HeadlessRunner::enterBackground()
{
    if (Application* application = Application::getInstance())
        application->applicationDidEnterBackground();
    AutoreleasePool::getInstance().drain();
}

void HeadlessRunner::enterForeground()
{
    if (Application* application = Application::getInstance())
        application->applicationWillEnterForeground();
    AutoreleasePool::getInstance().drain();
}

} // namespace engine
