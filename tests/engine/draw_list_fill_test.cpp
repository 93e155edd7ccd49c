// What a finished frame keeps of its quads, how it blends them and what it counts:
// quads built by hand over textures whose pixels are given, in a 100 x 50 unit window
// of 2 pixels a unit.

#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/DrawList.h"
#include "engine/sprites/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// At 2 pixels a unit the window is 200 x 100 = 20000 pixels, and one square unit counts as 4
// pixels in the fill figures below.
const Rect kWindow(0, 0, 100, 50);
const Vec2 kPixelsPerUnit(2, 2);

// RGBA pixels of a `width` x `height` picture, all opaque white but for the given texels.
struct Picture {
    // Rows count from the top, four bytes a texel, and the bytes start at 255 so that an untouched
    // picture is opaque throughout.
    int width, height;
    std::vector<std::uint8_t> rgba;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w * h * 4), 255) {}
    // Writes one value to colour and alpha alike, which keeps the texel premultiplied: 0 is fully
    // clear, 128 a half-transparent white.
    void set(int column, int row, std::uint8_t value)
    {
        for (int c = 0; c < 4; ++c)
            rgba[static_cast<std::size_t>((row * width + column) * 4 + c)] = value;
    }
    // The box is half open: right and bottom are the first column and row outside it. An empty box
    // such as (0, 0, 0, 0) therefore clears the whole picture.
    void clearAllBut(int left, int top, int right, int bottom)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if (column < left || column >= right || row < top || row >= bottom)
                    set(column, row, 0);
    }
};

// Measures all rows in one go, from 0 up to the height, so the texture's opacity is fully known
// before a quad uses it. The caller does not release the texture; the pool is drained after each
// test.
Texture2D* measured(const Picture& picture)
{
    Texture2D* texture = Texture2D::create("picture.png", picture.width, picture.height);
    texture->measureOpacity(picture.rgba.data(), picture.width, picture.height, 0, picture.height);
    return texture;
}

// Corners BL, BR, TL, TR from a box in units and a texel box (v down), one colour.
Quad makeQuad(float left, float bottom, float right, float top, float u0, float v0, float u1, float v1,
              std::uint8_t alpha = 255)
{
    // The alpha fills all four channels, giving a premultiplied white: 128 becomes (128, 128, 128,
    // 128).
    const Color4B colour(alpha, alpha, alpha, alpha);
    return Quad{{{left, bottom, colour, u0, v1}, {right, bottom, colour, u1, v1}, {left, top, colour, u0, v0},
                 {right, top, colour, u1, v0}}};
}

class DrawListFill : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The full fill is a setting shared by all draw lists, so it is put back for the tests
        // that follow.
        DrawList::setFullFill(m_fullBefore);
        AutoreleasePool::getInstance().drain();
    }

    // Adds one quad as a node would while the scene is walked. By default it has no program of its
    // own and the premultiplied blend, the only pair that may later be drawn unblended. No texture
    // means a plain colour.
    void add(const Texture2D* texture, const Quad& quad, const GLProgram* program = nullptr,
             const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED)
    {
        *list.allocateQuads(texture, program, blend, 1) = quad;
    }
    // Sets the shared switch on each call, so a finish never inherits the fill of the one before.
    void finish(bool full = false)
    {
        DrawList::setFullFill(full);
        list.finish(kWindow, kPixelsPerUnit);
    }

    DrawList list;

private:
    // Read when the fixture is built, which is before any finish can change it.
    bool m_fullBefore = DrawList::isFullFill();
};

} // namespace

TEST_F(DrawListFill, QuadsWhollyOutsideTheWindowAreLeftOutAndTheRestCountedInsideIt)
{
    struct Case {
        const char* name;
        Quad quad;
        bool kept;
        double pixels; // inside the window
    };
    // The figures are units inside the window times 4: a 10 x 10 box gives 400, its half 200, and
    // the oversized one no more than the window's 20000. The box at x = 100 shares only an edge
    // with the window, so it covers nothing and goes. Alpha 128 makes every quad blend, which is
    // why the shaded and blended counts agree.
    const Case cases[] = {
        {"inside", makeQuad(10, 10, 20, 20, 0, 0, 0, 0, 128), true, 400},
        {"half out on the left", makeQuad(-5, 10, 5, 20, 0, 0, 0, 0, 128), true, 200},
        {"touching the right edge from outside", makeQuad(100, 0, 110, 10, 0, 0, 0, 0, 128), false, 0},
        {"above the window", makeQuad(0, 60, 10, 70, 0, 0, 0, 0, 128), false, 0},
        {"larger than the window", makeQuad(-10, -10, 110, 60, 0, 0, 0, 0, 128), true, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        add(nullptr, c.quad);
        finish();
        EXPECT_EQ(list.getQuadCount(), c.kept ? 1u : 0u);
        EXPECT_DOUBLE_EQ(list.getFill().shaded, c.pixels);
        EXPECT_DOUBLE_EQ(list.getFill().blended, c.pixels);
    }
}

TEST_F(DrawListFill, ATurnedQuadCountsTheAreaItCoversInsideTheWindow)
{
    // A diamond around (0, 25) of half-diagonal 10: the half inside the window, 100 units.
    const Color4B white(255, 255, 255, 128);
    // In the order BL, BR, TL, TR these are the left, bottom, top and right points. The whole
    // diamond covers 200 square units. Counting its bounding box instead would give 10 x 20 units
    // inside the window, 800 pixels and not 400.
    add(nullptr, Quad{{{-10, 25, white, 0, 0}, {0, 15, white, 0, 0}, {0, 35, white, 0, 0}, {10, 25, white, 0, 0}}});
    finish();
    EXPECT_NEAR(list.getFill().shaded, 100 * 4, 1e-3);
}

TEST_F(DrawListFill, OnlyOpaquePicturesOfTheDefaultProgramAndBlendDrawUnblended)
{
    Picture picture(70, 4); // across two 64-texel words
    // Takes the alpha of the texel at column 66, row 2 down by one. It lies past the first 64
    // columns, so a test that looked only at a row's first word would miss it.
    picture.rgba[static_cast<std::size_t>((2 * 70 + 66) * 4 + 3)] = 254;
    const Texture2D* texture = measured(picture);
    // Only the address matters: no program lies behind it, so the list may compare this pointer
    // but must not follow it.
    const GLProgram* program = reinterpret_cast<const GLProgram*>(&picture); // any program but the default
    struct Case {
        const char* name;
        const Texture2D* texture;
        Quad quad;
        const GLProgram* program;
        BlendFunc blend;
        bool opaque;
    };
    const float w = 70, h = 4;
    // The texture cases differ in how near they come to the spoiled column 66. u = 60 / 70 stops
    // well short of it and counts as opaque. u = 66 / 70 ends exactly where that column begins,
    // and still has to blend: the texel next to the edge counts too. The last two cases use the
    // opaque part again, so only the program or the blend can be what rules them out.
    const Case cases[] = {
        {"a solid colour", nullptr, makeQuad(0, 0, 10, 10, 0, 0, 0, 0), nullptr, BlendFunc::ALPHA_PREMULTIPLIED, true},
        {"a translucent colour", nullptr, makeQuad(0, 0, 10, 10, 0, 0, 0, 0, 254), nullptr,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"opaque texels", texture, makeQuad(0, 0, 10, 2, 0, 0, 60 / w, 4 / h), nullptr, BlendFunc::ALPHA_PREMULTIPLIED,
         true},
        {"a translucent texel inside", texture, makeQuad(0, 0, 10, 2, 0, 0, 1, 1), nullptr,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"a translucent texel just past the edge", texture, makeQuad(0, 0, 10, 2, 0, 0, 66 / w, 1), nullptr,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"opaque texels through another program", texture, makeQuad(0, 0, 10, 2, 0, 0, 60 / w, 1), program,
         BlendFunc::ALPHA_PREMULTIPLIED, false},
        {"opaque texels added", texture, makeQuad(0, 0, 10, 2, 0, 0, 60 / w, 1), nullptr, BlendFunc::ADDITIVE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        add(c.texture, c.quad, c.program, c.blend);
        finish();
        ASSERT_EQ(list.getCommands().size(), 1u);
        EXPECT_EQ(list.getCommands()[0].blend == BlendFunc::NONE, c.opaque);
        EXPECT_EQ(list.getFill().blended == 0, c.opaque);
        // Finishes the same list a second time, now in full, so the quad that was just drawn
        // unblended has to count as blended again.
        finish(true);
        EXPECT_EQ(list.getFill().blended, list.getFill().shaded) << "the full fill blends everything";
    }
}

TEST_F(DrawListFill, PicturesOfATextureNotYetMeasuredBlend)
{
    Picture picture(8, 8);
    Texture2D* texture = Texture2D::create("late.png", 8, 8);
    // Rows 0 to 6 of 8 are measured. Every texel is opaque, so only the missing row can make the
    // quad blend: until a texture is complete it must be taken as translucent.
    texture->measureOpacity(picture.rgba.data(), 8, 8, 0, 7); // the last row still to come
    add(texture, makeQuad(0, 0, 4, 4, 0, 0, 1, 1));
    finish();
    EXPECT_NE(list.getCommands()[0].blend, BlendFunc::NONE);
}

TEST_F(DrawListFill, WhatLiesUnderAnOpaqueWindowCoverIsLeftOut)
{
    add(nullptr, makeQuad(10, 10, 20, 20, 0, 0, 0, 0, 128));
    add(nullptr, makeQuad(0, 0, 100, 50, 0, 0, 0, 0));      // opaque, the whole window
    add(nullptr, makeQuad(30, 10, 40, 20, 0, 0, 0, 0, 128)); // over it
    finish();
    ASSERT_EQ(list.getQuadCount(), 2u);
    // The first quad left is the cover, known by its right edge at 100; the small one under it is
    // gone and the one over it stays.
    EXPECT_EQ(list.getQuads()[0].corners[1].x, 100);
    EXPECT_DOUBLE_EQ(list.getFill().shaded, 20000 + 400);

    list.clear();
    add(nullptr, makeQuad(10, 10, 20, 20, 0, 0, 0, 0, 128));
    // Alpha 250 lets what is below show through, and a width of 99 leaves a strip of the window
    // open. Neither counts as a cover, so all three quads remain.
    add(nullptr, makeQuad(0, 0, 100, 50, 0, 0, 0, 0, 250)); // translucent: hides nothing
    add(nullptr, makeQuad(0, 0, 99, 50, 0, 0, 0, 0));       // opaque, a unit short
    finish();
    EXPECT_EQ(list.getQuadCount(), 3u);
}

TEST_F(DrawListFill, PixelAlignedPicturesShrinkToWhatIsNotClearAndAreTexelExact)
{
    // 16 x 16 texels of which only [5, 9) x [4, 12) show; drawn 8 x 8 units = 16 x 16 pixels.
    Picture picture(16, 16);
    picture.clearAllBut(5, 4, 9, 12);
    // One texel falls on one pixel here, and that is what allows the trimming: cutting clear
    // texels away cannot change a pixel that shows.
    const Texture2D* texture = measured(picture);
    add(texture, makeQuad(10, 10, 18, 18, 0, 0, 1, 1, 200));
    finish();
    ASSERT_EQ(list.getQuadCount(), 1u);
    ASSERT_TRUE(list.getCommands()[0].texelExact);
    const Quad& trimmed = list.getQuads()[0];
    // One clear texel kept around: texels [4, 10) x [3, 13), which sit at units 12..15 across
    // and, v running down, 10 + (16 - 13) / 2 .. 10 + (16 - 3) / 2 up.
    EXPECT_FLOAT_EQ(trimmed.corners[0].x, 12);
    EXPECT_FLOAT_EQ(trimmed.corners[1].x, 15);
    EXPECT_FLOAT_EQ(trimmed.corners[0].y, 11.5f);
    EXPECT_FLOAT_EQ(trimmed.corners[2].y, 16.5f);
    EXPECT_FLOAT_EQ(trimmed.corners[0].u, 4 / 16.0f);
    EXPECT_FLOAT_EQ(trimmed.corners[1].u, 10 / 16.0f);
    EXPECT_FLOAT_EQ(trimmed.corners[0].v, 13 / 16.0f);
    EXPECT_FLOAT_EQ(trimmed.corners[2].v, 3 / 16.0f);
    // The kept part is 6 x 10 texels, so 60 pixels are shaded instead of the 256 of the whole
    // picture.
    EXPECT_DOUBLE_EQ(list.getFill().shaded, 6 * 10);

    // Mirrored: the texels run the other way across, the shown ones stay in place on the picture.
    list.clear();
    // With u running from 1 to 0, texel 10 lands at 10 + (16 - 10) / 2 = 13 and texel 4 at 10 +
    // (16 - 4) / 2 = 16. The trimmed quad therefore moves right by a unit, while its u values are
    // those of the plain one exchanged.
    add(texture, makeQuad(10, 10, 18, 18, 1, 0, 0, 1, 200));
    finish();
    const Quad& mirrored = list.getQuads()[0];
    EXPECT_FLOAT_EQ(mirrored.corners[0].x, 13);
    EXPECT_FLOAT_EQ(mirrored.corners[1].x, 16);
    EXPECT_FLOAT_EQ(mirrored.corners[0].u, 10 / 16.0f);
    EXPECT_FLOAT_EQ(mirrored.corners[1].u, 4 / 16.0f);
}

TEST_F(DrawListFill, PicturesOffThePixelGridOrScaledStayWholeAndClearOnesGo)
{
    Picture picture(16, 16);
    picture.clearAllBut(5, 4, 9, 12);
    const Texture2D* texture = measured(picture);
    struct Case {
        const char* name;
        Quad quad;
    };
    // 10.125 units are 20.25 pixels, so texels no longer fall on whole pixels. In the second case
    // 16 texels spread over 32 pixels. Either way the quad must keep its full width, which the
    // right edge shows.
    const Case cases[] = {
        {"a quarter pixel off", makeQuad(10.125f, 10, 18.125f, 18, 0, 0, 1, 1, 200)},
        {"scaled up", makeQuad(10, 10, 26, 26, 0, 0, 1, 1, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        add(texture, c.quad);
        finish();
        ASSERT_EQ(list.getQuadCount(), 1u);
        EXPECT_FALSE(list.getCommands()[0].texelExact);
        EXPECT_EQ(list.getQuads()[0].corners[1].x, c.quad.corners[1].x);
    }

    Picture clear(16, 16);
    // Nothing of this picture shows, so its quad is dropped even though its colour is opaque and
    // it lies inside the window.
    clear.clearAllBut(0, 0, 0, 0);
    list.clear();
    add(measured(clear), makeQuad(10, 10, 18, 18, 0, 0, 1, 1));
    finish();
    EXPECT_EQ(list.getQuadCount(), 0u);
}

TEST_F(DrawListFill, TheFullFillKeepsEveryQuadAsWalked)
{
    Picture picture(16, 16);
    picture.clearAllBut(5, 4, 9, 12);
    add(measured(picture), makeQuad(10, 10, 18, 18, 0, 0, 1, 1));
    add(nullptr, makeQuad(200, 0, 210, 10, 0, 0, 0, 0));
    // The full fill switches off everything the other tests rely on: the first quad keeps its
    // clear border, the second stays although it is outside the window, and its opaque colour
    // still blends. The count is 16 x 16 = 256, as the second quad has no pixel inside the window.
    finish(true);
    ASSERT_EQ(list.getQuadCount(), 2u);
    EXPECT_EQ(list.getQuads()[0].corners[1].x, 18);
    EXPECT_EQ(list.getCommands()[1].blend, BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_DOUBLE_EQ(list.getFill().blended, 256);
}

TEST_F(DrawListFill, SmallUnmirroredSquaresInsideTheWindowAreMarkedSquares)
{
    // 64 x 64 texels, every one visible, so nothing shrinks: a quad of n x n pixels at one
    // texel a pixel spans n / 2 units and n / 64 of the texture.
    Picture picture(64, 64);
    // A half-transparent texel in the corner where the squares start keeps the picture from being
    // opaque, while it still shows, so nothing is trimmed.
    picture.set(0, 0, 128);
    const Texture2D* texture = measured(picture);
    // For 8 pixels this is a box 4 units wide that takes u and v from 0 to 0.125.
    auto square = [](float left, float bottom, float pixels) {
        return makeQuad(left, bottom, left + pixels / 2, bottom + pixels / 2, 0, 0, pixels / 64, pixels / 64);
    };
    Quad tinted = square(10, 10, 8);
    tinted.corners[3].color = Color4B(255, 0, 0, 255);
    // Exchanging the x of the corners turns the quad over on screen, while flippedTexels below
    // exchanges only u and leaves the corners in place. Only the first stops it from being a
    // square.
    Quad mirrored = square(10, 10, 8);
    std::swap(mirrored.corners[0].x, mirrored.corners[1].x);
    std::swap(mirrored.corners[2].x, mirrored.corners[3].x);
    Quad flippedTexels = square(10, 10, 8);
    std::swap(flippedTexels.corners[0].u, flippedTexels.corners[1].u);
    std::swap(flippedTexels.corners[2].u, flippedTexels.corners[3].u);
    struct Case {
        const char* name;
        Quad quad;
        bool texelExact, squares;
    };
    // The two flags are separate: most of the refused shapes are still texel exact, and only the
    // scaled one, 8 texels over 16 pixels, loses both. The square at -2 is 4 units wide, so half
    // of it is cut off by the window.
    const Case cases[] = {
        {"8 pixels", square(10, 10, 8), true, true},
        {"1 pixel", square(10, 10, 1), true, true},
        {"64 pixels", square(10, 10, 64), true, true},
        {"texels mirrored", flippedTexels, true, true},
        {"at the window's corner", square(0, 0, 8), true, true},
        {"8 x 6 pixels", makeQuad(10, 10, 14, 13, 0, 0, 8 / 64.0f, 6 / 64.0f), true, false},
        {"a corner of another colour", tinted, true, false},
        {"mirrored on screen", mirrored, true, false},
        {"half out of the window", square(-2, 10, 8), true, false},
        {"scaled up", makeQuad(10, 10, 18, 18, 0, 0, 8 / 64.0f, 8 / 64.0f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        add(texture, c.quad);
        finish();
        ASSERT_EQ(list.getCommands().size(), 1u);
        EXPECT_EQ(list.getCommands()[0].texelExact, c.texelExact);
        EXPECT_EQ(list.getCommands()[0].squares, c.squares);
    }

    // A larger square is left to the triangles, and a run of squares is split where one is not.
    list.clear();
    Picture large(128, 128);
    large.set(0, 0, 128);
    // 32.5 units are 65 pixels, one more than the largest square accepted above.
    add(measured(large), makeQuad(10, 10, 42.5f, 42.5f, 0, 0, 65 / 128.0f, 65 / 128.0f));
    add(texture, square(10, 10, 8));
    add(texture, square(20, 10, 8));
    add(texture, makeQuad(30, 10, 34, 13, 0, 0, 8 / 64.0f, 6 / 64.0f));
    add(texture, square(40, 10, 8));
    finish();
    // The first quad stands alone because of its texture and its size, the two squares share a
    // command, the 8 x 6 quad breaks the run, and the last square begins a new one.
    ASSERT_EQ(list.getCommands().size(), 4u);
    const bool squares[] = {false, true, false, true};
    const std::size_t counts[] = {1, 2, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.getCommands()[i].squares, squares[i]) << i;
        EXPECT_EQ(list.getCommands()[i].quadCount, counts[i]) << i;
    }
}

TEST_F(DrawListFill, WhatLiesUnderTheLastOpaqueWindowCoverIsDroppedFromTheRightCommand)
{
    // Two covers in one texture's run: everything before the second goes, its own command
    // keeping it and what follows.
    add(nullptr, makeQuad(0, 0, 100, 50, 0, 0, 0, 0));
    add(nullptr, makeQuad(10, 10, 20, 20, 0, 0, 0, 0, 128));
    add(nullptr, makeQuad(0, 0, 100, 50, 0, 0, 0, 0));
    add(nullptr, makeQuad(30, 10, 40, 20, 0, 0, 0, 0));
    add(nullptr, makeQuad(30, 10, 40, 20, 0, 0, 0, 0, 128));
    finish();
    // The last three quads remain and are numbered again from 0. The cover and the opaque quad
    // over it form one unblended command; the translucent quad needs a second one.
    ASSERT_EQ(list.getQuadCount(), 3u);
    ASSERT_EQ(list.getCommands().size(), 2u);
    EXPECT_EQ(list.getCommands()[0].firstQuad, 0u);
    EXPECT_EQ(list.getCommands()[0].quadCount, 2u);
    EXPECT_EQ(list.getCommands()[1].firstQuad, 2u);
    EXPECT_EQ(list.getQuads()[1].corners[0].x, 30);
    EXPECT_DOUBLE_EQ(list.getFill().shaded, 20000 + 400 + 400);
    // Of the three, only the translucent quad blends, 10 x 10 units or 400 pixels.
    EXPECT_DOUBLE_EQ(list.getFill().blended, 400);
}
