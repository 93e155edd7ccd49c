/*
 * Holds a font's glyph metrics, kerning and page textures. It is filled either directly, through
 * addPage, addGlyph and setKerning, or on demand once a rasterizer is set. In the second case
 * prepareGlyphs rasterizes characters not yet known, packs them into pixel buffers in
 * left-to-right shelves, and then uploads each changed page as a new texture. The atlas holds one
 * reference to every page until it is replaced or the atlas is destroyed.
 */
#include "engine/labels/FontAtlas.h"

#include "engine/sprites/Texture2D.h"

#include <algorithm>

namespace engine {

namespace {
// Free pixels around every drawn glyph, so filtering never bleeds a neighbour in.
constexpr int kPadding = 1;
} // namespace

FontAtlas* FontAtlas::create(const std::string& fontName, float lineHeightInPixels)
{
    auto* atlas = new FontAtlas(fontName, lineHeightInPixels);
    atlas->autorelease();
    return atlas;
}

FontAtlas::FontAtlas(std::string fontName, float lineHeight) : m_fontName(std::move(fontName)), m_lineHeight(lineHeight)
{
}

FontAtlas::~FontAtlas()
{
    for (Texture2D* page : m_pages)
        page->release();
}

void FontAtlas::addPage(Texture2D* texture)
{
    texture->retain();
    m_pages.push_back(texture);
}

// An index outside the page list gives null rather than an error.
Texture2D* FontAtlas::getPage(int page) const
{
    return page >= 0 && static_cast<std::size_t>(page) < m_pages.size() ? m_pages[static_cast<std::size_t>(page)]
                                                                          : nullptr;
}

void FontAtlas::addGlyph(char32_t codePoint, const FontGlyph& glyph)
{
    m_glyphs[codePoint] = glyph;
}

const FontGlyph* FontAtlas::findGlyph(char32_t codePoint) const
{
    auto it = m_glyphs.find(codePoint);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

void FontAtlas::setKerning(char32_t left, char32_t right, float amountInPixels)
{
    m_kerning[{left, right}] = amountInPixels;
}

float FontAtlas::getKerning(char32_t left, char32_t right) const
{
    // Once a rasterizer is set it alone answers, and pairs stored by setKerning are no longer
    // consulted. Without one, an unknown pair gives 0, and order matters: (A, V) and (V, A) are
    // separate entries.
    if (m_rasterizer)
        return m_rasterizer->kerning(left, right);
    auto it = m_kerning.find({left, right});
    return it == m_kerning.end() ? 0 : it->second;
}

void FontAtlas::setRasterizer(std::unique_ptr<GlyphRasterizer> rasterizer, int pageSizeInPixels)
{
    m_rasterizer = std::move(rasterizer);
    m_pageSize = pageSizeInPixels;
}

// Returns the characters that could not be provided, each listed once; newlines are skipped. With
// no rasterizer, or when frozen, every character not already stored is returned.
std::u32string FontAtlas::prepareGlyphs(const std::u32string& text)
{
    std::u32string missing;
    std::vector<bool> changed(m_pages.size(), false);
    for (char32_t c : text) {
        if (c == U'\n' || m_glyphs.count(c) || missing.find(c) != std::u32string::npos)
            continue;
        RasterGlyph raster;
        if (!m_rasterizer || m_frozen || !m_rasterizer->rasterize(c, raster) || !placeGlyph(c, raster)) {
            missing.push_back(c);
            continue;
        }
        const std::size_t page = static_cast<std::size_t>(m_glyphs[c].page);
        // Placing a glyph may have started a page, so the flags grow to match the buffers before
        // one is set.
        changed.resize(m_pagePixels.size(), false);
        if (raster.width > 0)
            changed[page] = true;
    }
    // Uploading waits until the whole text is placed, so a page that gained several glyphs is
    // published once. Ascending order matters, since publishPage appends new pages at the end.
    for (std::size_t page = 0; page < changed.size(); ++page)
        if (changed[page])
            publishPage(static_cast<int>(page));
    return missing;
}

bool FontAtlas::placeGlyph(char32_t codePoint, const RasterGlyph& raster)
{
    FontGlyph glyph;
    glyph.xOffset = raster.xOffset;
    glyph.yOffset = raster.yOffset;
    glyph.xAdvance = raster.xAdvance;
    // A glyph with nothing to draw, such as a space, keeps its advance but takes no room on a
    // page.
    if (raster.width <= 0 || raster.height <= 0) {
        m_glyphs[codePoint] = glyph;
        return true;
    }
    // Refusing glyphs too big for an empty page guarantees that the startPage call below always
    // makes enough room.
    if (raster.width + kPadding > m_pageSize || raster.height + kPadding > m_pageSize)
        return false;
    if (m_pagePixels.empty())
        startPage();
    // Opens a new shelf below the current one when the row is full. On a 256-pixel page with
    // m_shelfX at 250, a 10-pixel glyph needs 250 + 10 + 1 = 261, so it moves down.
    if (m_shelfX + raster.width + kPadding > m_pageSize) {
        m_shelfX = 0;
        m_shelfY += m_shelfHeight;
        m_shelfHeight = 0;
    }
    if (m_shelfY + raster.height + kPadding > m_pageSize)
        startPage();

    std::vector<std::uint8_t>& pixels = m_pagePixels.back();
    for (int row = 0; row < raster.height; ++row)
        for (int column = 0; column < raster.width; ++column) {
            const std::uint8_t alpha = raster.coverage[static_cast<std::size_t>(row * raster.width + column)];
            // Four bytes per pixel, row by row: on a 256-pixel page, row 2, column 3 starts at (2
            // * 256 + 3) * 4 = 2060.
            const std::size_t at = (static_cast<std::size_t>(m_shelfY + row) * m_pageSize + m_shelfX + column) * 4;
            // White, premultiplied: every channel is the coverage.
            std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(at), 4, alpha);
        }
    glyph.page = static_cast<int>(m_pagePixels.size() - 1);
    glyph.rectInPixels = Rect(static_cast<float>(m_shelfX), static_cast<float>(m_shelfY),
                              static_cast<float>(raster.width), static_cast<float>(raster.height));
    m_glyphs[codePoint] = glyph;
    m_shelfX += raster.width + kPadding;
    // The tallest glyph so far sets the shelf's height, so the next shelf clears all of them.
    m_shelfHeight = std::max(m_shelfHeight, raster.height + kPadding);
    return true;
}

void FontAtlas::startPage()
{
    m_pagePixels.emplace_back(static_cast<std::size_t>(m_pageSize) * m_pageSize * 4, 0);
    m_shelfX = 0;
    m_shelfY = 0;
    m_shelfHeight = 0;
}

// Builds a fresh texture from the page's complete buffer, so earlier glyphs are carried over. A
// pointer got from getPage before this call no longer refers to the atlas's current page.
void FontAtlas::publishPage(int page)
{
    const std::size_t index = static_cast<std::size_t>(page);
    Texture2D* texture =
        Texture2D::create(m_fontName + "#page" + std::to_string(page), m_pageSize, m_pageSize);
    texture->setPixels(m_pagePixels[index]);
    texture->retain();
    if (index < m_pages.size()) {
        m_pages[index]->release();
        m_pages[index] = texture;
    } else {
        m_pages.push_back(texture);
    }
}

} // namespace engine
