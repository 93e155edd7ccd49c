#include "RenderFixture.h"

#include "engine/renderer/GLProgram.h"
#include "engine/sprites.h"

#include <cstdlib>

using namespace engine;

namespace {

// Builds the game's gray program the way ShaderFunction::graySprite does. The game's
// files lie outside the fixtures, and the lookup refuses absolute paths outside its
// root, so the root moves to the game's resources for the read and then back.
GLProgram* gameGrayProgram()
{
    FileUtils& files = FileUtils::getInstance();
    const std::string fixtures = files.getResourceRoot();
    files.setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
    GLProgram* program = GLProgram::createWithFilenames("data/gray.vsh", "data/gray.fsh");
    files.setResourceRoot(fixtures);
    if (!program)
        return nullptr;
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::ATTRIBUTE_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::ATTRIBUTE_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::ATTRIBUTE_TEX_COORD);
    if (!program->link())
        return nullptr;
    program->updateUniforms();
    return program;
}

Sprite* addQuadrants(Node* parent, const Vec2& bottomLeft)
{
    Sprite* sprite = Sprite::create("render/quadrants.png");
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(bottomLeft);
    parent->addChild(sprite);
    return sprite;
}

std::string describe(const Rgb& colour)
{
    return std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," + std::to_string(colour[2]);
}

} // namespace

TEST_F(RenderTest, TheGamesGrayShaderTurnsEachColourIntoItsLuminance)
{
    GLProgram* gray = gameGrayProgram();
    ASSERT_NE(gray, nullptr);
    addQuadrants(scene, Vec2(50, 50));
    addQuadrants(scene, Vec2(70, 50))->setGLProgram(gray);
    draw();

    // Points 2 units inside each 4-unit quadrant of the 8 x 8 unit sprites, clear of
    // the blending at the quadrant edges. The grays are the BT.601 weights of 255.
    struct Case {
        const char* quadrant;
        Vec2 offset;
        Rgb plain;
        int gray;
    };
    const Case cases[] = {
        {"top left", {2, 6}, GREEN, 150},
        {"top right", {6, 6}, BLUE, 29},
        {"bottom left", {2, 2}, WHITE, 255},
        {"bottom right", {6, 2}, RED, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        EXPECT_EQ(at(50 + c.offset.x, 50 + c.offset.y), c.plain) << "without the program the picture keeps its colours";
        const Rgb shaded = at(70 + c.offset.x, 50 + c.offset.y);
        EXPECT_LE(std::abs(shaded[0] - shaded[1]), 1) << describe(shaded);
        EXPECT_LE(std::abs(shaded[1] - shaded[2]), 1) << describe(shaded);
        EXPECT_NEAR(shaded[0], c.gray, 2) << describe(shaded);
    }
}
