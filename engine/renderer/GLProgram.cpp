/*
 * Keeps a shader program's sources, attribute bindings and uniform values on the engine side and
 * has the installed ProgramLinker build them. Sources come in through an init method, bindings are
 * added, and link() checks them against the vertex source before it asks for a backend handle.
 * That handle counts only while the backend install it was made under is current. The uniform
 * setters merely store values by name, so they work before linking too.
 */
#include "engine/renderer/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderBackend.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
const char* const GLProgram::UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
const char* const GLProgram::UNIFORM_NAME_SAMPLER = "u_texture";

namespace {

constexpr const char* kModule = "shaders";

// The source without its comments, so that a commented-out declaration does not count.
std::string withoutComments(const std::string& source)
{
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            // The search stops on the newline, which the loop's own ++i then steps over. A comment
            // with no newline after it ends the source.
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            out += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i + 2);
            if (i == std::string::npos)
                break;
            ++i;
            out += ' ';
        } else {
            out += source[i];
        }
    }
    return out;
}

// Identifiers and single punctuation characters, in order.
std::vector<std::string> tokens(const std::string& source)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < source.size();) {
        // The <cctype> tests are undefined for negative values other than EOF, which a plain char
        // can hold for non-ASCII bytes, hence the cast.
        const unsigned char c = static_cast<unsigned char>(source[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c) || c == '_') {
            std::size_t end = i;
            while (end < source.size()
                   && (std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_'))
                ++end;
            out.push_back(source.substr(i, end - i));
            i = end;
        } else {
            out.emplace_back(1, source[i]);
            ++i;
        }
    }
    return out;
}

bool isPrecision(const std::string& word)
{
    return word == "lowp" || word == "mediump" || word == "highp";
}

} // namespace

// The program has no sources yet: link() fails until an init method has supplied them.
GLProgram* GLProgram::create()
{
    auto* program = new GLProgram();
    program->autorelease();
    return program;
}

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    auto* program = new GLProgram();
    return autoreleasedOrNull(program, program->initWithFilenames(vertexFile, fragmentFile));
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource)
{
    auto* program = new GLProgram();
    return autoreleasedOrNull(program, program->initWithByteArrays(vertexSource, fragmentSource));
}

GLProgram::~GLProgram()
{
    dropBackendHandle();
}

bool GLProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    const FileUtils& files = FileUtils::getInstance();
    const std::string vertex = files.getStringFromFile(vertexFile);
    if (vertex.empty()) {
        logError(kModule, "vertex shader '%s' not found or empty", vertexFile.c_str());
        return false;
    }
    const std::string fragment = files.getStringFromFile(fragmentFile);
    if (fragment.empty()) {
        logError(kModule, "fragment shader '%s' not found or empty", fragmentFile.c_str());
        return false;
    }
    if (!initWithByteArrays(vertex, fragment))
        return false;
    // Set last, because initWithByteArrays() clears both names. Had either file failed to load,
    // the program would still have its earlier sources and build.
    m_vertexFile = vertexFile;
    m_fragmentFile = fragmentFile;
    return true;
}

bool GLProgram::initWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource)
{
    if (vertexSource.empty() || fragmentSource.empty()) {
        logError(kModule, "a program needs a vertex and a fragment source");
        return false;
    }
    // The old build goes with the old sources, so link() is needed again. Attribute bindings and
    // uniform values stay.
    dropBackendHandle();
    m_vertexSource = vertexSource;
    m_fragmentSource = fragmentSource;
    m_vertexFile.clear();
    m_fragmentFile.clear();
    m_linked = false;
    return true;
}

// Keeps one location per name: binding a name again replaces its index. A name the shader lacks is
// accepted here and makes link() fail.
void GLProgram::bindAttribLocation(const std::string& name, unsigned index)
{
    auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                           [&](const auto& binding) { return binding.first == name; });
    if (it != m_attributes.end())
        it->second = index;
    else
        m_attributes.emplace_back(name, index);
}

std::vector<std::string> GLProgram::getDeclaredAttributes() const
{
    // attribute [precision] type name [, name]... ;
    std::vector<std::string> declared;
    const std::vector<std::string> words = tokens(withoutComments(m_vertexSource));
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] != "attribute")
            continue;
        std::size_t at = i + 1;
        if (at < words.size() && isPrecision(words[at]))
            ++at;
        // The ++at steps over the type. For "attribute mediump vec2 a, b;" the precision was
        // skipped above, vec2 is passed here, and a and b are collected up to the semicolon.
        for (++at; at < words.size() && words[at] != ";"; ++at)
            if (words[at] != ",")
                declared.push_back(words[at]);
        i = at;
    }
    return declared;
}

bool GLProgram::link()
{
    // Cleared first, so that every failing return below leaves the program unlinked and use() does
    // nothing.
    m_linked = false;
    if (m_vertexSource.empty() || m_fragmentSource.empty()) {
        logError(kModule, "program without sources cannot be linked");
        return false;
    }
    const std::vector<std::string> declared = getDeclaredAttributes();
    for (const auto& [name, index] : m_attributes)
        if (std::find(declared.begin(), declared.end(), name) == declared.end()) {
            logError(kModule, "vertex shader '%s' does not declare the attribute '%s' bound to location %u",
                     vertexName().c_str(), name.c_str(), index);
            return false;
        }
    // Done only once the bindings have passed, and before the new build, whose handle would
    // otherwise overwrite the old one without destroying it.
    dropBackendHandle();
    // With no linker installed the program still counts as linked, but its handle stays 0.
    if (ProgramLinker* linker = getProgramLinker()) {
        std::string error;
        const std::uint32_t handle = linker->link(*this, error);
        if (handle == 0) {
            logError(kModule, "program of '%s' and '%s' does not build: %s", vertexName().c_str(),
                     m_fragmentFile.empty() ? "(source)" : m_fragmentFile.c_str(), error.c_str());
            return false;
        }
        m_backendHandle = handle;
        // Remembered with the handle, so that getBackendHandle() can tell when another install has
        // made it stale.
        m_backendInstall = getBackendInstall();
    }
    m_linked = true;
    return true;
}

void GLProgram::updateUniforms()
{
    // A sampler uniform holds a texture unit, so this makes the shader read from unit 0.
    setUniformInt(UNIFORM_NAME_SAMPLER, 0);
}

void GLProgram::use()
{
    if (m_linked && getBackendHandle() != 0)
        getProgramLinker()->use(*this);
}

std::uint32_t GLProgram::getBackendHandle() const
{
    // A handle from another install reads as 0, which keeps use() and dropBackendHandle() from
    // passing it to a linker that did not make it.
    return m_backendInstall == getBackendInstall() ? m_backendHandle : 0;
}

void GLProgram::setUniformInt(const std::string& name, int value)
{
    // The first use of a name adds its entry; later ones overwrite it. The type is written each
    // time, so a name may change type.
    UniformValue& uniform = m_uniforms[name];
    uniform.type = UniformValue::Type::INT;
    uniform.intValue = value;
}

void GLProgram::setUniformFloat(const std::string& name, float value)
{
    UniformValue& uniform = m_uniforms[name];
    uniform.type = UniformValue::Type::FLOAT;
    uniform.floats[0] = value;
}

void GLProgram::setUniformMat4(const std::string& name, const std::array<float, 16>& columnMajor)
{
    UniformValue& uniform = m_uniforms[name];
    uniform.type = UniformValue::Type::MAT4;
    uniform.floats = columnMajor;
}

void GLProgram::dropBackendHandle()
{
    // A handle of an earlier install went with its backend.
    if (const std::uint32_t handle = getBackendHandle(); handle != 0 && getProgramLinker())
        getProgramLinker()->destroy(handle);
    m_backendHandle = 0;
}

const std::string& GLProgram::vertexName() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::string source = "(source)";
    return m_vertexFile.empty() ? source : m_vertexFile;
}

} // namespace engine
