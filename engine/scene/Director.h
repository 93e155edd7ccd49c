#pragma once
// The director: owns the running scene, the view, the clock and the per-tick order.
//
// One tick (`mainLoop`) does, in this order: what other threads handed to the
// engine's thread runs (see EngineThread.h); the running actions step, the
// per-frame callbacks run, the interval callbacks whose time has come run (all
// three skipped while paused); a pending scene replacement takes effect; the
// running scene is walked into the draw list and the installed render backend
// renders it (see RenderBackend.h), and screen captures waiting for a frame are
// served; the autorelease pool is drained.
// Touches and keys arrive between ticks and are delivered also while paused.

#include "engine/base/Geometry.h"
#include "engine/renderer/DrawList.h"

#include <cstdint>

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();
    // The director if it exists, without creating one (for destructors at shutdown).
    static Director* getInstanceIfAlive();
    // Ends the running scene, drops every cache and destroys the director.
    static void destroyInstance();

    View* getOpenGLView() const { return m_view; }
    void setOpenGLView(View* view);

    // The window in design units (the design resolution after its policy).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const;

    // Pixels of the images per design unit (2 for pictures drawn at twice the design size).
    void setContentScaleFactor(float factor) { m_contentScaleFactor = factor; }
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // Seconds per frame that the frame loop aims for.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    // Runs the first scene, entered at once.
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of the current tick (or in the next one).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    bool isInTransition() const;

    // Stops the clock for actions and callbacks; touches are still delivered.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

    // Stops and restarts the frame loop (no ticks, no drawing while stopped).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }

    // One tick of `deltaSeconds`.
    void mainLoop(float deltaSeconds);
    // What a tick does to draw: walks the running scene into the draw list and hands
    // it to the installed render backend; nothing without a backend or a scene. A
    // screenshot of the state a tick left draws it again this way.
    void drawFrame();
    // The last frame walked; its memory is kept from frame to frame.
    const DrawList& getDrawList() const { return m_drawList; }
    std::uint64_t getTotalFrames() const { return m_totalFrames; }

private:
    Director();
    ~Director();
    void setNextScene();
    void finishInterruptedTransition();

    View* m_view = nullptr;
    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;
    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    EventDispatcher* m_eventDispatcher;
    DrawList m_drawList;
    float m_contentScaleFactor = 1;
    double m_animationInterval = 1.0 / 60;
    std::uint64_t m_totalFrames = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_displayStats = false;
};

} // namespace engine
