/*
 * Steps the director by a fixed tick without a window, holding the global state of one run between
 * constructor and destructor. The constructor clears what an earlier run left before it installs
 * its own backend. run() is built on step(), which drains the autorelease pool after each pass,
 * whether the director is animating or not.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace engine {

HeadlessRunner::HeadlessRunner(const Size& frameSizeInPixels)
{
    Director::destroyInstance();
    AudioEngine::getInstance().reset();
    View::setDefaultFrameSize(frameSizeInPixels);
    Director::getInstance();
    installBackend(&m_backend);
}

HeadlessRunner::~HeadlessRunner()
{
    AutoreleasePool::getInstance().drain();
    Director::destroyInstance();
    // A backend installed by someone else in the meantime stays in place.
    if (getRenderBackend() == &m_backend)
        installBackend(nullptr);
    AudioEngine::getInstance().reset();
}

View* HeadlessRunner::installView(float designWidth, float designHeight, ResolutionPolicy policy)
{
    View* view = View::create("headless");
    view->setDesignResolutionSize(designWidth, designHeight, policy);
    Director::getInstance()->setOpenGLView(view);
    return view;
}

void HeadlessRunner::step(unsigned ticks)
{
    Director* director = Director::getInstance();
    // A quit asked for during a tick ends the loop before the next; passes with animation stopped
    // use up `ticks` but do not raise m_ticks.
    for (unsigned i = 0; i < ticks && !isQuitRequested(); ++i) {
        if (director->isAnimating()) {
            director->mainLoop(m_tick);
            ++m_ticks;
        }
        AutoreleasePool::getInstance().drain();
    }
}

void HeadlessRunner::run(std::optional<unsigned> maxTicks)
{
    if (maxTicks) {
        step(*maxTicks);
        return;
    }
    while (!isQuitRequested())
        step(1);
}

void HeadlessRunner::enterBackground()
{
    cancelHeldTouches();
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
