// What a texture's measure says of single texels, wherever they fall in a row: within a
// run of 16 pixels, on the edge between two, at the end of a word of 64 columns, or in
// the last, partly filled word of a row.

#include "engine/sprites/TextureOpacity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 70; // one whole word of 64 columns and 6 over
constexpr int kHeight = 3;

std::vector<std::uint8_t> filled(std::uint8_t value)
{
    return std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth * kHeight * 4), value);
}

void setTexel(std::vector<std::uint8_t>& rgba, int column, int row, std::uint32_t r, std::uint32_t g,
              std::uint32_t b, std::uint32_t a)
{
    std::uint8_t* texel = rgba.data() + (static_cast<std::size_t>(row) * kWidth + static_cast<std::size_t>(column)) * 4;
    texel[0] = static_cast<std::uint8_t>(r);
    texel[1] = static_cast<std::uint8_t>(g);
    texel[2] = static_cast<std::uint8_t>(b);
    texel[3] = static_cast<std::uint8_t>(a);
}

TextureOpacity measure(const std::vector<std::uint8_t>& rgba)
{
    TextureOpacity opacity;
    opacity.reset(kWidth, kHeight);
    opacity.measureRows(rgba.data(), 0, kHeight);
    return opacity;
}

const int kColumns[] = {0, 1, 15, 16, 31, 32, 47, 48, 62, 63, 64, 65, 69};

TEST(TextureOpacity, OneTexelShortOfOpaqueIsFoundWhereverItIs)
{
    for (const int column : kColumns) {
        SCOPED_TRACE(column);
        std::vector<std::uint8_t> rgba = filled(255);
        setTexel(rgba, column, 1, 255, 255, 255, 254);
        const TextureOpacity opacity = measure(rgba);
        EXPECT_FALSE(opacity.isOpaque(0, 0, kWidth, kHeight));
        EXPECT_FALSE(opacity.isOpaque(column, 1, column + 1, 2));
        EXPECT_TRUE(opacity.isOpaque(0, 0, kWidth, 1));
        EXPECT_TRUE(opacity.isOpaque(0, 2, kWidth, 3));
        // Clipped to the texture, a rectangle beside the texel is one row of 255s.
        EXPECT_EQ(opacity.isOpaque(0, 1, column, 2), column > 0);
        EXPECT_EQ(opacity.isOpaque(column + 1, 1, kWidth, 2), column + 1 < kWidth);
    }
}

TEST(TextureOpacity, AnyNonZeroByteMakesATexelVisible)
{
    struct Case {
        std::uint32_t r, g, b, a;
    };
    // Only the alpha byte, only a colour byte (no alpha), and black but opaque.
    const Case texels[] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 128, 0}, {0, 0, 0, 255}};
    for (const Case& texel : texels)
        for (const int column : kColumns) {
            SCOPED_TRACE(testing::Message() << "column " << column << " rgba " << texel.r << "," << texel.g
                                            << "," << texel.b << "," << texel.a);
            std::vector<std::uint8_t> rgba = filled(0);
            setTexel(rgba, column, 2, texel.r, texel.g, texel.b, texel.a);
            const TextureOpacity opacity = measure(rgba);
            TextureOpacity::Bounds bounds{};
            ASSERT_TRUE(opacity.findVisibleBounds(0, 0, kWidth, kHeight, bounds));
            EXPECT_EQ(bounds.left, column);
            EXPECT_EQ(bounds.right, column + 1);
            EXPECT_EQ(bounds.top, 2);
            EXPECT_EQ(bounds.bottom, 3);
            EXPECT_EQ(opacity.isOpaque(column, 2, column + 1, 3), texel.a == 255);
        }
}

TEST(TextureOpacity, AClearTextureHasNothingVisible)
{
    const TextureOpacity opacity = measure(filled(0));
    TextureOpacity::Bounds bounds{1, 1, 1, 1};
    ASSERT_TRUE(opacity.findVisibleBounds(0, 0, kWidth, kHeight, bounds));
    EXPECT_EQ(bounds.left, bounds.right);
    EXPECT_FALSE(opacity.isOpaque(0, 0, 1, 1));
}

TEST(TextureOpacity, RememberedAnswersStayTrueAcrossManyRectanglesAndNewPixels)
{
    // One clear texel in column 40 of row 1. Every single-texel rectangle of the texture,
    // asked twice over in turn, far more than the answers kept at hand: each answer is its own.
    std::vector<std::uint8_t> rgba = filled(255);
    setTexel(rgba, 40, 1, 0, 0, 0, 0);
    TextureOpacity opacity = measure(rgba);
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < kHeight; ++row)
            for (int column = 0; column < kWidth; ++column) {
                const bool clear = column == 40 && row == 1;
                TextureOpacity::Bounds bounds{};
                ASSERT_TRUE(opacity.findVisibleBounds(column, row, column + 1, row + 1, bounds));
                ASSERT_EQ(bounds.left == bounds.right, clear) << column << ", " << row;
                ASSERT_EQ(opacity.isOpaque(column, row, column + 1, row + 1), !clear) << column << ", " << row;
            }

    // The row measured again with the texel opaque: what was known of it is forgotten.
    setTexel(rgba, 40, 1, 255, 255, 255, 255);
    opacity.measureRows(rgba.data() + static_cast<std::size_t>(kWidth) * 4, 1, 1);
    TextureOpacity::Bounds bounds{};
    ASSERT_TRUE(opacity.findVisibleBounds(40, 1, 41, 2, bounds));
    EXPECT_EQ(bounds.right, 41);
    EXPECT_TRUE(opacity.isOpaque(40, 1, 41, 2));
}

} // namespace
