#pragma once
// Reads bitmap fonts in the AngelCode text format: a `.fnt` file of `info`,
// `common`, `page`, `chars`, `char`, `kernings` and `kerning` lines, and its page
// images, which are looked up relative to the .fnt's folder. Only `common`
// (lineHeight), `page` (id, file), `char` and `kerning` matter; other lines and
// unknown keys are ignored.

#include <string>

namespace engine {

class FontAtlas;

class BMFontLoader {
public:
    // The font's atlas, or null with one error line naming the file (and the line
    // number when a line is malformed or a page image is missing).
    static FontAtlas* load(const std::string& fntFile);
};

} // namespace engine
