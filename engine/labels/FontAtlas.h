#pragma once
// The glyphs of one font at one size: where each character sits in the page
// textures and how it is placed on a line. Bitmap fonts fill it from their files;
// TrueType fonts draw characters into it when a text first needs them.
//
// All measures are pixels of the page images; labels divide them by the content
// scale factor to get design units. A page that gains glyphs is replaced by a new
// texture with the new pixels, so a drawing backend uploads it again.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/labels/GlyphRasterizer.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

struct FontGlyph {
    int page = 0;
    Rect rectInPixels;  // in the page, origin at the image's top left
    float xOffset = 0;  // pen to the glyph's left edge, pixels
    float yOffset = 0;  // line top down to the glyph's top edge, pixels
    float xAdvance = 0; // pixels
};

class FontAtlas : public Ref {
public:
    // `fontName` names the font in messages (the file as the game gave it).
    static FontAtlas* create(const std::string& fontName, float lineHeightInPixels);
    ~FontAtlas() override;

    const std::string& getFontName() const { return m_fontName; }
    float getLineHeight() const { return m_lineHeight; } // pixels

    // Pages of a bitmap font, in page-id order; retained.
    void addPage(Texture2D* texture);
    Texture2D* getPage(int page) const;
    std::size_t getPageCount() const { return m_pages.size(); }

    void addGlyph(char32_t codePoint, const FontGlyph& glyph);
    const FontGlyph* findGlyph(char32_t codePoint) const;
    std::size_t getGlyphCount() const { return m_glyphs.size(); }

    void setKerning(char32_t left, char32_t right, float amountInPixels);
    float getKerning(char32_t left, char32_t right) const;

    // Lets the atlas draw missing glyphs itself, into pages of this size (pixels).
    void setRasterizer(std::unique_ptr<GlyphRasterizer> rasterizer, int pageSizeInPixels);
    // Draws the glyphs of `text` that the atlas lacks and the font has (only with a
    // rasterizer). Returns the characters that stay without a glyph, each once.
    std::u32string prepareGlyphs(const std::u32string& text);
    // From now on no glyph is added: a fixed glyph set is complete.
    void freezeGlyphs() { m_frozen = true; }

private:
    FontAtlas(std::string fontName, float lineHeight);
    bool placeGlyph(char32_t codePoint, const RasterGlyph& raster);
    void startPage();
    void publishPage(int page);

    std::string m_fontName;
    float m_lineHeight;
    std::vector<Texture2D*> m_pages;
    std::unordered_map<char32_t, FontGlyph> m_glyphs;
    std::map<std::pair<char32_t, char32_t>, float> m_kerning;

    // Drawing glyphs on demand: pixels of the pages (RGBA, premultiplied) and a shelf packer.
    std::unique_ptr<GlyphRasterizer> m_rasterizer;
    int m_pageSize = 0;
    bool m_frozen = false;
    std::vector<std::vector<std::uint8_t>> m_pagePixels;
    int m_shelfX = 0;
    int m_shelfY = 0;
    int m_shelfHeight = 0;
};

} // namespace engine
