/*
 * Turns a pair of shader sources into a linked GL program and sets that program's uniforms when it
 * is made current. The shorter build only supplies the standard attribute bindings and hands over
 * to the longer one, which compiles both stages, links them and looks up the uniform locations
 * once. Drawing then goes through use, which works from those stored locations. A failed stage or
 * link gives a null pointer, with the driver's log in the error string.
 */
#include "engine/backends/desktop/GLShaderProgram.h"

#include "engine/renderer/GLProgram.h"

#include <vector>

namespace engine {

namespace {

// The reported length counts the terminating zero, and is 0 when there is no log. The buffer has
// at least one zeroed byte, so the result is a valid, possibly empty, string.
std::string shaderLog(const GLFunctions& gl, GLuint shader)
{
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
    gl.GetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, with the stage named in front of the log, which is fetched before the
// shader is deleted. On success the caller owns the shader and must delete it.
GLuint compile(const GLFunctions& gl, GLenum kind, const std::string& source, std::string& error)
{
    const GLuint shader = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(gl, shader);
    gl.DeleteShader(shader);
    return 0;
}

} // namespace

std::unique_ptr<GLShaderProgram> GLShaderProgram::build(const GLFunctions& gl, const std::string& vertexSource,
                                                        const std::string& fragmentSource, std::string& error)
{
    const AttributeBindings standard = {{"a_position", GLProgram::ATTRIBUTE_POSITION},
                                        {"a_color", GLProgram::ATTRIBUTE_COLOR},
                                        {"a_texCoord", GLProgram::ATTRIBUTE_TEX_COORD}};
    return build(gl, vertexSource, fragmentSource, standard, error);
}

std::unique_ptr<GLShaderProgram> GLShaderProgram::build(const GLFunctions& gl, const std::string& vertexSource,
                                                        const std::string& fragmentSource,
                                                        const AttributeBindings& attributes, std::string& error)
{
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex)
        return nullptr;
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        gl.DeleteShader(vertex);
        return nullptr;
    }
    // From here the object owns the GL program, so the early return after a failed link deletes it
    // through the destructor.
    std::unique_ptr<GLShaderProgram> program(new GLShaderProgram(gl));
    program->m_program = gl.CreateProgram();
    const GLuint name = program->m_program;
    gl.AttachShader(name, vertex);
    gl.AttachShader(name, fragment);
    // Bindings take effect at the next link, so they have to be set before LinkProgram.
    for (const auto& [attribute, location] : attributes)
        gl.BindAttribLocation(name, location, attribute.c_str());
    gl.LinkProgram(name);
    // Linked programs keep their code; the shader objects are no longer needed.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(name, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        GLint length = 0;
        gl.GetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1));
        gl.GetProgramInfoLog(name, static_cast<GLsizei>(text.size()), nullptr, text.data());
        error = std::string("link: ") + text.data();
        return nullptr;
    }
    // A uniform the linked program does not use gives -1, and use skips it.
    program->m_projectionLocation = gl.GetUniformLocation(name, "u_MVPMatrix");
    program->m_pixelsPerUnitLocation = gl.GetUniformLocation(name, "u_pixelsPerUnit");
    program->m_textureLocation = gl.GetUniformLocation(name, "u_texture");
    return program;
}

GLShaderProgram::~GLShaderProgram()
{
    if (m_program)
        m_gl.DeleteProgram(m_program);
}

void GLShaderProgram::use(const float* projection, float pixelsPerUnit) const
{
    // The Uniform calls write to the current program, so this comes first.
    m_gl.UseProgram(m_program);
    if (m_projectionLocation >= 0)
        m_gl.UniformMatrix4fv(m_projectionLocation, 1, GL_FALSE, projection);
    if (m_pixelsPerUnitLocation >= 0)
        m_gl.Uniform1f(m_pixelsPerUnitLocation, pixelsPerUnit);
    if (m_textureLocation >= 0)
        m_gl.Uniform1i(m_textureLocation, 0);
}

} // namespace engine
