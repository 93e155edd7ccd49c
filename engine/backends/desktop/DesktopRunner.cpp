/*
 * Builds a window, a renderer and optional audio into a running engine, then drives the director
 * tick by tick. The three loops, step, runFrame and run, differ in where a tick's length comes
 * from and in whether they wait. Each pumps the window's events first and ticks only while the
 * director is animating. A tick runs the director, presents the frame if one was drawn, and drains
 * the autorelease pool.
 */
#include "engine/backends/desktop/DesktopRunner.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Longer gaps (a debugger stop, a dragged window) count as one slow frame.
constexpr double kLongestTick = 0.25;

} // namespace

// Window, renderer and audio are made in that order, since the renderer needs the window. A failed
// step returns null with the error it was given, and whatever was already made is released by its
// unique_ptr.
std::unique_ptr<DesktopRunner> DesktopRunner::create(const std::string& title, const Size& frameSize,
                                                     std::string& error, const AudioOpener& openAudio,
                                                     bool fitToDisplay)
{
    // Touches come as finger events; SDL's copies of them as mouse events would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open(title, frameSize, error, fitToDisplay);
    if (!window)
        return nullptr;
    std::unique_ptr<GLRenderer> renderer = GLRenderer::create(*window, error);
    if (!renderer)
        return nullptr;
    log("desktop: %s", window->describeContext().c_str());
    std::unique_ptr<AudioBackend> audio = openAudio ? openAudio() : nullptr;
    return std::unique_ptr<DesktopRunner>(
        new DesktopRunner(frameSize, std::move(window), std::move(renderer), std::move(audio)));
}

// The input takes *m_window, not the parameter, which is null once moved from; m_window must
// therefore stay declared before m_input.
DesktopRunner::DesktopRunner(const Size& frameSize, std::unique_ptr<DesktopWindow> window,
                             std::unique_ptr<GLRenderer> renderer, std::unique_ptr<AudioBackend> audio)
    : m_window(std::move(window)), m_renderer(std::move(renderer)), m_input(*m_window)
{
    Director::destroyInstance();
    // Must come before installBackend, because a reset puts the silent backend back and would
    // discard the audio just installed.
    AudioEngine::getInstance().reset();
    // The device's pixels; on HiDPI screens the window's own may be more or fewer.
    View::setDefaultFrameSize(frameSize);
    Director::getInstance();
    installBackend(m_renderer->getBackendParts(), std::move(audio));
}

// Teardown runs from the users to what they use: pooled objects and the director go first, then
// the renderer, and the window last.
DesktopRunner::~DesktopRunner()
{
    AutoreleasePool::getInstance().drain();
    Director::destroyInstance();
    // Uninstalls only this runner's renderer; a backend installed since then is left in place.
    if (getRenderBackend() == m_renderer.get())
        installBackend(nullptr);
    AudioEngine::getInstance().reset();
    m_renderer.reset();
    m_window.reset();
}

void DesktopRunner::pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        m_input.handle(event);
    if (m_input.isQuitRequested())
        requestQuit();
}

void DesktopRunner::tick(float seconds)
{
    const Clock::time_point start = Clock::now();
    Director::getInstance()->mainLoop(seconds);
    ++m_ticks;
    // A tick without a drawn frame still counts in m_ticks, but it swaps nothing and adds no frame
    // time. The measured time includes the swap, and so any wait for vsync.
    if (m_renderer->takeDrawnFrame()) {
        m_window->swapBuffers();
        m_frameTimes.add(secondsSince(start));
    }
    AutoreleasePool::getInstance().drain();
}

void DesktopRunner::step(unsigned ticks)
{
    Director* director = Director::getInstance();
    for (unsigned i = 0; i < ticks && !isQuitRequested(); ++i) {
        pumpEvents();
        if (director->isAnimating())
            tick(FIXED_TICK);
        // Drains on passes without a tick too, for objects autoreleased while events were handled.
        AutoreleasePool::getInstance().drain();
    }
}

void DesktopRunner::runFrame(float seconds)
{
    pumpEvents();
    if (!isQuitRequested() && Director::getInstance()->isAnimating())
        tick(seconds);
    AutoreleasePool::getInstance().drain();
}

void DesktopRunner::run(std::optional<unsigned> maxTicks)
{
    Director* director = Director::getInstance();
    // The limit counts from this call: with 100 ticks already run and maxTicks 50, the loop ends
    // at 150. Passes without a tick do not count towards it.
    const std::uint64_t last = maxTicks ? m_ticks + *maxTicks : 0;
    Clock::time_point previous = Clock::now();
    bool first = true;
    while (!isQuitRequested() && (!maxTicks || m_ticks < last)) {
        pumpEvents();
        if (!director->isAnimating()) {
            // Nothing runs in the background: sleep until the window has news.
            SDL_WaitEventTimeout(nullptr, 100);
            // The next tick then lasts one nominal interval, so the time spent stopped does not
            // enter the game.
            first = true;
            continue;
        }
        const double interval = m_fixedTicks ? FIXED_TICK : director->getAnimationInterval();
        const Clock::time_point start = Clock::now();
        // Measured from the start of the previous tick, so it covers that tick's work, swap and
        // sleep. A gap of 2 s is cut to 0.25 s.
        const double elapsed = first || m_fixedTicks ? interval : std::min(kLongestTick, secondsSince(previous));
        previous = start;
        first = false;
        tick(m_fixedTicks ? FIXED_TICK : static_cast<float>(elapsed));
        // With vsync the swap has waited already; without it, wait out the frame interval.
        const double spare = interval - secondsSince(start);
        // At an interval of 1/60 s, a tick that took 5 ms leaves about 11.7 ms and sleeps 11, as
        // the cast drops the fraction. A spare below 1 ms would come out as 0.
        if (spare > 0.001)
            SDL_Delay(static_cast<Uint32>(spare * 1000));
    }
}

} // namespace engine
