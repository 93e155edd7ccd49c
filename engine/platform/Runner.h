#pragma once
// What drives the engine from outside, the same for every backend: ticks of the
// director, touches and keys between them, the application's launch and its
// going to the background and coming back. The headless runner and the window
// runner implement it, and scripts of timed input drive either one through it.
//
// Touches are in window coordinates (design units, origin bottom left); each one,
// like each key and each tick, ends with the autorelease pool drained.

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class Application;

class Runner {
public:
    virtual ~Runner() = default;

    // Runs the application's launch; its result.
    bool launch(Application& application);

    // Runs `ticks` ticks of getTickLength() seconds each, as fast as the machine
    // goes; while the frame loop is stopped no time passes. Ends early once a quit
    // has been asked for.
    virtual void step(unsigned ticks = 1) = 0;
    // Runs as many ticks as make up `seconds` (rounded to the nearest tick).
    void advance(double seconds);
    // Runs on its own until a quit is asked for or `maxTicks` more ticks have run:
    // a window in real time, headless in fixed ticks as fast as it goes.
    virtual void run(std::optional<unsigned> maxTicks) = 0;
    // Seconds per tick of step().
    virtual float getTickLength() const = 0;
    // Ticks run so far, by step() and run().
    virtual std::uint64_t getTicks() const = 0;

    // Ends run() and step() at the next tick; a window asks for it when it is closed.
    void requestQuit() { m_quitRequested = true; }
    bool isQuitRequested() const { return m_quitRequested; }

    virtual void touchDown(int id, const Vec2& location);
    virtual void touchMove(int id, const Vec2& location);
    virtual void touchUp(int id, const Vec2& location);
    virtual void touchCancel(int id, const Vec2& location);
    // Finger 0 down and up at one place, between two ticks.
    void tap(const Vec2& location);
    // Pressed and released between two ticks.
    virtual void keyPress(KeyCode key);

    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;

protected:
    // Fingers put down by touchDown() and not yet lifted are cancelled where they
    // last were, as a device cancels the fingers on its screen when the app leaves it:
    // a script's held finger must not outlive the background.
    void cancelHeldTouches();

private:
    void forgetHeldTouch(int id);

    bool m_quitRequested = false;
    std::vector<TouchPoint> m_heldTouches;
};

} // namespace engine
