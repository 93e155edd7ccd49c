#include "engine/backends/desktop/SpritePrograms.h"

#include "engine/renderer/DefaultShaders.h"
#include "engine/renderer/GLProgram.h"

namespace engine {

namespace {

const char* const UNTINTED_VERTEX = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const UNTINTED_FRAGMENT = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// gl_PointCoord runs across from the left and down from the top of the point, as v does
// on the picture: the top-left texel is at u of the left corners, v of the top ones. One
// varying carries them and the span across and down: a software rasteriser sets up each
// varying of each point. TINTED adds the colour.
const char* const SQUARE_VERTEX = R"(
attribute vec4 a_position;
attribute vec2 a_oppositeCorner;
attribute vec2 a_texCoord;
attribute vec2 a_oppositeTexCoord;
uniform mat4 u_MVPMatrix;
uniform float u_pixelsPerUnit;
varying vec4 v_texRect;
#ifdef TINTED
attribute vec4 a_color;
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_Position = u_MVPMatrix * vec4(0.5 * (a_position.xy + a_oppositeCorner), 0.0, 1.0);
    gl_PointSize = (a_oppositeCorner.x - a_position.x) * u_pixelsPerUnit;
    v_texRect = vec4(a_texCoord.x, a_oppositeTexCoord.y, a_oppositeTexCoord.x - a_texCoord.x,
                     a_texCoord.y - a_oppositeTexCoord.y);
#ifdef TINTED
    v_fragmentColor = a_color;
#endif
}
)";

// Where the fragment stage has full precision, the texture coordinates keep it: a large
// atlas needs more than half floats to tell its texels apart.
const char* const SQUARE_FRAGMENT = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
varying vec4 v_texRect;
uniform sampler2D u_texture;
#ifdef TINTED
varying vec4 v_fragmentColor;
#endif
void main()
{
    gl_FragColor = texture2D(u_texture, v_texRect.xy + gl_PointCoord * v_texRect.zw);
#ifdef TINTED
    gl_FragColor *= v_fragmentColor;
#endif
}
)";

} // namespace

bool SpritePrograms::build(const GLFunctions& gl, std::string& error)
{
    const GLShaderProgram::AttributeBindings quadAttributes = {{"a_position", GLProgram::ATTRIBUTE_POSITION},
                                                               {"a_color", GLProgram::ATTRIBUTE_COLOR},
                                                               {"a_texCoord", GLProgram::ATTRIBUTE_TEX_COORD}};
    GLShaderProgram::AttributeBindings squareAttributes = quadAttributes;
    squareAttributes.emplace_back("a_oppositeCorner", ATTRIBUTE_OPPOSITE_CORNER);
    squareAttributes.emplace_back("a_oppositeTexCoord", ATTRIBUTE_OPPOSITE_TEX_COORD);
    auto make = [&](std::unique_ptr<GLShaderProgram>& program, const char* name, const std::string& vertex,
                    const std::string& fragment, const GLShaderProgram::AttributeBindings& attributes) {
        std::string why;
        program = GLShaderProgram::build(gl, vertex, fragment, attributes, why);
        if (!program)
            error = std::string("the ") + name + " program does not build: " + why;
        return program != nullptr;
    };
    const std::string tinted = "#define TINTED\n";
    return make(m_default, "built-in", DefaultShaders::SPRITE_VERTEX, DefaultShaders::SPRITE_FRAGMENT, quadAttributes)
           && make(m_untinted, "built-in untinted", UNTINTED_VERTEX, UNTINTED_FRAGMENT, quadAttributes)
           && make(m_squares, "built-in squares", tinted + SQUARE_VERTEX, tinted + SQUARE_FRAGMENT, squareAttributes)
           && make(m_untintedSquares, "built-in untinted squares", SQUARE_VERTEX, SQUARE_FRAGMENT, squareAttributes);
}

const GLShaderProgram& SpritePrograms::get(bool squares, bool tinted) const
{
    if (squares)
        return tinted ? *m_squares : *m_untintedSquares;
    return tinted ? *m_default : *m_untinted;
}

} // namespace engine
