#include "engine/backends/desktop/DesktopWindow.h"

#include "engine/backends/desktop/WindowManagerCheck.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

void requestContext(bool gles)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    // Minor version 0: asking for ES 2.1 (SDL's default minor) fails with GLXBadFBConfig.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

} // namespace

Size DesktopWindow::fitInto(const Size& frame, const Size& area)
{
    if (frame.width <= area.width && frame.height <= area.height)
        return frame;
    if (frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0)
        return frame;
    const float scale = std::min(area.width / frame.width, area.height / frame.height);
    return Size(std::max(1.0f, std::floor(frame.width * scale)), std::max(1.0f, std::floor(frame.height * scale)));
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(const std::string& title, const Size& frameSize, std::string& error,
                                                   bool fitToDisplay)
{
    // Mesa answers a request for ES 2.0 with ES 3.2 unless told otherwise; the
    // renderer is written for 2.0 and should see exactly that.
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 0);
#ifndef __EMSCRIPTEN__
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // Probing for a display that is not there makes the libraries print lines of their own.
    if (!requested && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set; SDL_VIDEODRIVER=offscreen draws without one)";
        return nullptr;
    }
    // With only an X display named, probing Wayland first would print a line of its own.
    if (!requested && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drawing off screen when there is no display; only those who ask for that get it.
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 && !(requested && std::strstr(requested, "offscreen"))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display (SDL_VIDEODRIVER=offscreen draws without one)";
        return nullptr;
    }
#else
    // In a browser the page's canvas is the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no canvas (") + SDL_GetError() + ")";
        return nullptr;
    }
#endif
    Size windowSize = frameSize;
    SDL_Rect usable;
    if (fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        windowSize = fitInto(frameSize, Size(static_cast<float>(usable.w), static_cast<float>(usable.h)));
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    std::string esError;
    if (!window->createContext(true, windowSize, esError) && !window->createContext(false, windowSize, error)) {
        error = "no OpenGL ES 2.0 (" + esError + ") nor OpenGL 2.1 context (" + error + ")";
        return nullptr;
    }
    SDL_SetWindowTitle(window->m_window, title.c_str());
    return window;
}

bool DesktopWindow::createContext(bool gles, const Size& frameSize, std::string& error)
{
    requestContext(gles);
    m_window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(frameSize.width),
                                static_cast<int>(frameSize.height),
                                SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        error = SDL_GetError();
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    std::string missing;
    if (!m_context || !m_gl.load(missing)) {
        error = m_context ? "the context lacks " + missing : SDL_GetError();
        if (m_context)
            SDL_GL_DeleteContext(m_context);
        SDL_DestroyWindow(m_window);
        m_context = nullptr;
        m_window = nullptr;
        return false;
    }
    m_gles = gles;
    setVsync(true);
    const char* version = reinterpret_cast<const char*>(m_gl.GetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(m_gl.GetString(GL_RENDERER));
    m_description = std::string(version ? version : "?") + " on " + (renderer ? renderer : "?") + ", SDL video driver "
                    + SDL_GetCurrentVideoDriver();
    return true;
}

DesktopWindow::~DesktopWindow()
{
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Size DesktopWindow::getWindowSize() const
{
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

Size DesktopWindow::getDrawableSize() const
{
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    return Size(static_cast<float>(width), static_cast<float>(height));
}

void DesktopWindow::swapBuffers()
{
    SDL_GL_SwapWindow(m_window);
}

void DesktopWindow::toggleFullScreen()
{
    if (m_coversDisplay) {
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
        SDL_SetWindowBordered(m_window, SDL_TRUE);
        m_coversDisplay = false;
        return;
    }
    if (isFullScreen() || hasWindowManager(m_window)) {
        SDL_SetWindowFullscreen(m_window, isFullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // With no window manager to ask, the window covers its display itself: the
    // server then resizes it at once, and SDL hears of its true size.
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m_window), 0), &display) != 0)
        return;
    SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
    SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    SDL_SetWindowPosition(m_window, display.x, display.y);
    SDL_SetWindowSize(m_window, display.w, display.h);
    SDL_RaiseWindow(m_window);
    m_coversDisplay = true;
}

bool DesktopWindow::isFullScreen() const
{
    return m_coversDisplay || (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void DesktopWindow::setIcon(int side, const std::vector<std::uint8_t>& rgba)
{
    if (side <= 0 || rgba.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4)
        return;
    // SDL copies the pixels; the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), side, side, 32,
                                                           side * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

void DesktopWindow::setVsync(bool enabled)
{
#ifdef __EMSCRIPTEN__
    // The browser paces its frames itself.
    static_cast<void>(enabled);
#else
    // Adaptive vsync where offered, plain vsync otherwise; where neither is, the loop paces frames.
    if (!enabled)
        SDL_GL_SetSwapInterval(0);
    else if (SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
#endif
}

} // namespace engine
