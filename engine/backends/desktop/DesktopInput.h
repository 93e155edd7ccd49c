#pragma once
// Turns SDL's events into the engine's: the left mouse button is finger 0, touch
// screen fingers keep their own ids (from 1), positions go from the window's
// screen coordinates through the frame's pixels to window design units (the view
// converts); Escape and the Android back key are KeyCode::BACK; minimising the
// window or losing its focus is the application's background, restoring it the
// foreground. Closing the window or Ctrl+Q asks the loop to quit; F11 and
// Alt+Enter turn full screen on and off.

#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"

#include <vector>

union SDL_Event;

namespace engine {

class DesktopWindow;

// Hears the player's input as it reaches the game, for a recording of the run.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void touched(EventTouch::Phase phase, const TouchPoint& finger) = 0;
    virtual void keyed(KeyCode key, bool pressed) = 0;
    virtual void wentToBackground() = 0;
    virtual void cameToForeground() = 0;
};

class DesktopInput {
public:
    explicit DesktopInput(DesktopWindow& window) : m_window(window) {}

    // While a script plays, the player's own input and window changes are ignored
    // so that the run stays exact; closing and Ctrl+Q still quit.
    void setPlayerInputEnabled(bool enabled) { m_playerInput = enabled; }
    void handle(const SDL_Event& event);
    bool isQuitRequested() const { return m_quit; }
    bool isInBackground() const { return m_background; }
    // Null stops the hearing.
    void setObserver(InputObserver* observer) { m_observer = observer; }

    // The same transitions the window's events cause, for scripts.
    void enterBackground();
    void enterForeground();

private:
    Vec2 toWindowPoint(float windowX, float windowY) const;
    void handleWindowEvent(const SDL_Event& event);
    void trackFinger(const TouchPoint& finger, bool down);
    void dispatchTouches(EventTouch::Phase phase, const std::vector<TouchPoint>& fingers);
    void dispatchKey(KeyCode key, bool pressed);

    DesktopWindow& m_window;
    InputObserver* m_observer = nullptr;
    bool m_playerInput = true;
    bool m_quit = false;
    bool m_background = false;
    bool m_hadFocus = false;
    bool m_mouseDown = false;
    Vec2 m_mousePoint; // window design units
    std::vector<TouchPoint> m_fingersDown; // screen fingers, to cancel when the window goes away
};

} // namespace engine
