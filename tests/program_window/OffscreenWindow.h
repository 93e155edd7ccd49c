#pragma once
// A window under SDL's off-screen driver, and its mouse as SDL reports it:
// design points turned into the window's screen coordinates and pushed as SDL
// events, so that they reach the game, and any recorder of the run, as a
// player's clicks would.

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#ifdef SHYGLIMPSE_DESKTOP_AUDIO
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#endif

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

// Null where no GL context can be made off screen. `withSound`: heard through
// SDL_mixer on SDL's dummy driver (which plays in real time), where the build has it.
inline std::unique_ptr<engine::DesktopRunner> openOffscreenWindow(const engine::Size& frame, bool withSound = false)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::DesktopRunner::AudioOpener openAudio;
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
    if (withSound)
        openAudio = [] {
            std::string error;
            return std::unique_ptr<engine::AudioBackend>(engine::SdlMixerAudioBackend::open(error));
        };
#else
    static_cast<void>(withSound);
#endif
    std::string error;
    std::unique_ptr<engine::DesktopRunner> runner = engine::DesktopRunner::create("test", frame, error, openAudio);
    if (runner)
        runner->setPlayerInputEnabled(true);
    return runner;
}

// A design point as SDL reports the mouse over the window (screen coordinates, y down).
inline SDL_Point toScreen(engine::DesktopRunner& runner, const engine::Vec2& design)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    const engine::Rect picture = engine::letterbox(frame, runner.getWindow().getWindowSize());
    const engine::Size window = view->getDesignResolutionSize();
    const float frameX = design.x * view->getScaleX() + (frame.width - window.width * view->getScaleX()) * 0.5f;
    const float frameY = (window.height - design.y) * view->getScaleY()
                         + (frame.height - window.height * view->getScaleY()) * 0.5f;
    return {static_cast<int>(picture.origin.x + frameX * picture.size.width / frame.width),
            static_cast<int>(picture.origin.y + frameY * picture.size.height / frame.height)};
}

inline void pushMouse(Uint32 type, const SDL_Point& at)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = at.x;
        event.motion.y = at.y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = at.x;
        event.button.y = at.y;
    }
    SDL_PushEvent(&event);
}

inline void pushWindowEvent(engine::DesktopRunner& runner, Uint8 what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(runner.getWindow().getSDLWindow());
    SDL_PushEvent(&event);
}

// A window whose finger 0 is the mouse: what a script or a player's moves do
// through it arrives as SDL events at the next tick, as a player's hand would.
class MouseOfWindow : public engine::Runner {
public:
    explicit MouseOfWindow(engine::DesktopRunner& window) : window(window) {}

    void step(unsigned ticks) override { window.step(ticks); }
    void run(std::optional<unsigned> maxTicks) override { window.run(maxTicks); }
    float getTickLength() const override { return window.getTickLength(); }
    std::uint64_t getTicks() const override { return window.getTicks(); }
    void touchDown(int, const engine::Vec2& at) override { pushMouse(SDL_MOUSEBUTTONDOWN, toScreen(window, at)); }
    void touchMove(int, const engine::Vec2& at) override { pushMouse(SDL_MOUSEMOTION, toScreen(window, at)); }
    void touchUp(int, const engine::Vec2& at) override { pushMouse(SDL_MOUSEBUTTONUP, toScreen(window, at)); }
    void touchCancel(int id, const engine::Vec2& at) override { touchUp(id, at); }
    void enterBackground() override { pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED); }
    void enterForeground() override { pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED); }

private:
    engine::DesktopRunner& window;
};
