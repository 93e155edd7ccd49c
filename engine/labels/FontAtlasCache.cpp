/*
 * Builds a text key from what decides an atlas's contents, returns the stored atlas on a match,
 * and otherwise loads the font and stores the new atlas under that key. The map holds one
 * reference per atlas, given back in removeAllAtlases(). A font that fails to load is not stored,
 * so the next request tries it again.
 */
#include "engine/labels/FontAtlasCache.h"

#include "engine/labels/BMFontLoader.h"
#include "engine/labels/FontAtlas.h"
#include "engine/labels/TrueTypeFont.h"
#include "engine/base/Utf8.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

#include <cmath>

namespace engine {

namespace {

std::u32string collectionCharacters(const TTFConfig& config)
{
    std::u32string characters;
    switch (config.glyphs) {
    case GlyphCollection::DYNAMIC:
        break;
    // Adds U+00A0..U+00FF, then falls through for U+0020..U+007E; the control codes between the
    // two ranges are left out.
    case GlyphCollection::ASCII:
        for (char32_t c = 0xA0; c <= 0xFF; ++c)
            characters.push_back(c);
        [[fallthrough]];
    case GlyphCollection::NEHE:
        for (char32_t c = 0x20; c <= 0x7E; ++c)
            characters.push_back(c);
        break;
    case GlyphCollection::CUSTOM:
        characters = utf8ToCodePoints(config.customGlyphs);
        break;
    }
    return characters;
}

// Room for a few hundred glyphs of the size on one page, within what every GPU takes.
int pageSizeFor(int pixelSize)
{
    int size = 256;
    // Size 12 needs 144 and keeps 256; size 24 needs 288 and gets 512; from size 86 on the page is
    // 2048.
    while (size < pixelSize * 12 && size < 2048)
        size *= 2;
    return size;
}

} // namespace

FontAtlasCache& FontAtlasCache::getInstance()
{
    static FontAtlasCache cache;
    return cache;
}

FontAtlasCache::~FontAtlasCache()
{
    removeAllAtlases();
}

FontAtlas* FontAtlasCache::getBMFontAtlas(const std::string& fntFile)
{
    const std::string key = "fnt:" + FileUtils::getInstance().fullPathForFilename(fntFile);
    auto it = m_atlases.find(key);
    if (it != m_atlases.end())
        return it->second;
    FontAtlas* atlas = BMFontLoader::load(fntFile);
    if (!atlas)
        return nullptr;
    atlas->retain();
    m_atlases[key] = atlas;
    return atlas;
}

FontAtlas* FontAtlasCache::getTTFAtlas(const TTFConfig& config)
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(config.fontFilePath);
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Size 12 at scale 1.5 gives 18 pixels. The key uses this rounded value, so 12 at scale 2 and
    // 24 at scale 1 share an atlas.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(config.fontSize * scale)));
    const std::string key = "ttf:" + path + "|" + std::to_string(pixelSize) + "|"
                            + std::to_string(static_cast<int>(config.glyphs)) + "|"
                            + (config.glyphs == GlyphCollection::CUSTOM ? config.customGlyphs : std::string());
    auto it = m_atlases.find(key);
    if (it != m_atlases.end())
        return it->second;
    std::unique_ptr<TrueTypeFont> font = TrueTypeFont::open(config.fontFilePath, pixelSize);
    if (!font)
        return nullptr;
    // The line height has to be read before the next statement moves `font` away.
    FontAtlas* atlas = FontAtlas::create(config.fontFilePath, font->getLineHeight());
    atlas->setRasterizer(std::move(font), pageSizeFor(pixelSize));
    if (config.glyphs != GlyphCollection::DYNAMIC) {
        // Must run before freezeGlyphs(), after which no glyph is added.
        atlas->prepareGlyphs(collectionCharacters(config));
        atlas->freezeGlyphs();
    }
    atlas->retain();
    m_atlases[key] = atlas;
    return atlas;
}

void FontAtlasCache::removeAllAtlases()
{
    // Drops only the cache's reference; an atlas that a label has retained lives on.
    for (auto& [key, atlas] : m_atlases)
        atlas->release();
    m_atlases.clear();
}

} // namespace engine
