#pragma once
// What a font atlas asks for glyphs it does not hold yet: a font that can draw
// characters on demand (TrueType). All measures are pixels of the rasterised size.

#include <cstdint>
#include <vector>

namespace engine {

struct RasterGlyph {
    int width = 0;  // pixels
    int height = 0; // pixels
    float xOffset = 0;  // from the pen to the bitmap's left edge, pixels
    float yOffset = 0;  // from the line's top down to the bitmap's top edge, pixels
    float xAdvance = 0; // pen step, pixels
    std::vector<std::uint8_t> coverage; // width × height, top row first, 0..255
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;
    // False when the font has no glyph for the character.
    virtual bool rasterize(char32_t codePoint, RasterGlyph& glyph) = 0;
    // Extra pen step between two neighbours, pixels (usually negative or 0).
    virtual float kerning(char32_t left, char32_t right) const = 0;
};

} // namespace engine
