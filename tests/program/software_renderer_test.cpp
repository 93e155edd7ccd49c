#include "SoftwareCanvas.h"
#include "SoftwareRenderer.h"
#include "engine/EngineFixture.h"
#include "support/LogCapture.h"

#include "engine/renderer/DrawList.h"
#include "engine/renderer/SceneWalker.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr Color4B kWhite(255, 255, 255, 255);
constexpr Color4B kBlue(0, 0, 255, 255);

// A texture whose texels are held in memory (premultiplied, top row first), sampled at the nearest texel.
Texture2D* textureOf(int width, int height, const std::vector<Color4B>& texels)
{
    Texture2D* texture = Texture2D::create("memory", width, height);
    std::vector<std::uint8_t> rgba;
    for (const Color4B& texel : texels)
        rgba.insert(rgba.end(), {texel.r, texel.g, texel.b, texel.a});
    texture->setPixels(std::move(rgba));
    texture->setAliasTexParameters();
    return texture;
}

// One quad from (left, bottom) to (right, top), design units, the whole texture on it.
void addQuad(DrawList& list, const Texture2D* texture, const BlendFunc& blend, const Rect& rect,
             const Color4B& colour)
{
    Quad& quad = *list.allocateQuads(texture, nullptr, blend, 1);
    quad.corners[0] = Vertex{rect.getMinX(), rect.getMinY(), colour, 0, 1};
    quad.corners[1] = Vertex{rect.getMaxX(), rect.getMinY(), colour, 1, 1};
    quad.corners[2] = Vertex{rect.getMinX(), rect.getMaxY(), colour, 0, 0};
    quad.corners[3] = Vertex{rect.getMaxX(), rect.getMaxY(), colour, 1, 0};
}

class SoftwareRendererTest : public EngineTest {
protected:
    // A canvas showing `area` at `pixelsPerUnit`, filled with `background`.
    void startCanvas(const Rect& area, float pixelsPerUnit, const Color4B& background)
    {
        std::string error;
        ASSERT_TRUE(canvas.allocate(static_cast<int>(area.size.width * pixelsPerUnit),
                                    static_cast<int>(area.size.height * pixelsPerUnit), error))
            << error;
        canvas.fill(background);
        renderer.setTransform(SoftwareRenderer::viewOf(area, pixelsPerUnit));
        view = area;
        scale = pixelsPerUnit;
    }
    // Whether the centre of canvas pixel (x, y) lies strictly inside `rect` (design units).
    bool centreInside(int x, int y, const Rect& rect) const
    {
        const float unitX = view.getMinX() + (static_cast<float>(x) + 0.5f) / scale;
        const float unitY = view.getMaxY() - (static_cast<float>(y) + 0.5f) / scale;
        return unitX > rect.getMinX() && unitX < rect.getMaxX() && unitY > rect.getMinY() && unitY < rect.getMaxY();
    }

    SoftwareCanvas canvas;
    SoftwareRenderer renderer;
    DrawList list;
    Rect view;
    float scale = 1;
};

} // namespace

TEST_F(SoftwareRendererTest, AQuadFillsThePixelsWhoseCentresItCoversEachBlendedOnce)
{
    // Half-transparent blue over white: a pixel blended twice (on the diagonal the two
    // triangles share) would come out bluer than the rest.
    const Color4B halfBlue(0, 0, 128, 128);
    const Color4B once(127, 127, 255, 255);
    struct Case {
        Rect area;
        float pixelsPerUnit;
        Rect quad;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, 1, {1, 1, 4, 4}},         // the diagonal runs through pixel centres
        {{0, 0, 10, 10}, 1, {2.6f, 3.2f, 3.7f, 1.6f}},
        {{-5, 10, 10, 8}, 2, {-3, 12, 4, 2.7f}},   // an area away from the origin, 2 pixels a unit
        {{0, 0, 10, 10}, 1, {-3, 8, 20, 5}},       // clipped by the canvas
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "quad at " << c.quad.getMinX() << ", " << c.quad.getMinY());
        startCanvas(c.area, c.pixelsPerUnit, kWhite);
        list.clear();
        addQuad(list, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, c.quad, halfBlue);
        renderer.draw(list, canvas);
        int covered = 0;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x) {
                const bool inside = centreInside(x, y, c.quad);
                covered += inside;
                ASSERT_EQ(canvas.getPixel(x, y), inside ? once : kWhite) << "pixel " << x << ", " << y;
            }
        EXPECT_GT(covered, 0);
    }
}

TEST_F(SoftwareRendererTest, TexelsAreTintedByTheVertexColourAndBlendedPremultiplied)
{
    struct Case {
        const char* name;
        Color4B texel;
        Color4B colour;
        BlendFunc blend;
        Color4B expected; // over opaque blue
    };
    const Case cases[] = {
        // Premultiplied half red adds its colour as it is and lets half the blue through.
        {"half-transparent texel", {128, 0, 0, 128}, kWhite, BlendFunc::ALPHA_PREMULTIPLIED, {128, 0, 127, 255}},
        // A node at opacity 128 hands over white premultiplied: (128, 128, 128, 128).
        {"half opacity", {0, 255, 0, 255}, {128, 128, 128, 128}, BlendFunc::ALPHA_PREMULTIPLIED, {0, 128, 127, 255}},
        // Additive: the source times its alpha (128 * 128 / 255) goes on top of what is there.
        {"additive", {0, 255, 0, 255}, {128, 128, 128, 128}, BlendFunc::ADDITIVE, {0, 64, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startCanvas({0, 0, 4, 4}, 1, kBlue);
        list.clear();
        addQuad(list, textureOf(1, 1, {c.texel}), c.blend, {0, 0, 4, 4}, c.colour);
        renderer.draw(list, canvas);
        EXPECT_EQ(canvas.getPixel(1, 2), c.expected);
    }
}

TEST_F(SoftwareRendererTest, AFramePackedTurnedComesOutUpright)
{
    // The picture, 3 texels wide and 2 high, top row first.
    const Color4B red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
    const Color4B black(0, 0, 0, 255), grey(128, 128, 128, 255), yellow(255, 255, 0, 255);
    const Color4B picture[2][3] = {{red, green, blue}, {black, grey, yellow}};
    // Packed a quarter turn clockwise into a 2 x 3 region at (1, 0) of a 4 x 3 atlas: the
    // picture's top row runs down the region's right column.
    const Color4B spare(255, 0, 255, 255);
    std::vector<Color4B> atlas(12, spare);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            atlas[static_cast<std::size_t>(column * 4 + 1 + (1 - row))] = picture[row][column];
    Director::getInstance()->setContentScaleFactor(2);
    SpriteFrame* frame = SpriteFrame::createWithTexture(textureOf(4, 3, atlas), Rect(1, 0, 3, 2), true, Vec2::ZERO,
                                                        Size(3, 2));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(Vec2(1, 1)); // 1.5 x 1 units, 3 x 2 pixels at 2 pixels a unit

    startCanvas({0, 0, 4, 4}, 2, Color4B(0, 0, 0, 0));
    drawScene(*sprite, list);
    renderer.draw(list, canvas);
    // Units (1, 1) to (2.5, 2) are pixel columns 2 to 4 and rows 4 to 5 (8 - 2 * 2 = 4).
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(canvas.getPixel(2 + column, 4 + row), picture[row][column]) << row << ", " << column;
    EXPECT_EQ(canvas.getPixel(5, 4), Color4B(0, 0, 0, 0));
}

TEST_F(SoftwareRendererTest, PixelsComeFromTheImageFileAndAnUnreadableOneIsReportedOnce)
{
    // quadrants.png: 16 x 16 pixels, top left green, top right blue, bottom left white, bottom right red.
    Texture2D* image = Texture2D::create(std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/render/quadrants.png", 16, 16);
    image->setAliasTexParameters();
    Texture2D* missing = Texture2D::create("/nowhere/missing.png", 4, 4);
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        startCanvas({0, 0, 16, 16}, 1, Color4B(0, 0, 0, 255));
        list.clear();
        addQuad(list, image, BlendFunc::ALPHA_PREMULTIPLIED, {0, 0, 16, 16}, kWhite);
        addQuad(list, missing, BlendFunc::ALPHA_PREMULTIPLIED, {0, 0, 16, 16}, kWhite);
        renderer.draw(list, canvas);
        EXPECT_EQ(canvas.getPixel(3, 3), Color4B(0, 255, 0, 255));
        EXPECT_EQ(canvas.getPixel(12, 3), Color4B(0, 0, 255, 255));
        EXPECT_EQ(canvas.getPixel(3, 12), Color4B(255, 255, 255, 255));
        EXPECT_EQ(canvas.getPixel(12, 12), Color4B(255, 0, 0, 255));
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("error: software renderer: image '/nowhere/missing.png'"), std::string::npos)
        << log.lines[0];
}

TEST(SoftwareCanvas, SizesBeyondTheBoundsAreRefusedBeforeAllocating)
{
    struct Case {
        int width, height;
        bool accepted;
    };
    const Case cases[] = {
        {1, 1, true},
        {SoftwareCanvas::MAX_SIDE, 1, true},
        {SoftwareCanvas::MAX_SIDE, 4097, false}, // one row beyond MAX_PIXELS
        {0, 5, false},
        {5, -1, false},
        {SoftwareCanvas::MAX_SIDE + 1, 1, false},
        {SoftwareCanvas::MAX_SIDE, SoftwareCanvas::MAX_SIDE, false}, // 1 GB of pixels
        {3200000, 4800000, false},                                  // 10000 x 10000 tiles of 320 x 480
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        SoftwareCanvas canvas;
        std::string error;
        EXPECT_EQ(canvas.allocate(c.width, c.height, error), c.accepted);
        EXPECT_EQ(canvas.getWidth(), c.accepted ? c.width : 0);
        if (!c.accepted) {
            EXPECT_NE(error.find("beyond the bounds"), std::string::npos) << error;
        }
    }
}

TEST(SoftwareCanvas, AnOutlineFollowsThePixelsTheEdgesLieIn)
{
    SoftwareCanvas canvas;
    std::string error;
    ASSERT_TRUE(canvas.allocate(20, 20, error));
    const Color4B mark(255, 0, 0, 255);
    // Edges at x 4.5 and 12.2, y 6 and 15.9: columns 4 and 12, rows 6 and 15, each widened by one.
    canvas.strokeRect(Rect(4.5f, 6, 7.7f, 9.9f), 3, mark);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool withinOuter = x >= 3 && x <= 13 && y >= 5 && y <= 16;
            const bool withinInner = x >= 6 && x <= 10 && y >= 8 && y <= 13;
            EXPECT_EQ(canvas.getPixel(x, y) == mark, withinOuter && !withinInner) << x << ", " << y;
        }
}
