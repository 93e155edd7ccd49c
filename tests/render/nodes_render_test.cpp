/*
 * Draws nodes in the off-screen window and checks the pixels read back. One test gives a sprite a
 * shader program built from the sources here and compares it with a plain sprite beside it; the
 * other draws a bitmap font label and scans the whole frame for pixels outside the box it reports.
 */
#include "RenderFixture.h"

#include "engine/labels/Label.h"
#include "engine/renderer/GLProgram.h"
#include "engine/sprites.h"

using namespace engine;

namespace {

const char* const kGrayVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Ignores the picture's colour and keeps only its alpha, which scales the gray as well, so the
// output is premultiplied.
const char* const kGrayFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_level;
void main()
{
    vec4 texel = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    gl_FragColor = vec4(u_level, u_level, u_level, 1.0) * texel.a;
}
)";

bool isBlack(const Rgb& colour)
{
    return colour == BLACK;
}

} // namespace

TEST_F(RenderTest, ASpritesOwnProgramDrawsWithItsUniforms)
{
    GLProgram* program = GLProgram::createWithByteArrays(kGrayVertex, kGrayFragment);
    ASSERT_NE(program, nullptr);
    // Attribute locations take effect at link time, so they are bound before link(); uniforms have
    // locations only after it.
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::ATTRIBUTE_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::ATTRIBUTE_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::ATTRIBUTE_TEX_COORD);
    ASSERT_TRUE(program->link());
    program->updateUniforms();
    program->setUniformFloat("u_level", 0.5f);

    Sprite* plain = Sprite::create("render/white.png");
    plain->setAnchorPoint(Vec2::ZERO);
    plain->setPosition(10, 10);
    scene->addChild(plain);
    Sprite* shaded = Sprite::create("render/white.png");
    shaded->setAnchorPoint(Vec2::ZERO);
    shaded->setPosition(30, 10);
    shaded->setGLProgram(program);
    scene->addChild(shaded);
    draw();
    EXPECT_EQ(at(12, 12), WHITE);
    const Rgb gray = at(32, 12);
    // 0.5 x 255 = 127.5 may round either way, hence the tolerance of 1.
    EXPECT_NEAR(gray[0], 128, 1);
    EXPECT_EQ(gray[0], gray[1]);
    EXPECT_EQ(renderer().getStats().lastFrameDrawCalls, 2u) << "another program is another draw";
}

TEST_F(RenderTest, BitmapLabelDrawsInsideItsBoundingBox)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "abab");
    ASSERT_NE(label, nullptr);
    label->setPosition(160, 240);
    scene->addChild(label);
    draw();
    const Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 0);
    int inside = 0, outside = 0;
    for (int row = 0; row < FRAME_HEIGHT; ++row)
        for (int column = 0; column < FRAME_WIDTH; ++column) {
            if (isBlack(pixel(column, row)))
                continue;
            // The middle of the pixel in units, y counted from the bottom: row 0 is at (960 - 0.5)
            // / 2 = 479.75.
            const Vec2 centre((static_cast<float>(column) + 0.5f) / 2, (FRAME_HEIGHT - row - 0.5f) / 2);
            (box.containsPoint(centre) ? inside : outside) += 1;
        }
    // Without this a blank frame would pass the check below.
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
}
