#pragma once
// Whether a window manager looks after the window: full screen is a request to it
// (SDL's "full screen desktop"). On a bare X server (Xvfb without one) nobody
// answers, SDL takes the window for screen-sized while it keeps its size, and the
// game would draw and map touches for a window that is not there.

struct SDL_Window;

namespace engine {

// False only on an X display whose root names no window manager
// (_NET_SUPPORTING_WM_CHECK); true elsewhere (Wayland, the offscreen driver, a browser).
bool hasWindowManager(SDL_Window* window);

} // namespace engine
