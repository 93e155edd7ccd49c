/*
 * Runs the engine tick by tick and holds the references to the running scene, the next scene and
 * the view. Each tick runs handed-over work, then actions and scheduled call-backs unless paused,
 * then changes the scene, draws and drains the autorelease pool. A replacement waits in
 * m_nextScene until the call-backs are done, so one that asks for it finishes with the old scene
 * still running. Only a first scene, given to runWithScene(), is entered at once.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/events/EventDispatcher.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/SceneWalker.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/scene/EngineThread.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scene/View.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include <utility>

namespace engine {

namespace {

// A bare scene shows one screen through its first child: the child names it.
std::string describeScene(const Scene* scene)
{
    if (!scene)
        return "null";
    // Compares the exact type, so a subclass of Scene is named by its own class even when it has
    // children.
    if (typeid(*scene) == typeid(Scene) && !scene->getChildren().empty()) {
        const Node& child = *scene->getChildren().front();
        return describeTracedClass(typeid(child));
    }
    return describeTracedClass(typeid(*scene));
}

void traceSceneChange(const Scene* entered, const Scene* replaced)
{
    if (!isTracing())
        return;
    const std::string enteredName = describeScene(entered);
    const std::string replacedName = describeScene(replaced);
    trace("scene", {TraceField::text("entered", enteredName.c_str()),
                    TraceField::text("replaced", replaced ? replacedName.c_str() : nullptr)});
}

} // namespace

namespace {
Director* s_director = nullptr;
}

Director* Director::getInstance()
{
    if (!s_director)
        s_director = new Director();
    return s_director;
}

Director* Director::getInstanceIfAlive()
{
    return s_director;
}

void Director::destroyInstance()
{
    // The pointer is cleared only after the destructor, so objects torn down in it that call
    // getInstance() get this director rather than creating a second one.
    delete s_director;
    s_director = nullptr;
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()), m_eventDispatcher(new EventDispatcher())
{
    // The thread that makes the first getInstance() call is therefore the one adopted.
    EngineThread::adoptCurrentThread();
}

// The order matters: the running scene leaves while the scheduler, action manager and dispatcher
// still exist, and those three are deleted only after the scenes, caches and view are released.
Director::~Director()
{
    EngineThread::dropHandedOver();
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    safeRelease(m_runningScene);
    safeRelease(m_nextScene);
    // Their call-backs would come in a later director, for objects long gone.
    ScreenCapture::getInstance().dropRequests();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    AutoreleasePool::getInstance().drain();
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    safeRelease(m_view);
    // Nodes freed by the last drain find no dispatcher or scheduler to leave.
    delete std::exchange(m_eventDispatcher, nullptr);
    delete std::exchange(m_actionManager, nullptr);
    delete std::exchange(m_scheduler, nullptr);
    // Objects released above may have autoreleased others on the way out.
    AutoreleasePool::getInstance().drain();
}

void Director::setOpenGLView(View* view)
{
    assignRetained(m_view, view);
}

Size Director::getWinSize() const
{
    return m_view ? m_view->getDesignResolutionSize() : Size::ZERO;
}

Size Director::getWinSizeInPixels() const
{
    // A design size of 480 x 320 with a scale factor of 2 gives 960 x 640; without a view the
    // result is zero.
    return getWinSize() * m_contentScaleFactor;
}

Size Director::getVisibleSize() const
{
    return m_view ? m_view->getVisibleSize() : Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const
{
    return m_view ? m_view->getVisibleOrigin() : Vec2::ZERO;
}

Rect Director::getVisibleRect() const
{
    return {getVisibleOrigin(), getVisibleSize()};
}

void Director::runWithScene(Scene* scene)
{
    if (!scene)
        return;
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    // With nothing running there is no scene to protect from a change in mid-tick, so this one is
    // entered before the call returns.
    assignRetained(m_nextScene, scene);
    setNextScene();
}

// Only notes the request: a later call before the change puts its scene in place of the waiting
// one, and null leaves that one waiting.
void Director::replaceScene(Scene* scene)
{
    if (scene)
        assignRetained(m_nextScene, scene);
}

bool Director::isInTransition() const
{
    return dynamic_cast<TransitionScene*>(m_runningScene) != nullptr;
}

void Director::finishInterruptedTransition()
{
    auto* transition = dynamic_cast<TransitionScene*>(m_runningScene);
    // A next scene that is the transition's own incoming scene means no interruption;
    // setNextScene() completes that case.
    if (!transition || transition->getInScene() == m_nextScene)
        return;
    // Another scene comes before the transition is over: its scenes leave and arrive at
    // once, as if it had run to its end, and the new scene then replaces the arrived one.
    Scene* arrived = transition->getInScene();
    // Retained before the transition is cleaned up and released, which could otherwise free it.
    // This reference becomes the one m_runningScene holds.
    arrived->retain();
    arrived->setVisible(true);
    transition->onExitTransitionDidStart();
    transition->onExit();
    transition->cleanup();
    m_runningScene = arrived;
    transition->release();
}

// References move with the pointers: the one held by m_nextScene passes to m_runningScene. If a
// fade from menu to game is running and a score scene is next, the game scene takes over first and
// the score scene then replaces it. If the game scene itself is next, it takes over without a
// second onEnter().
void Director::setNextScene()
{
    finishInterruptedTransition();
    const bool runningIsTransition = isInTransition();
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(m_nextScene) != nullptr;

    // A transition takes over the running scene and leaves it itself.
    if (!nextIsTransition && m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    Scene* previous = m_runningScene;
    m_runningScene = m_nextScene;
    m_nextScene = nullptr;
    // The incoming scene of a finished transition has been entered already.
    if (!runningIsTransition && m_runningScene) {
        m_runningScene->onEnter();
        m_runningScene->onEnterTransitionDidFinish();
    }
    traceSceneChange(m_runningScene, previous);
    // Released last, since the trace above still reads the old scene's class and children.
    if (previous)
        previous->release();
}

// Holds back only actions and the scheduler; handed-over work, scene changes, drawing and the pool
// drain go on in mainLoop().
void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    m_paused = false;
}

void Director::mainLoop(float deltaSeconds)
{
    EngineThread::runHandedOver();
    ++m_totalFrames;
    if (!m_paused) {
        m_actionManager->update(deltaSeconds);
        m_scheduler->update(deltaSeconds);
    }
    // Done before drawing, so a scene requested in this tick's call-backs already appears in this
    // tick's frame.
    if (m_nextScene)
        setNextScene();
    if (getRenderBackend() && m_runningScene) {
        drawFrame();
        // Must follow the render directly, as captures read the frame last rendered.
        ScreenCapture::getInstance().frameDrawn();
    }
    // Objects autoreleased during the tick stay usable until here, through the scene change and
    // drawing.
    AutoreleasePool::getInstance().drain();
}

void Director::drawFrame()
{
    RenderBackend* backend = getRenderBackend();
    if (!backend || !m_runningScene)
        return;
    // The list is a member refilled each frame, so what the backend was given last time is
    // overwritten from here on.
    m_drawList.clear();
    drawScene(*m_runningScene, m_drawList);
    m_drawList.finish(m_view);
    backend->render(m_drawList);
}

} // namespace engine
