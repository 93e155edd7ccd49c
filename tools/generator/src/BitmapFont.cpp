/*
 * Measures each requested glyph, packs the boxes into rows on a page 512 pixels wide, draws them
 * there and writes the page with a text table of positions. Measuring and placing come first,
 * because the page height is known only after the last glyph is placed. The drawing pass and the
 * table then read the same laid-out list, so picture and numbers agree.
 */
#include "BitmapFont.h"

#include "Files.h"

#include <cmath>
#include <sstream>

namespace gen {

namespace {
constexpr int kPad = 2;
constexpr int kPageWidth = 512;

struct Glyph {
    GlyphDrawing drawing;
    int width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;
    double originX = 0, originY = 0;
};
}  // namespace

Image writeBitmapFont(const std::string& folder, const std::string& name, const std::vector<GlyphDrawing>& glyphs,
                      const FontStyle& style) {
    // Text is measured through a cairo context, so a tiny throwaway image carries one until the
    // real page can be sized.
    Image probe(8, 8);
    Pen measure(probe);
    useTypeface(measure, style.sizePx);
    cairo_font_extents_t font;
    cairo_font_extents(measure, &font);
    int base = static_cast<int>(std::ceil(font.ascent)) + static_cast<int>(std::ceil(style.outlineWidth));
    int lineHeight = static_cast<int>(std::ceil(font.ascent + font.descent + style.outlineWidth * 2));

    std::vector<Glyph> laid;
    int x = 0, y = 0, shelf = 0;
    for (const GlyphDrawing& drawing : glyphs) {
        Glyph g;
        g.drawing = drawing;
        TextBox box = measureText(measure, drawing.text);
        g.xadvance = static_cast<int>(std::lround(box.advance));
        if (drawing.text != " ") {
            double grow = style.outlineWidth;
            // The box is rounded outwards after the outline is added. With bearingX 1.3, width
            // 10.2 and outline 2, left is -3 and right is 16, so the cell is 19 wide and the text
            // origin lies 3 pixels inside it.
            int left = static_cast<int>(std::floor(box.bearingX - grow)) - kPad;
            int top = static_cast<int>(std::floor(box.bearingY - grow)) - kPad;
            int right = static_cast<int>(std::ceil(box.bearingX + box.width + grow)) + kPad;
            int bottom = static_cast<int>(std::ceil(box.bearingY + box.height + grow)) + kPad;
            g.width = right - left;
            g.height = bottom - top;
            g.xoffset = left;
            g.yoffset = base + top;
            g.originX = -left;
            g.originY = -top;
            // A glyph that would cross the right edge opens a new row below the tallest glyph of
            // the current one.
            if (x + g.width + 2 > kPageWidth) {
                x = 0;
                y += shelf + 2;
                shelf = 0;
            }
            g.x = x;
            g.y = y;
            x += g.width + 2;
            shelf = std::max(shelf, g.height);
        }
        laid.push_back(g);
    }
    // The height doubles from 16 until the rows fit: 70 pixels of content get a page of 128.
    int pageHeight = 16;
    while (pageHeight < y + shelf) pageHeight *= 2;

    Image page(kPageWidth, pageHeight);
    {
        Pen cr(page);
        useTypeface(cr, style.sizePx);
        for (const Glyph& g : laid) {
            // A space keeps width 0 and leaves no ink, but its advance still goes into the table.
            if (g.width == 0) continue;
            cairo_move_to(cr, g.x + g.originX, g.y + g.originY);
            cairo_text_path(cr, g.drawing.text.c_str());
            if (style.outlineWidth > 0) {
                setColor(cr, style.outline);
                // Half of the stroke falls inside the letter and is covered by the fill, so
                // doubling the width leaves the full outline visible.
                cairo_set_line_width(cr, style.outlineWidth * 2);
                cairo_stroke_preserve(cr);
            }
            setColor(cr, style.fill);
            cairo_fill(cr);
        }
    }
    writePng(page, folder + "/" + name + ".png");

    std::ostringstream out;
    out << "info face=\"DejaVu Sans Bold\" size=" << static_cast<int>(style.sizePx)
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << kPageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n"
        << "page id=0 file=\"" << name << ".png\"\n"
        << "chars count=" << laid.size() << "\n";
    for (const Glyph& g : laid) {
        out << "char id=" << g.drawing.id << " x=" << g.x << " y=" << g.y << " width=" << g.width
            << " height=" << g.height << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    writeText(folder + "/" + name + ".fnt", out.str());
    return page;
}

}  // namespace gen
