// Small squares drawn one point each (the renderer's way for texel-exact squares) and the
// same frame drawn as two triangles a quad: every byte is the same. The squares cover
// every mirroring, sizes from one pixel up, tints, translucency and overlaps, with
// pictures that are not squares and one half out of the window drawn around them.

#include "RenderFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/sprites.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

class SquaresRender : public RenderTest {
protected:
    void TearDown() override
    {
        if (runner)
            renderer().setSquaresAsPoints(true);
        RenderTest::TearDown();
    }

    std::vector<std::uint8_t> drawn(bool asPoints)
    {
        renderer().setSquaresAsPoints(asPoints);
        draw();
        return frame.rgba;
    }
};

TEST_F(SquaresRender, PointsShowThePixelsOfTheirQuads)
{
    if (!renderer().isDrawingSquaresAsPoints())
        GTEST_SKIP() << "this driver's points are too small for the squares";
    // quadrants.png: 16 x 16 texels in four colours; at 2 pixels a unit, one texel a pixel.
    Texture2D* texture = TextureCache::getInstance().addImage("render/quadrants.png");
    ASSERT_NE(texture, nullptr);
    const Rect regions[] = {Rect(0, 0, 16, 16), Rect(6, 5, 5, 5), Rect(7, 7, 2, 2), Rect(3, 12, 1, 1),
                            Rect(0, 0, 16, 9)};
    const Color3B tints[] = {Color3B::WHITE, Color3B(200, 100, 50)};
    float x = 0;
    for (const Rect& region : regions)
        for (int mirroring = 0; mirroring < 4; ++mirroring)
            for (const Color3B& tint : tints)
                for (const std::uint8_t opacity : {std::uint8_t{255}, std::uint8_t{120}}) {
                    Sprite* sprite = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, region));
                    sprite->setAnchorPoint(Vec2::ZERO);
                    sprite->setFlippedX(mirroring & 1);
                    sprite->setFlippedY(mirroring & 2);
                    sprite->setColor(tint);
                    sprite->setOpacity(opacity);
                    // Whole pixels, overlapping their neighbours in the row.
                    sprite->setPosition(std::fmod(x, 300.0f), 20 + 14 * std::floor(x / 300.0f));
                    x += 5.5f;
                    scene->addChild(sprite);
                }
    Sprite* halfOut = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture, regions[0]));
    halfOut->setAnchorPoint(Vec2::ZERO);
    halfOut->setPosition(-4, 300);
    scene->addChild(halfOut);

    const std::vector<std::uint8_t> triangles = drawn(false);
    EXPECT_EQ(renderer().getStats().lastFramePoints, 0u);
    const std::vector<std::uint8_t> points = drawn(true);
    // Every sprite of the four square regions, in its four mirrorings, two tints and two opacities.
    EXPECT_EQ(renderer().getStats().lastFramePoints, 4u * 4 * 2 * 2);
    ASSERT_EQ(points.size(), triangles.size());
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] != triangles[i] && differing++ == 0)
            first = i / 4;
    EXPECT_EQ(differing, 0u) << "bytes differ, the first at pixel " << first % FRAME_WIDTH << ", row "
                             << first / FRAME_WIDTH << " from the top";
}

} // namespace
