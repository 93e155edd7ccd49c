#pragma once
// An SDL2 window with an OpenGL ES 2.0 context (desktop OpenGL 2.1 where ES is not
// offered; the renderer's shaders compile under both), vsync on where the driver
// allows it. Works under X11, Wayland, Xvfb and SDL's "offscreen" video driver.
//
// Only one window exists at a time; it owns SDL's video subsystem while it lives.

#include "engine/backends/desktop/GLFunctions.h"
#include "engine/base/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class DesktopWindow {
public:
    // Null with `error` set (one line) when there is no display or no GL context.
    // `frameSize` is the window's size in pixels; with `fitToDisplay` the window
    // is at most the usable area of the display, in the frame's proportions.
    static std::unique_ptr<DesktopWindow> open(const std::string& title, const Size& frameSize, std::string& error,
                                               bool fitToDisplay = false);
    // `frame` itself when it fits into `area`, else the largest size of its proportions that does.
    static Size fitInto(const Size& frame, const Size& area);
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;
    ~DesktopWindow();

    const GLFunctions& gl() const { return m_gl; }
    // "OpenGL ES 2.0 Mesa ..." or "2.1 Mesa ...", for the log.
    const std::string& describeContext() const { return m_description; }
    bool isGLES() const { return m_gles; }

    // The window in screen coordinates and its drawable in pixels (they differ on HiDPI).
    Size getWindowSize() const;
    Size getDrawableSize() const;
    SDL_Window* getSDLWindow() const { return m_window; }

    void swapBuffers();
    // Full screen through the window manager; on a bare X server, where there is
    // none (WindowManagerCheck.h), the window is moved and sized over its display.
    void toggleFullScreen();
    bool isFullScreen() const;
    // `rgba`: side x side pixels, 8-bit RGBA rows, top row first, straight alpha.
    void setIcon(int side, const std::vector<std::uint8_t>& rgba);
    // Vsync on (where the driver offers it) or off (swaps return at once).
    void setVsync(bool enabled);

private:
    DesktopWindow() = default;
    bool createContext(bool gles, const Size& frameSize, std::string& error);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    GLFunctions m_gl;
    std::string m_description;
    bool m_gles = true;
    // Covering the display by itself, and where it stood before (screen coordinates).
    bool m_coversDisplay = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } m_windowed;
};

} // namespace engine
