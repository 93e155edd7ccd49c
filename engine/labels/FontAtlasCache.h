#pragma once
// Keeps one atlas per bitmap font file and one per TrueType font, pixel size and
// glyph set, so labels of the same font share their glyphs and textures.

#include "engine/labels/TTFConfig.h"

#include <map>
#include <string>

namespace engine {

class FontAtlas;

class FontAtlasCache {
public:
    static FontAtlasCache& getInstance();
    ~FontAtlasCache();

    // Null with one error line when the font cannot be read (see BMFontLoader).
    FontAtlas* getBMFontAtlas(const std::string& fntFile);
    // At fontSize × content scale factor pixels; a fixed glyph set is drawn at once.
    // Null with one error line when the font cannot be read.
    FontAtlas* getTTFAtlas(const TTFConfig& config);

    void removeAllAtlases();
    std::size_t getAtlasCount() const { return m_atlases.size(); }

private:
    FontAtlasCache() = default;
    std::map<std::string, FontAtlas*> m_atlases; // retained
};

} // namespace engine
