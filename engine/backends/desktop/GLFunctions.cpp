/*
 * Fills the function table by expanding the list in the header with a macro that suits the
 * platform: addresses of linked functions in a browser, lookups by name through SDL elsewhere.
 */
#include "engine/backends/desktop/GLFunctions.h"

#include <SDL.h>

namespace engine {

bool GLFunctions::load(std::string& missing)
{
#ifdef __EMSCRIPTEN__
    // The browser's WebGL calls are linked in; there is nothing to look up.
    static_cast<void>(missing);
#define ENGINE_GL_LINKED(type, name) name = &gl##name;
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LINKED)
#undef ENGINE_GL_LINKED
    return true;
#else
// For Clear this looks up "glClear" and stores it in the member Clear. The first null ends the
// load with the later members untouched, so the table is ready only after true.
#define ENGINE_GL_LOAD(type, name)                                                                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (!name) {                                                                                                       \
        missing = "gl" #name;                                                                                          \
        return false;                                                                                                  \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
#endif
}

} // namespace engine
