/*
 * Checks how sprites, colour layers and a scene fade come out as pixels, and how the renderer
 * batches draws and looks after textures. A test builds a small scene, draws it and reads single
 * pixels through pixel() or at(), or the renderer's counts for the frame just drawn. The fixture
 * makes a new runner for each test, so texture counts can be compared with fixed numbers; tests
 * that loop over cases clear the scene between them.
 */
#include "RenderFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/sprites.h"

#include <cstdlib>

using namespace engine;

namespace {

// Compares channel by channel; the default tolerance of 1 takes up rounding in the blending.
bool near(const Rgb& a, const Rgb& b, int tolerance = 1)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

Sprite* addSprite(Node* parent, const std::string& file, const Vec2& bottomLeft)
{
    Sprite* sprite = Sprite::create(file);
    // With the anchor at the bottom left corner, the position is that corner, and scaling grows
    // the sprite up and to the right from it.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(bottomLeft);
    parent->addChild(sprite);
    return sprite;
}

} // namespace

TEST_F(RenderTest, SpriteFrameCoversExactlyItsPixelsAtTwiceTheDesignSize)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sprites/sheet.plist"));
    Sprite* mob = Sprite::createWithSpriteFrameName("mob.png"); // 80 x 160 pixels: 40 x 80 units
    mob->setAnchorPoint(Vec2::ZERO);
    mob->setPosition(100, 200);
    scene->addChild(mob);
    draw();

    // Units [100, 140) x [200, 280) are pixel columns [200, 280), rows from the top [400, 560).
    EXPECT_EQ(pixel(200, 400), RED);
    // The ranges are half open: column 279 and row 559 are the last ones covered, 280 and 560 the
    // first ones outside. The black checks below look one pixel beyond each of the four sides.
    EXPECT_EQ(pixel(279, 559), RED);
    EXPECT_EQ(pixel(240, 480), RED);
    EXPECT_EQ(pixel(199, 480), BLACK);
    EXPECT_EQ(pixel(280, 480), BLACK);
    EXPECT_EQ(pixel(240, 399), BLACK);
    EXPECT_EQ(pixel(240, 560), BLACK);
}

TEST_F(RenderTest, MirroringSwapsThePictureNotTheBox)
{
    // quadrants.png, 16 x 16 pixels: top left green, top right blue, bottom left white, bottom right red.
    struct Case {
        bool flipX, flipY;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {false, false, GREEN, BLUE, WHITE, RED},
        {true, false, BLUE, GREEN, RED, WHITE},
        {false, true, WHITE, RED, GREEN, BLUE},
        {true, true, RED, WHITE, BLUE, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        scene->removeAllChildren();
        Sprite* sprite = addSprite(scene, "render/quadrants.png", Vec2(50, 50)); // 8 x 8 units
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        draw();
        // The sprite covers units 50 to 58 both ways, so 52 and 56 are the middles of its
        // quadrants, away from the blending where they meet.
        EXPECT_EQ(at(52, 56), c.topLeft);
        EXPECT_EQ(at(56, 56), c.topRight);
        EXPECT_EQ(at(52, 52), c.bottomLeft);
        EXPECT_EQ(at(56, 52), c.bottomRight);
        // 49.5 units is column 99, the last before the sprite's left edge at column 100; 58 units
        // is column 116, the first after its right edge.
        EXPECT_EQ(at(49.5f, 52), BLACK);
        EXPECT_EQ(at(58, 52), BLACK);
    }
}

TEST_F(RenderTest, AliasedTexturesShowTheNearestTexelAndCanSwitchBackAfterUpload)
{
    // quadrants.png at 4 times: one texel is 4 pixels; the left top quadrant (green) ends at 66 units.
    Sprite* sprite = addSprite(scene, "render/quadrants.png", Vec2(50, 50));
    sprite->setScale(4);
    Texture2D* texture = sprite->getTexture();
    // 65.75 units is column 131, the last green one. Its centre lies 1.5 pixels past the middle of
    // the last green texel, and texels are 4 pixels apart, so linear sampling takes 1.5 / 4 =
    // 0.375 of blue and still more green. Height 74 is the middle of the top half, so the lower
    // quadrants do not mix in.
    const auto justLeftOfTheEdge = [this] { return at(65.75f, 74); };

    draw();
    const Rgb smooth = justLeftOfTheEdge();
    EXPECT_GT(smooth[2], 0) << "linear sampling mixes in the blue quadrant";
    EXPECT_GT(smooth[1], smooth[2]);

    texture->setAliasTexParameters();
    draw();
    EXPECT_EQ(justLeftOfTheEdge(), GREEN);

    texture->setAntiAliasTexParameters();
    draw();
    // Exact equality is fair here: the same scene drawn with the same sampling must give the same
    // pixel.
    EXPECT_EQ(justLeftOfTheEdge(), smooth);
}

TEST_F(RenderTest, TintAndOpacityBlendPremultiplied)
{
    struct Case {
        Color3B tint;
        std::uint8_t opacity;
        bool whiteBehind;
        Rgb expected;
    };
    const Case cases[] = {
        {{255, 255, 255}, 255, false, WHITE},
        {{255, 0, 0}, 255, false, RED},
        {{255, 255, 255}, 128, false, {128, 128, 128}},
        // Half of red over white: 128 of red, and 127/255 of the white behind.
        {{255, 0, 0}, 128, true, {255, 127, 127}},
        {{255, 255, 255}, 0, true, WHITE},
    };
    // Premultiplied blending adds the sprite's colour, already scaled by its opacity, to what the
    // opacity leaves of the background. At opacity 0 it adds nothing and leaves all of the white.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opacity " << int(c.opacity) << " white behind " << c.whiteBehind);
        scene->removeAllChildren();
        if (c.whiteBehind)
            scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
        Sprite* sprite = addSprite(scene, "render/white.png", Vec2(10, 10)); // 4 x 4 units
        sprite->setColor(c.tint);
        sprite->setOpacity(c.opacity);
        draw();
        EXPECT_TRUE(near(at(12, 12), c.expected)) << at(12, 12)[0] << "," << at(12, 12)[1] << "," << at(12, 12)[2];
    }
}

TEST_F(RenderTest, ColourLayerFillsItsRectangle)
{
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 255, 255), 30, 20);
    layer->setPosition(10, 10);
    scene->addChild(layer);
    draw();
    EXPECT_EQ(at(10, 10), BLUE);
    // The layer spans units 10 to 40 across and 10 to 30 up. This point is the pixel at its top
    // right corner, column 79; the next check reads column 80, just outside.
    EXPECT_EQ(at(39.5f, 29.5f), BLUE);
    EXPECT_EQ(at(40, 20), BLACK);
    EXPECT_EQ(at(20, 30), BLACK);
}

TEST_F(RenderTest, FadeTransitionDarkensTheOldSceneHalfWayThroughItsFirstHalf)
{
    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    Scene* next = Scene::create();
    next->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    Director::getInstance()->replaceScene(TransitionFade::create(1.0f, next));
    runner->step(1);  // the transition starts
    runner->step(15); // a quarter of the way: the black layer is half opaque
    draw();
    // The old scene fades to black over the first half second, and 15 ticks are a quarter second,
    // so half of the white is left. One tick changes the level by about 255 / 30 = 8.5, so a
    // tolerance of 10 allows for being one tick out.
    EXPECT_TRUE(near(at(160, 240), {128, 128, 128}, 10)) << at(160, 240)[0];
}

TEST_F(RenderTest, DrawCallsFollowTheDrawList)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sprites/sheet.plist"));
    struct Case {
        const char* what;
        int batchedSprites;
        unsigned expectedCalls;
    };
    // A long run goes out in draws of at most MAX_QUADS_PER_DRAW quads.
    constexpr int perDraw = static_cast<int>(GLRenderer::MAX_QUADS_PER_DRAW);
    // The last count is a division rounded up, so a partly filled final draw is counted too.
    const Case cases[] = {{"2,000 in a batch node", 2000, 1},
                          {"one full draw", perDraw, 1},
                          {"one more than a draw holds", perDraw + 1, 2},
                          {"20,000 in a batch node", 20000, (20000 + perDraw - 1) / perDraw}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->removeAllChildren();
        SpriteBatchNode* batch = SpriteBatchNode::create("sprites/sheet.png", static_cast<std::size_t>(c.batchedSprites));
        for (int i = 0; i < c.batchedSprites; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrameName("small.png");
            // The remainders keep all positions inside the 320 x 480 design. Sprite 1 sits at (1,
            // 1), the point read for red below.
            sprite->setPosition(static_cast<float>(i % 300), static_cast<float>(i % 450));
            batch->addChild(sprite);
        }
        scene->addChild(batch);
        draw();
        EXPECT_EQ(renderer().getStats().lastFrameDrawCalls, c.expectedCalls);
        EXPECT_EQ(renderer().getStats().lastFrameQuads, static_cast<std::size_t>(c.batchedSprites));
        EXPECT_EQ(at(1, 1), RED);
    }
}

TEST_F(RenderTest, SpritesOfOneTextureMergeUntilAnotherTextureComesBetween)
{
    addSprite(scene, "render/white.png", Vec2(0, 0));
    addSprite(scene, "render/white.png", Vec2(10, 0));
    draw();
    EXPECT_EQ(renderer().getStats().lastFrameDrawCalls, 1u);
    addSprite(scene, "render/quadrants.png", Vec2(20, 0));
    addSprite(scene, "render/white.png", Vec2(40, 0));
    draw();
    // Drawing order is kept, so the last white sprite cannot join the first two across the other
    // texture: white pair, quadrants, white.
    EXPECT_EQ(renderer().getStats().lastFrameDrawCalls, 3u);
}

TEST_F(RenderTest, UploadedTexturesKeepNoDecodedPixels)
{
    Sprite* sprite = addSprite(scene, "render/quadrants.png", Vec2(0, 0));
    draw();
    Texture2D* texture = sprite->getTexture();
    EXPECT_NE(texture->getBackendHandle(), 0u);
    EXPECT_TRUE(texture->getPixels().empty());
    // 16 x 16 pixels at 4 bytes each, 1,024 bytes.
    EXPECT_EQ(renderer().getTextures().getUploadedBytes(), 16u * 16u * 4u);
}

TEST_F(RenderTest, TextureDroppedByTheCacheIsDeletedFromGL)
{
    Sprite* sprite = addSprite(scene, "render/quadrants.png", Vec2(0, 0));
    draw();
    ASSERT_EQ(renderer().getTextures().getTextureCount(), 1u);
    // The sprite, the cache and the autorelease pool can each keep the texture alive, so all three
    // let go before the next draw, after which the renderer's counts are read.
    sprite->removeFromParent();
    TextureCache::getInstance().removeTextureForKey("render/quadrants.png");
    AutoreleasePool::getInstance().drain();
    draw();
    EXPECT_EQ(renderer().getTextures().getTextureCount(), 0u);
    EXPECT_EQ(renderer().getTextures().getUploadedBytes(), 0u);
}

TEST_F(RenderTest, AnImageThatCannotBeDecodedIsSkippedWithOneErrorLine)
{
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Sprite* broken = Sprite::create("render/truncated.png");
    ASSERT_NE(broken, nullptr) << "the header is sound; only the pixels are missing";
    broken->setAnchorPoint(Vec2::ZERO);
    scene->addChild(broken);
    addSprite(scene, "render/white.png", Vec2(100, 100));
    draw();
    // Drawn a second time to show that the failure is not logged again for each frame.
    draw();
    // Put back before the ASSERT below, which returns on failure while the sink still refers to
    // the local lines.
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("truncated.png"), std::string::npos) << lines[0];
    // The broken sprite stands at the origin and leaves nothing there, while the sound one added
    // after it is still drawn.
    EXPECT_EQ(at(1, 1), BLACK);
    EXPECT_EQ(at(101, 101), WHITE);
}
