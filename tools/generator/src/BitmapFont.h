// Bitmap fonts in the AngelCode text format: every glyph is drawn from the caption
// typeface, packed into one page image, and described in a .fnt file beside it.
#pragma once

#include "Draw.h"

#include <string>
#include <utility>
#include <vector>

namespace gen {

struct GlyphDrawing {
    int id;            // character code
    std::string text;  // what the glyph shows (may be more than one letter)
};

struct FontStyle {
    double sizePx;
    Rgb fill;
    Rgb outline;
    double outlineWidth;  // 0: none
};

// Writes <folder>/<name>.fnt and <folder>/<name>.png; returns the page image for review.
Image writeBitmapFont(const std::string& folder, const std::string& name, const std::vector<GlyphDrawing>& glyphs,
                      const FontStyle& style);

}  // namespace gen
