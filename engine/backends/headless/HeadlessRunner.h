#pragma once
// Runs the engine without a window: the director is stepped by exact ticks
// (1/60 s unless set otherwise), input is injected in window coordinates (design
// units, origin bottom left), and background / foreground reach the application.
// Usable from test fixtures: the runner owns the director for its lifetime and
// destroys it, with every scene, cache and pending object, when it goes.

#include "engine/base/Geometry.h"
#include "engine/events/Event.h"
#include "engine/scene/View.h"

#include <cstdint>

namespace engine {

class Application;

class HeadlessRunner {
public:
    static constexpr float DEFAULT_TICK = 1.0f / 60;

    // The frame (device screen) in pixels that a view created now will get.
    explicit HeadlessRunner(const Size& frameSizeInPixels = Size(640, 1136));
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;
    ~HeadlessRunner();

    // For tests without an application: a view of the frame with this design resolution.
    View* installView(float designWidth, float designHeight, ResolutionPolicy policy = ResolutionPolicy::FIXED_WIDTH);
    // Runs the application's launch; its result.
    bool launch(Application& application);

    void setTickLength(float seconds) { m_tick = seconds; }
    float getTickLength() const { return m_tick; }
    // Runs `ticks` ticks; while the frame loop is stopped no time passes.
    void step(unsigned ticks = 1);
    // Runs as many ticks as make up `seconds` (rounded to the nearest tick).
    void advance(double seconds);
    std::uint64_t getTicks() const { return m_ticks; }

    void touchDown(int id, const Vec2& location);
    void touchMove(int id, const Vec2& location);
    void touchUp(int id, const Vec2& location);
    void touchCancel(int id, const Vec2& location);
    // Finger 0 down and up at one place, between two ticks.
    void tap(const Vec2& location);
    void keyPress(KeyCode key);

    void enterBackground();
    void enterForeground();

private:
    float m_tick = DEFAULT_TICK;
    std::uint64_t m_ticks = 0;
};

} // namespace engine
