#pragma once
// Runs the engine in an SDL2 window: the director ticks, the GL renderer draws
// each tick's frame, and the frame is presented. In real time (`run`) a tick lasts
// as long as the last frame took, paced by vsync or, without it, by sleeping to
// the director's frame interval; in fixed steps (`step`, for scripts) every tick is
// 1/60 s and is drawn, as fast as the machine goes, so screenshots are exact.
// Input is injected like the headless runner's, in window design units; closing
// the window asks for a quit.
//
// The runner owns the director for its lifetime, like the headless runner, and
// tears it down while the GL context still exists. It installs its renderer, and
// the audio backend it is given, as the engine's backend in one call, and
// uninstalls the renderer when it goes.

#include "engine/audio/AudioBackend.h"
#include "engine/backends/desktop/DesktopInput.h"
#include "engine/backends/desktop/DesktopWindow.h"
#include "engine/backends/desktop/FrameTimes.h"
#include "engine/backends/desktop/GLRenderer.h"
#include "engine/platform/Runner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class DesktopRunner : public Runner {
public:
    static constexpr float FIXED_TICK = 1.0f / 60;

    // Opens the sound of the window's run: null keeps it silent.
    using AudioOpener = std::function<std::unique_ptr<AudioBackend>()>;

    // Null with `error` set (one line) when no window with a GL context can be made;
    // `openAudio` is called only once there is one. `frameSize`: the window in pixels,
    // which becomes the view's frame; with `fitToDisplay` the window is at most the
    // display's usable area, in the frame's proportions (the picture is scaled to it).
    static std::unique_ptr<DesktopRunner> create(const std::string& title, const Size& frameSize, std::string& error,
                                                 const AudioOpener& openAudio = {}, bool fitToDisplay = false);
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;
    ~DesktopRunner() override;

    // Fixed ticks of 1/60 s, each drawn and presented, without waiting; while the
    // frame loop is stopped no time passes. Returns early when the window closes.
    void step(unsigned ticks = 1) override;
    // Real time until the window is closed, or until `maxTicks` ticks have run.
    // With fixed ticks each tick is 1/60 s of game time, paced to the clock, so
    // that a recording of the player's input replays exactly.
    void run(std::optional<unsigned> maxTicks) override;
    void setFixedTicks(bool fixed) { m_fixedTicks = fixed; }
    // One frame of a loop that the platform drives instead of run() (the browser's):
    // the window's events, then a tick of `seconds` drawn and presented, unless the
    // director is stopped or a quit has been asked for.
    void runFrame(float seconds);
    float getTickLength() const override { return FIXED_TICK; }
    std::uint64_t getTicks() const override { return m_ticks; }

    // As minimising and restoring the window do: held fingers are cancelled first.
    void enterBackground() override
    {
        cancelHeldTouches();
        m_input.enterBackground();
    }
    void enterForeground() override { m_input.enterForeground(); }
    // Only the quit request is taken from the window while a script plays.
    void setPlayerInputEnabled(bool enabled) { m_input.setPlayerInputEnabled(enabled); }
    // Hears the player's input as it reaches the game; null stops it.
    void setInputObserver(InputObserver* observer) { m_input.setObserver(observer); }

    DesktopWindow& getWindow() { return *m_window; }
    GLRenderer& getRenderer() { return *m_renderer; }
    // Tick, draw and present, per frame drawn.
    const FrameTimes& getFrameTimes() const { return m_frameTimes; }

private:
    DesktopRunner(const Size& frameSize, std::unique_ptr<DesktopWindow> window, std::unique_ptr<GLRenderer> renderer,
                  std::unique_ptr<AudioBackend> audio);
    void pumpEvents();
    void tick(float seconds);

    std::unique_ptr<DesktopWindow> m_window;
    std::unique_ptr<GLRenderer> m_renderer;
    DesktopInput m_input;
    FrameTimes m_frameTimes;
    std::uint64_t m_ticks = 0;
    bool m_fixedTicks = false;
};

} // namespace engine
