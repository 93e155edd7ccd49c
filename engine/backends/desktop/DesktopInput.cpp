/*
 * Translates SDL events into the engine's touches, back key, background changes and a quit flag.
 * Each event enters through handle(), which deals with quitting first, drops the rest when player
 * input is off, and then sorts by type. Pointer positions are mapped from the window to the
 * picture and on to the view before they are dispatched. The mouse button and the fingers held
 * down are remembered between events, so that going to the background can cancel them. Observers
 * hear of an event before the game does, and the autorelease pool is drained after the game has
 * handled it.
 */
#include "engine/backends/desktop/DesktopInput.h"

#include "engine/backends/desktop/DesktopWindow.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Fingers after the mouse's id 0.
int fingerId(SDL_FingerID finger)
{
    // Keeps the low 30 bits of SDL's 64-bit id and adds 1, so the result runs from 1 to
    // 0x40000000: positive in an int and never the mouse's 0.
    return static_cast<int>(finger & 0x3fffffff) + 1;
}

} // namespace

void DesktopInput::dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& fingers)
{
    if (m_observer)
        for (const TouchPoint& finger : fingers)
            m_observer->touched(phase, finger);
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, fingers);
    // Frees what the handlers autoreleased right after this event instead of letting it pile up.
    AutoreleasePool::getInstance().drain();
}

void DesktopInput::dispatchKey(KeyCode key, bool pressed)
{
    if (m_observer)
        m_observer->keyed(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed);
    AutoreleasePool::getInstance().drain();
}

Vec2 DesktopInput::toWindowPoint(float windowX, float windowY) const
{
    const View* view = Director::getInstance()->getOpenGLView();
    const Size window = m_window.getWindowSize();
    // Without a view or a usable window size there is nothing to scale by, so only the y axis is
    // flipped: SDL counts down from the top, so y 100 in a window 600 high becomes 500.
    if (!view || window.width <= 0 || window.height <= 0)
        return {windowX, window.height - windowY};
    const Size frame = view->getFrameSize();
    const Rect picture = letterbox(frame, window);
    if (picture.size.width <= 0 || picture.size.height <= 0)
        return {windowX, window.height - windowY};
    // Removes the picture's offset, then scales to frame units. With a picture 800 wide starting
    // at x 400 and a frame 400 wide, window x 1000 becomes (1000 - 400) * 400 / 800 = 300. A point
    // on the left bar, such as x 100, becomes -150; it is not clamped here.
    return view->framePointToWindow({(windowX - picture.origin.x) * frame.width / picture.size.width,
                                     (windowY - picture.origin.y) * frame.height / picture.size.height});
}

void DesktopInput::handle(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        m_quit = true;
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        m_quit = true;
        return;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) {
        m_quit = true;
        return;
    }
    // Stands after the quit checks, so the window can still be closed with player input off. Focus
    // and minimise events are dropped here as well, so they cause no background change in that
    // mode.
    if (!m_playerInput)
        return;
    // Key repeats are excluded, or holding the key would flip the mode over and over.
    if (event.type == SDL_KEYDOWN && !event.key.repeat
        && (event.key.keysym.sym == SDLK_F11
            || (event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT)))) {
        m_window.toggleFullScreen();
        return;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them would be a second finger.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return;
        // Skips a press while already down and a release while already up. The second happens when
        // enterBackground() has cancelled the touch and the button comes up afterwards: the game
        // must not get an ENDED after its CANCELLED.
        if ((event.type == SDL_MOUSEBUTTONDOWN) == m_mouseDown)
            return;
        m_mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
        m_mousePoint = toWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        dispatchTouches(m_mouseDown ? EventTouch::Phase::BEGAN : EventTouch::Phase::ENDED, {TouchPoint{0, m_mousePoint}});
        return;
    case SDL_MOUSEMOTION:
        // Movement counts as a touch only while the button is held; plain hovering is ignored.
        if (!m_mouseDown || event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        // Kept so that a later cancel can report the last known position.
        m_mousePoint = toWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        dispatchTouches(EventTouch::Phase::MOVED, {TouchPoint{0, m_mousePoint}});
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const Size window = m_window.getWindowSize();
        // SDL gives finger positions as fractions of the window, so 0.25 in a window 800 wide is x
        // 200.
        const Vec2 point = toWindowPoint(event.tfinger.x * window.width, event.tfinger.y * window.height);
        const EventTouch::Phase phase = event.type == SDL_FINGERDOWN   ? EventTouch::Phase::BEGAN
                                        : event.type == SDL_FINGERUP   ? EventTouch::Phase::ENDED
                                                                       : EventTouch::Phase::MOVED;
        const TouchPoint finger{fingerId(event.tfinger.fingerId), point};
        // Updated before the dispatch: a finger that has lifted is already off the list if the
        // game's handler leads to a cancel.
        trackFinger(finger, event.type != SDL_FINGERUP);
        dispatchTouches(phase, {finger});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Escape stands in for the Android back key; other keys are not passed to the game.
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            dispatchKey(KeyCode::BACK, event.type == SDL_KEYDOWN);
        return;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        return;
    default:
        return;
    }
}

void DesktopInput::handleWindowEvent(const SDL_Event& event)
{
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground();
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A window that never had the focus (a bare X server has no window manager to give it) is not leaving it.
        if (m_hadFocus)
            enterBackground();
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_hadFocus = true;
        enterForeground();
        return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        enterForeground();
        return;
    default:
        return;
    }
}

void DesktopInput::trackFinger(const TouchPoint& finger, bool down)
{
    // Any old entry is removed first and added again while the finger is down, so each id is held
    // once, with its newest point. An unknown finger going up changes nothing.
    auto held = std::find_if(m_fingersDown.begin(), m_fingersDown.end(),
                             [&finger](const TouchPoint& other) { return other.id == finger.id; });
    if (held != m_fingersDown.end())
        m_fingersDown.erase(held);
    if (down)
        m_fingersDown.push_back(finger);
}

void DesktopInput::enterBackground()
{
    // One minimise can bring both a focus-lost and a minimised event; the flag makes the game hear
    // of it once.
    if (m_background)
        return;
    m_background = true;
    // Buttons and fingers may come up while the window is away: the game must not wait for them.
    std::vector<TouchPoint> cancelled;
    // The held state is emptied before any handler runs, so the same touches cannot be cancelled
    // twice.
    cancelled.swap(m_fingersDown);
    if (m_mouseDown) {
        m_mouseDown = false;
        cancelled.push_back(TouchPoint{0, m_mousePoint});
    }
    // Sent before the background notices, so the game has let go of its touches by the time it is
    // told to suspend. Mouse and fingers go out together in one dispatch.
    if (!cancelled.empty())
        dispatchTouches(EventTouch::Phase::CANCELLED, cancelled);
    if (m_observer)
        m_observer->wentToBackground();
    if (Application* application = Application::getInstance())
        application->applicationDidEnterBackground();
    AutoreleasePool::getInstance().drain();
}

void DesktopInput::enterForeground()
{
    // Gaining focus, being restored and being shown can follow one another; only the first after a
    // background change gets through.
    if (!m_background)
        return;
    m_background = false;
    if (m_observer)
        m_observer->cameToForeground();
    if (Application* application = Application::getInstance())
        application->applicationWillEnterForeground();
    AutoreleasePool::getInstance().drain();
}

} // namespace engine
