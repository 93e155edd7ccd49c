/*
 * Asks the X server for the root window's _NET_SUPPORTING_WM_CHECK property, through Xlib
 * functions looked up at run time. Whenever the question cannot be put, because of another video
 * driver, a missing library or a missing function, the answer is true.
 */
#include "engine/backends/desktop/WindowManagerCheck.h"

#include <SDL.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#endif

namespace engine {

bool hasWindowManager(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version to know the layout of the struct, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    // SDL opens libX11 at run time; so do we, and the program links no X library.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library)
        return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                      unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(library, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(library, "XGetWindowProperty"));
    auto xFree = reinterpret_cast<Free>(SDL_LoadFunction(library, "XFree"));
    bool managed = true;
    if (internAtom && getProperty && xFree) {
        Display* display = info.info.x11.display;
        // True asks for an existing atom only: None means that no client has ever used the name,
        // so no property can be there.
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        // A property of another type still returns Success but with no items, hence the test of
        // the count.
        managed = check != None
                  && getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                 &count, &left, &value)
                         == Success
                  && count == 1;
        // Xlib allocates the value and leaves it to the caller to free.
        if (value)
            xFree(value);
    }
    SDL_UnloadObject(library);
    return managed;
#else
    static_cast<void>(window);
    return true;
#endif
}

} // namespace engine
