#pragma once
// Compiles, links and runs the engine's shader programs (GLProgram) in the current
// GL context: the GLProgram backend of the desktop renderer. A program's uniform
// values are applied whenever it is made current; "u_MVPMatrix" is the renderer's.

#include "engine/backends/desktop/GLShaderProgram.h"
#include "engine/renderer/GLProgram.h"

#include <map>
#include <memory>

namespace engine {

class GLProgramBackend : public GLProgram::Backend {
public:
    explicit GLProgramBackend(const GLFunctions& gl) : m_gl(gl) {}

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
