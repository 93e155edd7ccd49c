/*
 * Lets the browser's frame callback drive the runner. start fills the one shared LoopState and
 * registers two callbacks: runFrame turns the clock into a step, runs the frame and decides
 * whether to go on, and visibilityChanged moves the runner between background and foreground.
 */
#include "engine/backends/web/WebFrameLoop.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/scene/Director.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Longer gaps count as one slow frame, as in the window's own loop.
constexpr double kLongestTickSeconds = 0.25;

struct LoopState {
    DesktopRunner* runner = nullptr;
    std::optional<std::uint64_t> lastTick;
    std::function<void()> afterFrame;
    double previousMs = 0;
    bool first = true;
};

LoopState& state()
{
    // Static because the callbacks still use it long after start has returned.
    static LoopState loop;
    return loop;
}

void runFrame(void*)
{
    LoopState& loop = state();
    const double now = emscripten_get_now();
    const double interval = Director::getInstance()->getAnimationInterval();
    // With no usable previous time the step is the director's interval. Otherwise milliseconds
    // become seconds under the cap: a gap of 16 ms gives 0.016, one of 3000 ms gives 0.25.
    const double elapsed = loop.first ? interval : std::min(kLongestTickSeconds, (now - loop.previousMs) / 1000);
    loop.previousMs = now;
    loop.first = false;
    loop.runner->runFrame(static_cast<float>(elapsed));
    if (loop.afterFrame)
        loop.afterFrame();
    // Tested after the frame, so the one that reaches the limit still runs in full, afterFrame
    // included.
    if (loop.runner->isQuitRequested() || (loop.lastTick && loop.runner->getTicks() >= *loop.lastTick))
        emscripten_cancel_main_loop();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*)
{
    LoopState& loop = state();
    if (event->hidden) {
        loop.runner->enterBackground();
    } else {
        loop.runner->enterForeground();
        // The time away is not played.
        loop.first = true;
    }
    return EM_FALSE;
}

} // namespace

void WebFrameLoop::start(DesktopRunner& runner, std::optional<unsigned> maxTicks, std::function<void()> afterFrame)
{
    LoopState& loop = state();
    loop.runner = &runner;
    loop.afterFrame = std::move(afterFrame);
    // Counted from the runner's present ticks: at 100 with maxTicks 5, the loop ends at 105.
    if (maxTicks)
        loop.lastTick = runner.getTicks() + *maxTicks;
    SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &visibilityChanged);
    emscripten_set_main_loop_arg(&runFrame, nullptr, 0, EM_FALSE);
}

} // namespace engine
