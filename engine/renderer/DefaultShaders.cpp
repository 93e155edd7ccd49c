/*
 * Holds the GLSL text for drawing a textured quad: the vertex stage hands colour and texture
 * coordinate to the fragment stage through varyings that both must declare under the same names.
 */
#include "engine/renderer/DefaultShaders.h"

namespace engine {

const char* const DefaultShaders::SPRITE_VERTEX = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// GLSL ES gives fragment floats no default precision, so one is set there.
const char* const DefaultShaders::SPRITE_FRAGMENT = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_fragmentColor;
}
)";

} // namespace engine
