#pragma once
// A shader program made from a vertex and a fragment source, with named attributes
// bound to locations before linking and uniform values to apply when it is used.
//
// The program itself makes no GL call: it holds the sources, the bindings, the
// uniform values and, once linked by the installed program linker (see
// ProgramLinker.h), that linker's handle.
// `link()` checks that both sources were read and that the vertex source declares
// every bound attribute, then has the installed linker compile and link the
// sources (headless, or with none installed, nothing is compiled).
//
// The engine's standard vertex layout: "a_position" at 0, "a_color" at 1 and
// "a_texCoord" at 2; its standard uniforms: "u_MVPMatrix" (mat4, window design units
// to clip space, set by the renderer at every draw) and "u_texture" (sampler2D,
// texture unit 0).

#include "engine/base/Ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GLProgram : public Ref {
public:
    static constexpr unsigned ATTRIBUTE_POSITION = 0;
    static constexpr unsigned ATTRIBUTE_COLOR = 1;
    static constexpr unsigned ATTRIBUTE_TEX_COORD = 2;
    static const char* const ATTRIBUTE_NAME_POSITION;  // "a_position"
    static const char* const ATTRIBUTE_NAME_COLOR;     // "a_color"
    static const char* const ATTRIBUTE_NAME_TEX_COORD; // "a_texCoord"
    static const char* const UNIFORM_NAME_MVP_MATRIX;  // "u_MVPMatrix"
    static const char* const UNIFORM_NAME_SAMPLER;     // "u_texture"

    struct UniformValue {
        enum class Type { INT, FLOAT, MAT4 };
        Type type = Type::INT;
        int intValue = 0;
        std::array<float, 16> floats{}; // FLOAT uses the first; MAT4 is column-major
    };

    // An empty program, to be given its sources with an init function.
    static GLProgram* create();
    // Null when a file cannot be read (see initWithFilenames).
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    // Reads both files through the file lookup. False, with one error line naming the
    // file, when one is missing or empty; the program keeps what it had.
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);

    // Binds an attribute to a location for the next link; binding a name again moves it.
    void bindAttribLocation(const std::string& name, unsigned index);
    // False, with one error line naming the source and the attribute, when a bound
    // attribute is not declared in the vertex source, or the linker fails.
    bool link();
    bool isLinked() const { return m_linked; }
    // Sets the standard uniforms: "u_texture" to unit 0; "u_MVPMatrix" is left to the
    // renderer, which sets its projection whenever it draws with the program.
    void updateUniforms();
    // Makes it the current program through the linker that linked it; headless, or
    // once that linker has been replaced, it does nothing.
    void use();

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformMat4(const std::string& name, const std::array<float, 16>& columnMajor);
    const std::map<std::string, UniformValue>& getUniforms() const { return m_uniforms; }

    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }
    // The files the sources came from ("" for sources given as text).
    const std::string& getVertexFile() const { return m_vertexFile; }
    const std::string& getFragmentFile() const { return m_fragmentFile; }
    // In the order they were bound.
    const std::vector<std::pair<std::string, unsigned>>& getAttributeBindings() const { return m_attributes; }
    // The attributes the vertex source declares, in source order.
    std::vector<std::string> getDeclaredAttributes() const;

    // The handle of the linker that linked it, or 0 (headless, or that linker is gone).
    std::uint32_t getBackendHandle() const;

protected:
    GLProgram() = default;

private:
    void dropBackendHandle();
    const std::string& vertexName() const;

    std::string m_vertexSource;
    std::string m_fragmentSource;
    std::string m_vertexFile;
    std::string m_fragmentFile;
    std::vector<std::pair<std::string, unsigned>> m_attributes;
    std::map<std::string, UniformValue> m_uniforms;
    std::uint32_t m_backendHandle = 0;
    std::uint64_t m_backendInstall = 0; // the install whose linker gave out the handle
    bool m_linked = false;
};

} // namespace engine
