#pragma once
// A TrueType (or OpenType) font face at one pixel size, drawn through FreeType.
// It needs no display, so headless runs measure texts exactly as drawing ones do.
// The file's bytes stay in memory while the face lives.

#include "engine/labels/GlyphRasterizer.h"

#include <memory>
#include <string>

namespace engine {

class TrueTypeFont : public GlyphRasterizer {
public:
    // Null, with one error line naming the file, when it is missing or no font.
    static std::unique_ptr<TrueTypeFont> open(const std::string& fontFile, int pixelSize);
    ~TrueTypeFont() override;

    // Baseline to baseline, pixels.
    float getLineHeight() const;

    bool rasterize(char32_t codePoint, RasterGlyph& glyph) override;
    float kerning(char32_t left, char32_t right) const override;

private:
    struct Face;
    explicit TrueTypeFont(std::unique_ptr<Face> face);
    std::unique_ptr<Face> m_face;
};

} // namespace engine
