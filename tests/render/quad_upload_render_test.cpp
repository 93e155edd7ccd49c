#include "RenderFixture.h"

#include "engine/backends/desktop/QuadBuffers.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace engine;

namespace {

// A grid of sprites, each showing one quadrant of render/quadrants.png (4 x 4 units), plain
// or tinted grey. The renderer keeps the colours and texture coordinates its buffers hold and
// sends only those that changed: every frame must still show each sprite as it is now.
class QuadUploadTest : public RenderTest {
protected:
    static constexpr int COLUMNS = 40; // 8-unit cells across the 320-unit window
    static constexpr int ROWS = 60;
    static constexpr int GRID = COLUMNS * ROWS;

    struct Look {
        int quadrant = 0; // green, blue, white, red
        bool grey = false;
    };

    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        Texture2D* texture = TextureCache::getInstance().addImage("render/quadrants.png");
        ASSERT_NE(texture, nullptr);
        for (int q = 0; q < 4; ++q)
            quadrants.emplace_back(SpriteFrame::createWithTexture(texture, Rect((q % 2) * 8.0f, (q / 2) * 8.0f, 8, 8)));
    }

    // The first `count` cells of the grid, each sprite with the look its cell had, or the first.
    void show(int count)
    {
        scene->removeAllChildren();
        sprites.clear();
        looks.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrame(quadrants[0].get());
            sprite->setAnchorPoint(Vec2::ZERO);
            sprite->setPosition(cell(i));
            scene->addChild(sprite);
            sprites.push_back(sprite);
            apply(i);
        }
    }

    static Vec2 cell(int i) { return Vec2(static_cast<float>(i % COLUMNS * 8), static_cast<float>(i / COLUMNS * 8)); }

    void apply(int i)
    {
        const Look& look = looks[static_cast<std::size_t>(i)];
        sprites[static_cast<std::size_t>(i)]->setSpriteFrame(quadrants[static_cast<std::size_t>(look.quadrant)].get());
        const std::uint8_t level = look.grey ? 128 : 255;
        sprites[static_cast<std::size_t>(i)]->setColor(Color3B(level, level, level));
    }

    // Draws a frame and checks the middle of every sprite that is in the window.
    void drawAndCheck()
    {
        draw();
        static const Rgb COLOURS[4] = {GREEN, BLUE, WHITE, RED};
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const Vec2 p = sprites[i]->getPosition();
            if (p.x < 0 || p.x >= 320 || p.y < 0 || p.y >= 480)
                continue;
            const Rgb shown = at(p.x + 2, p.y + 2);
            Rgb expected = COLOURS[looks[i].quadrant];
            for (int& channel : expected)
                channel = looks[i].grey ? channel * 128 / 255 : channel;
            for (int c = 0; c < 3; ++c)
                if (std::abs(shown[c] - expected[c]) > 1) {
                    ADD_FAILURE() << "sprite " << i << " shows " << shown[0] << "," << shown[1] << "," << shown[2]
                                  << " instead of " << expected[0] << "," << expected[1] << "," << expected[2];
                    return;
                }
        }
    }

    std::vector<RefPtr<SpriteFrame>> quadrants;
    std::vector<Sprite*> sprites;
    std::vector<Look> looks;
};

TEST_F(QuadUploadTest, FramesShowEveryChangeOfColourOrTextureCoordinatesAndNothingStale)
{
    // The buffers take turns frame by frame: changes come on consecutive frames, so that each
    // buffer is behind by a different number of them, then the frames after the last change.
    struct Case {
        const char* what;
        std::function<bool(int sprite, int frame)> changes;
        bool textureCoordinates, colour;
    };
    const int lastRun = GRID - 1 - static_cast<int>(QuadBuffers::MERGED_GAP);
    const Case cases[] = {
        {"the first quad's texture coordinates", [](int i, int) { return i == 0; }, true, false},
        {"the last quad's colour", [](int i, int) { return i == GRID - 1; }, false, true},
        {"quads far apart, one more each frame",
         [](int i, int frame) { return i % 500 == 0 && i / 500 <= frame; }, true, true},
        {"every third quad", [](int i, int frame) { return (i + frame) % 3 == 0; }, true, false},
        {"runs closer than the merged gap",
         [lastRun](int i, int) { return i == 10 || i == 11 || (i >= lastRun && i % 2 == 0); }, false, true},
        {"every quad", [](int, int) { return true; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(GRID);
        for (std::size_t frame = 0; frame < QuadBuffers::FRAMES_IN_FLIGHT; ++frame)
            drawAndCheck();
        for (int frame = 0; frame < 5; ++frame) {
            for (int i = 0; i < GRID; ++i) {
                if (!c.changes(i, frame))
                    continue;
                Look& look = looks[static_cast<std::size_t>(i)];
                if (c.textureCoordinates)
                    look.quadrant = (look.quadrant + 1) % 4;
                if (c.colour)
                    look.grey = !look.grey;
                apply(i);
            }
            drawAndCheck();
        }
        for (std::size_t frame = 0; frame < QuadBuffers::FRAMES_IN_FLIGHT; ++frame)
            drawAndCheck();
    }
}

TEST_F(QuadUploadTest, ASteadyFrameSendsOnlyPositions)
{
    show(GRID);
    looks[7].quadrant = 2;
    apply(7);
    for (std::size_t frame = 0; frame <= QuadBuffers::FRAMES_IN_FLIGHT; ++frame)
        drawAndCheck();
    const std::size_t positions = GRID * 4 * 2 * sizeof(float);
    EXPECT_EQ(renderer().getStats().lastFrameVertexBytes, positions);

    looks[7].quadrant = 3;
    apply(7);
    drawAndCheck();
    EXPECT_EQ(renderer().getStats().lastFrameVertexBytes, positions + 4 * (4 + 2 * sizeof(float)))
        << "positions and one quad's colours and texture coordinates";
}

TEST_F(QuadUploadTest, GrowingShrinkingAndQuadsLeavingTheWindowShowTheSpritesAsTheyAre)
{
    // Quads the draw list leaves out (outside the window) move every later one to another place in
    // the buffers; growing buffers lose what they held.
    const auto step = [this](const char* what, const std::function<void()>& change) {
        SCOPED_TRACE(what);
        change();
        for (std::size_t frame = 0; frame <= QuadBuffers::FRAMES_IN_FLIGHT; ++frame)
            drawAndCheck();
    };
    step("a few", [this] {
        for (int i = 0; i < GRID; ++i)
            looks.push_back(Look{i % 4, i % 3 == 0});
        show(10);
    });
    step("the whole grid, the few as they were", [this] {
        looks.resize(GRID, Look{});
        for (int i = 10; i < GRID; ++i)
            looks[static_cast<std::size_t>(i)] = Look{i % 4, i % 3 == 0};
        show(GRID);
    });
    step("the first sprite out of the window", [this] { sprites[0]->setPosition(-20, 0); });
    step("several out, one back in", [this] {
        sprites[0]->setPosition(cell(0));
        for (int i = 5; i < GRID; i += 700)
            sprites[static_cast<std::size_t>(i)]->setPosition(400, 100);
    });
    step("fewer, with other looks", [this] {
        show(GRID / 3);
        for (int i = 0; i < GRID / 3; i += 2) {
            looks[static_cast<std::size_t>(i)].quadrant = 3 - looks[static_cast<std::size_t>(i)].quadrant;
            apply(i);
        }
    });
    step("the whole grid again", [this] {
        looks.resize(GRID);
        show(GRID);
    });
}

} // namespace
