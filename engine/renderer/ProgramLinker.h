#pragma once
// What compiles the engine's shader programs (GLProgram) for a drawing backend: a
// backend that runs shaders gives one to the install (see RenderBackend.h).
// Without one, programs are checked for their attributes but not compiled.

#include <cstdint>
#include <string>

namespace engine {

class GLProgram;

class ProgramLinker {
public:
    virtual ~ProgramLinker() = default;
    // Compiles and links the program's sources with its attribute bindings: the
    // linker's handle for it (never 0), or 0 with `error` set to the compiler's message.
    virtual std::uint32_t link(const GLProgram& program, std::string& error) = 0;
    // Makes a program this linker linked the current one and applies its uniform values.
    virtual void use(const GLProgram& program) = 0;
    // Frees a handle this linker gave out, for a program destroyed or linked again.
    virtual void destroy(std::uint32_t handle) = 0;
};

} // namespace engine
