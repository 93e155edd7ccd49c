/*
 * Turns a UTF-8 string and a font atlas into placed, textured quads. Each setter that changes the
 * font, text or alignment ends in layout(), which rebuilds all glyph rectangles, texture
 * coordinates and the content size from scratch. draw() then only transforms and tints these
 * stored glyphs, one page at a time. The label retains its atlas and looks its pages up by index
 * at drawing time, so it picks up a page texture that was replaced after layout.
 */
#include "engine/labels/Label.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/labels/FontAtlas.h"
#include "engine/labels/FontAtlasCache.h"
#include "engine/base/Utf8.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr const char* kModule = "labels";

// The && runs the node's own init() first and skips the font step if that fails; either failure
// makes the result null.
template <typename Init>
Label* makeLabel(Label* label, Init init)
{
    return autoreleasedOrNull(label, label->init() && init(label));
}

// Gives a list such as "'é' (U+00E9), '€' (U+20AC)", so characters that look alike or cannot be
// displayed can still be told apart.
std::string describeMissing(const std::u32string& missing)
{
    std::string out;
    for (char32_t c : missing) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        if (!out.empty())
            out += ", ";
        out += "'" + codePointToUtf8(c) + "' (" + code + ")";
    }
    return out;
}

} // namespace

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment)
{
    return makeLabel(new Label(), [&](Label* label) {
        // Alignment and text are stored before the font is set, because setting the font triggers
        // the layout; this way one pass is enough.
        label->m_alignment = alignment;
        label->m_text = text;
        return label->setBMFontFilePath(fntFile);
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment alignment)
{
    return makeLabel(new Label(), [&](Label* label) {
        label->m_alignment = alignment;
        label->m_text = text;
        return label->setTTFConfig(config);
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize)
{
    return createWithTTF(TTFConfig(fontFile, fontSize), text);
}

Label::~Label()
{
    safeRelease(m_atlas);
}

bool Label::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

bool Label::setBMFontFilePath(const std::string& fntFile)
{
    // The atlas is fetched before any member changes, so a font that cannot be read leaves the
    // label as it was.
    FontAtlas* atlas = FontAtlasCache::getInstance().getBMFontAtlas(fntFile);
    if (!atlas)
        return false;
    m_bmFontFile = fntFile;
    m_ttfConfig = TTFConfig();
    m_trueType = false;
    useAtlas(atlas);
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config)
{
    FontAtlas* atlas = FontAtlasCache::getInstance().getTTFAtlas(config);
    if (!atlas)
        return false;
    m_ttfConfig = config;
    m_bmFontFile.clear();
    m_trueType = true;
    useAtlas(atlas);
    return true;
}

void Label::setString(const std::string& text)
{
    // The same text needs no new layout, provided there was an atlas to lay it out with.
    if (text == m_text && m_atlas)
        return;
    m_text = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    layout();
}

void Label::useAtlas(FontAtlas* atlas)
{
    assignRetained(m_atlas, atlas);
    layout();
}

// Works in two passes. The first walks the characters with a pen and records each line's extent in
// font pixels; the second, once the widest line is known, shifts the lines for alignment, flips y
// to point up and converts to design units. Without an atlas the glyphs are cleared and the
// content size is left alone.
void Label::layout()
{
    m_glyphs.clear();
    if (!m_atlas)
        return;
    const std::u32string text = utf8ToCodePoints(m_text);
    // Comes before any findGlyph() call, since it may draw new glyphs into the atlas.
    const std::u32string missing = m_atlas->prepareGlyphs(text);
    if (!missing.empty())
        logError(kModule, "font '%s' has no glyph for %s in \"%s\"", m_atlas->getFontName().c_str(),
                 describeMissing(missing).c_str(), m_text.c_str());

    struct Line {
        // Index into m_glyphs; a line ends where the next one starts, so an empty line has equal
        // start and end.
        std::size_t firstGlyph;
        float left = 0, right = 0; // pixels from the pen's start
    };
    // Starts with one line, so an empty text is still one line height tall, with width 0.
    std::vector<Line> lines{{0}};
    // Runs parallel to m_glyphs: entry i holds the atlas data of placed glyph i, so both must grow
    // together.
    std::vector<FontGlyph> sources;
    float pen = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.push_back({m_glyphs.size()});
            pen = 0;
            // Prevents kerning between the last character of one line and the first of the next.
            previous = 0;
            continue;
        }
        const FontGlyph* glyph = m_atlas->findGlyph(c);
        // A character without a glyph takes no space and leaves `previous` alone, so its two
        // neighbours are kerned against each other.
        if (!glyph)
            continue;
        if (previous)
            pen += m_atlas->getKerning(previous, c);
        previous = c;
        Line& line = lines.back();
        const float x = pen + glyph->xOffset;
        // Characters without a picture, such as spaces, get no quad but still advance the pen
        // below and so widen the line.
        if (glyph->rectInPixels.size.width > 0 && glyph->rectInPixels.size.height > 0) {
            line.left = std::min(line.left, x);
            line.right = std::max(line.right, x + glyph->rectInPixels.size.width);
            // Kept in pixels until the widths of all lines are known.
            m_glyphs.push_back({glyph->page, Rect(x, 0, glyph->rectInPixels.size.width, 0), 0, 0, 0, 0});
            sources.push_back(*glyph);
        }
        pen += glyph->xAdvance;
        line.right = std::max(line.right, pen);
    }

    float width = 0;
    for (const Line& line : lines)
        width = std::max(width, line.right - line.left);
    const float lineHeight = m_atlas->getLineHeight();
    const float height = lineHeight * static_cast<float>(lines.size());
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float share = m_alignment == TextHAlignment::LEFT ? 0 : m_alignment == TextHAlignment::CENTER ? 0.5f : 1;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const std::size_t end = l + 1 < lines.size() ? lines[l + 1].firstGlyph : m_glyphs.size();
        const float shift = -line.left + (width - (line.right - line.left)) * share;
        const float top = height - lineHeight * static_cast<float>(l);
        for (std::size_t i = line.firstGlyph; i < end; ++i) {
            PlacedGlyph& placed = m_glyphs[i];
            const FontGlyph& source = sources[i];
            const Rect& pixels = source.rectInPixels;
            const float x = placed.rect.origin.x + shift;
            // Offsets count down from the line's top while node coordinates go up. With two lines
            // of 20, the first top is 40; a glyph with offset 3 and height 12 gets its lower edge
            // at 25.
            const float y = top - source.yOffset - pixels.size.height;
            placed.rect = Rect(x / scale, y / scale, pixels.size.width / scale, pixels.size.height / scale);
            const Texture2D* page = m_atlas->getPage(source.page);
            // The fallback of 1 avoids dividing by the size of a page that does not exist.
            const float pageWidth = page ? static_cast<float>(page->getPixelsWide()) : 1;
            const float pageHeight = page ? static_cast<float>(page->getPixelsHigh()) : 1;
            placed.u0 = pixels.getMinX() / pageWidth;
            placed.u1 = pixels.getMaxX() / pageWidth;
            placed.v0 = pixels.getMinY() / pageHeight;
            placed.v1 = pixels.getMaxY() / pageHeight;
        }
    }
    setContentSize(Size(width / scale, height / scale));
}

void Label::draw(RenderQueue& queue, const AffineTransform& world) const
{
    if (!m_atlas || m_glyphs.empty())
        return;
    const std::uint8_t alpha = getDisplayedOpacity();
    const Color3B& colour = getDisplayedColor();
    const Color4B premultiplied(premultiplyAlpha(colour.r, alpha), premultiplyAlpha(colour.g, alpha),
                                premultiplyAlpha(colour.b, alpha), alpha);
    // Each page is a different texture and therefore needs its own allocation. The glyphs are
    // counted first because exactly `count` quads are requested and then filled.
    for (std::size_t page = 0; page < m_atlas->getPageCount(); ++page) {
        const std::size_t count = static_cast<std::size_t>(std::count_if(
            m_glyphs.begin(), m_glyphs.end(), [&](const PlacedGlyph& g) { return g.page == static_cast<int>(page); }));
        if (count == 0)
            continue;
        Quad* quad = queue.allocateQuads(m_atlas->getPage(static_cast<int>(page)), nullptr,
                                         BlendFunc::ALPHA_PREMULTIPLIED, count);
        for (const PlacedGlyph& glyph : m_glyphs) {
            if (glyph.page != static_cast<int>(page))
                continue;
            const Rect& r = glyph.rect;
            const Vec2 corners[4] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                                     {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
            const float us[4] = {glyph.u0, glyph.u1, glyph.u0, glyph.u1};
            // The first two corners are the lower ones and take v1, because v grows downwards in
            // the page image.
            const float vs[4] = {glyph.v1, glyph.v1, glyph.v0, glyph.v0};
            for (int i = 0; i < 4; ++i) {
                const Vec2 p = world.apply(corners[i]);
                quad->corners[i] = Vertex{p.x, p.y, premultiplied, us[i], vs[i]};
            }
            ++quad;
        }
    }
}

std::string Label::describeForDump() const
{
    std::string out = "\"text\": ";
    appendJsonString(out, m_text);
    return out;
}

} // namespace engine
