#pragma once
// Runs the engine without a window: the director is stepped by exact ticks
// (1/60 s unless set otherwise), input is injected in window coordinates (design
// units, origin bottom left), and background / foreground reach the application.
// Every tick the director walks the scene into its draw list for the headless
// backend, so that every node's draw code runs (see HeadlessBackend.h).
//
// Usable from test fixtures: the runner owns the director and the installed
// backend for its lifetime, and when it goes it destroys the director, with every
// scene, cache and pending object, and uninstalls the backend.

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/platform/Runner.h"
#include "engine/scene/View.h"

#include <cstdint>

namespace engine {

class HeadlessRunner : public Runner {
public:
    static constexpr float DEFAULT_TICK = 1.0f / 60;

    // The frame (device screen) in pixels that a view created now will get.
    explicit HeadlessRunner(const Size& frameSizeInPixels = Size(640, 1136));
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;
    ~HeadlessRunner() override;

    // For tests without an application: a view of the frame with this design resolution.
    View* installView(float designWidth, float designHeight, ResolutionPolicy policy = ResolutionPolicy::FIXED_WIDTH);

    void setTickLength(float seconds) { m_tick = seconds; }
    float getTickLength() const override { return m_tick; }
    void step(unsigned ticks = 1) override;
    // Without `maxTicks`, ticks run until a quit is asked for.
    void run(std::optional<unsigned> maxTicks) override;
    std::uint64_t getTicks() const override { return m_ticks; }

    void enterBackground() override;
    void enterForeground() override;

    HeadlessBackend& getBackend() { return m_backend; }

private:
    HeadlessBackend m_backend;
    float m_tick = DEFAULT_TICK;
    std::uint64_t m_ticks = 0;
};

} // namespace engine
