#pragma once
// How a TrueType label draws its text: the font file, the size and which glyphs
// its atlas holds. Labels hand out a copy and take a whole new one back, so a size
// change is: copy, change `fontSize`, set it again.

#include <string>

namespace engine {

enum class GlyphCollection {
    DYNAMIC, // any character the font has, drawn when a text first needs it
    NEHE,    // printable ASCII, U+0020..U+007E, drawn at once
    ASCII,   // U+0020..U+007E and U+00A0..U+00FF, drawn at once
    CUSTOM,  // the characters of `customGlyphs`, drawn at once
};

struct TTFConfig {
    std::string fontFilePath; // found through the file lookup
    float fontSize = 12;      // design units; drawn at size × content scale factor pixels
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    std::string customGlyphs; // UTF-8; only for CUSTOM

    TTFConfig() = default;
    TTFConfig(std::string file, float size, GlyphCollection collection = GlyphCollection::DYNAMIC,
              std::string custom = {})
        : fontFilePath(std::move(file)), fontSize(size), glyphs(collection), customGlyphs(std::move(custom))
    {
    }

    bool operator==(const TTFConfig& o) const
    {
        return fontFilePath == o.fontFilePath && fontSize == o.fontSize && glyphs == o.glyphs
               && customGlyphs == o.customGlyphs;
    }
    bool operator!=(const TTFConfig& o) const { return !(*this == o); }
};

} // namespace engine
