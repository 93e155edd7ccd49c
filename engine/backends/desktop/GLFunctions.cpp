#include "engine/backends/desktop/GLFunctions.h"

#include <SDL.h>

namespace engine {

bool GLFunctions::load(std::string& missing)
{
#define ENGINE_GL_LOAD(type, name)                                                                                     \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                                  \
    if (!name) {                                                                                                       \
        missing = "gl" #name;                                                                                          \
        return false;                                                                                                  \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

} // namespace engine
