/*
 * Links shader programs and keeps them in a map under their GL name, which link() returns as the
 * handle. The other methods use that handle to get back to the linked program.
 */
#include "engine/backends/desktop/GLPrograms.h"

namespace engine {

std::uint32_t GLPrograms::link(const GLProgram& program, std::string& error)
{
    std::unique_ptr<GLShaderProgram> linked = GLShaderProgram::build(
        m_gl, program.getVertexSource(), program.getFragmentSource(), program.getAttributeBindings(), error);
    // 0 can stand for failure because GL never gives that name to a program.
    if (!linked)
        return 0;
    const GLuint name = linked->getName();
    m_programs[name] = std::move(linked);
    return name;
}

const GLShaderProgram* GLPrograms::find(const GLProgram& program) const
{
    auto it = m_programs.find(program.getBackendHandle());
    return it == m_programs.end() ? nullptr : it->second.get();
}

void GLPrograms::use(const GLProgram& program)
{
    const GLShaderProgram* linked = find(program);
    if (!linked)
        return;
    // Must come before the uniforms: glUniform calls write to the program in use.
    m_gl.UseProgram(linked->getName());
    for (const auto& [name, value] : program.getUniforms()) {
        const GLint location = linked->getUniformLocation(name);
        // GL reports -1 for a uniform the linked program does not have, or that the linker dropped
        // as unused; its value is passed over.
        if (location < 0)
            continue;
        switch (value.type) {
        case GLProgram::UniformValue::Type::INT:
            m_gl.Uniform1i(location, value.intValue);
            break;
        case GLProgram::UniformValue::Type::FLOAT:
            m_gl.Uniform1f(location, value.floats[0]);
            break;
        case GLProgram::UniformValue::Type::MAT4:
            m_gl.UniformMatrix4fv(location, 1, GL_FALSE, value.floats.data());
            break;
        }
    }
}

void GLPrograms::destroy(std::uint32_t handle)
{
    // An unknown handle is ignored.
    m_programs.erase(handle);
}

} // namespace engine
