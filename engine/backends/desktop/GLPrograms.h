#pragma once
// The engine's shader programs (GLProgram) as compiled and linked in the current GL
// context, by GL name: the desktop backend's program linker, whose handles are the
// GL names.
// A program's uniform values are applied whenever it is made current; "u_MVPMatrix"
// is the renderer's.

#include "engine/backends/desktop/GLShaderProgram.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/ProgramLinker.h"

#include <map>
#include <memory>

namespace engine {

class GLPrograms : public ProgramLinker {
public:
    explicit GLPrograms(const GLFunctions& gl) : m_gl(gl) {}

    // The GL name of the linked program (never 0), or 0 with `error` set to the compiler's message.
    std::uint32_t link(const GLProgram& program, std::string& error) override;
    void use(const GLProgram& program) override;
    void destroy(std::uint32_t handle) override;

    // The linked program behind `program`, or null when it was not linked here.
    const GLShaderProgram* find(const GLProgram& program) const;

private:
    const GLFunctions& m_gl;
    std::map<std::uint32_t, std::unique_ptr<GLShaderProgram>> m_programs; // by GL name
};

} // namespace engine
