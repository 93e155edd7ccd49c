#pragma once
// A linked GL program from vertex and fragment source text, with attributes bound
// to locations before linking (the engine's standard ones, "a_position",
// "a_color" and "a_texCoord", unless others are given), and the uniforms the
// renderer sets: "u_MVPMatrix" (window design units to clip space), "u_pixelsPerUnit"
// (the frame pixels a design unit spans across) and "u_texture" (texture unit 0).
// The sources carry no #version line, so they compile as GLSL ES 1.00 and GLSL 1.20.

#include "engine/backends/desktop/GLFunctions.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GLShaderProgram {
public:
    // Null with `error` set to the compiler's or linker's message.
    using AttributeBindings = std::vector<std::pair<std::string, unsigned>>;
    static std::unique_ptr<GLShaderProgram> build(const GLFunctions& gl, const std::string& vertexSource,
                                                  const std::string& fragmentSource, std::string& error);
    static std::unique_ptr<GLShaderProgram> build(const GLFunctions& gl, const std::string& vertexSource,
                                                  const std::string& fragmentSource,
                                                  const AttributeBindings& attributes, std::string& error);
    GLShaderProgram(const GLShaderProgram&) = delete;
    GLShaderProgram& operator=(const GLShaderProgram&) = delete;
    ~GLShaderProgram();

    // Makes it current and sets the projection (a column-major 4x4 matrix) and the pixel scale.
    void use(const float* projection, float pixelsPerUnit) const;
    GLuint getName() const { return m_program; }
    // -1 when the program has no such uniform.
    GLint getUniformLocation(const std::string& name) const { return m_gl.GetUniformLocation(m_program, name.c_str()); }

private:
    explicit GLShaderProgram(const GLFunctions& gl) : m_gl(gl) {}

    const GLFunctions& m_gl;
    GLuint m_program = 0;
    GLint m_projectionLocation = -1;
    GLint m_pixelsPerUnitLocation = -1;
    GLint m_textureLocation = -1;
};

} // namespace engine
