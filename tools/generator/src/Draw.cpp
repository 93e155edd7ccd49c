/*
 * Builds pictures in memory with Cairo and saves them as PNG. Copies of an Image share one
 * surface, so drawing through a Pen shows in all copies, and even a const Image can be drawn on.
 * Path helpers such as roundedRect and ellipse only lay down a path, which the caller then fills
 * or strokes. loadTypeface has to run before text is drawn, because useTypeface reads the face it
 * leaves in g_face. button puts the pieces together: shapes, gradient, then a fitted caption.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

Image::Image(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy) {
    // Cairo returns an error surface rather than null on failure, so the status has to be asked
    // for.
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot create image");
    }
}

Pen::Pen(const Image& image) : m_cr(cairo_create(image.surface())) {
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_GRAY);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

Pen::~Pen() { cairo_destroy(m_cr); }

Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb c, double factor) {
    // Up to 1 the channels are scaled towards black. Above 1 the excess is the share of white
    // mixed in: 1.35 turns a channel of 0.5 into 0.675, and 2 or more gives white.
    if (factor <= 1.0) return {c.r * factor, c.g * factor, c.b * factor};
    double t = std::min(1.0, factor - 1.0);
    return mix(c, {1, 1, 1}, t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so that opposite corner arcs cannot overlap.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh, or the first arc would be joined by a line to the previous current point. The
    // arcs run clockwise from the top right, and Cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Both radii must be non-zero, since Cairo rejects a scale of 0.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // The path survives the restore but the scaling does not, so a later stroke has the same width
    // all round.
    cairo_restore(cr);
}

void fillStroke(cairo_t* cr, Rgb fill, Rgb line, double lineWidth) {
    setColor(cr, fill);
    if (lineWidth > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, line);
        cairo_set_line_width(cr, lineWidth);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

namespace {
FT_Library g_library = nullptr;
// Kept for the rest of the run, as the Cairo face goes on using the FreeType face behind it.
cairo_font_face_t* g_face = nullptr;
}  // namespace

void loadTypeface(const std::string& boldPath) {
    if (FT_Init_FreeType(&g_library) != 0) throw std::runtime_error("FreeType init failed");
    FT_Face face = nullptr;
    if (FT_New_Face(g_library, boldPath.c_str(), 0, &face) != 0) {
        throw std::runtime_error("cannot open font " + boldPath);
    }
    g_face = cairo_ft_font_face_create_for_ft_face(face, 0);
}

void useTypeface(cairo_t* cr, double sizePx) {
    cairo_set_font_face(cr, g_face);
    cairo_set_font_size(cr, sizePx);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, text widths grow in proportion to the size, which the scaling in
    // drawTextFit counts on.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

TextBox measureText(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return {e.width, e.height, e.x_bearing, e.y_bearing, e.x_advance};
}

void drawText(cairo_t* cr, const std::string& text, double sizePx, double cx, double cy, Rgb fill,
              Rgb outline, double outlineWidth) {
    cairo_save(cr);
    useTypeface(cr, sizePx);
    TextBox box = measureText(cr, text);
    // Centres the visible ink, not the advance: with cx 200, width 100 and bearing 4 the origin is
    // 146, and the ink runs from 150 to 250.
    double x = cx - box.width / 2 - box.bearingX;
    double y = cy - box.height / 2 - box.bearingY;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // A stroke lies half inside the glyph, where the fill then covers it, so double width
        // leaves outlineWidth showing outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawTextFit(cairo_t* cr, const std::string& text, double sizePx, double maxWidth, double cx,
                 double cy, Rgb fill, Rgb outline, double outlineWidth) {
    cairo_save(cr);
    useTypeface(cr, sizePx);
    double width = measureText(cr, text).width + outlineWidth * 2;
    cairo_restore(cr);
    if (width > maxWidth) sizePx *= maxWidth / width;
    drawText(cr, text, sizePx, cx, cy, fill, outline, outlineWidth);
}

Image button(int w, int h, const std::string& caption, Rgb colour, double textSize) {
    Image image(w, h);
    Pen cr(image);
    double r = h * 0.3;
    // drop shadow
    roundedRect(cr, 3, 6, w - 6, h - 8, r);
    setColor(cr, shade(colour, 0.45));
    cairo_fill(cr);
    roundedRect(cr, 3, 2, w - 6, h - 9, r);
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, 2, 0, h - 7);
    Rgb top = shade(colour, 1.35), bottom = shade(colour, 0.85);
    cairo_pattern_add_color_stop_rgb(grad, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(grad, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, grad);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so ours can go before the next source
    // is set.
    cairo_pattern_destroy(grad);
    setColor(cr, shade(colour, 0.5));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // gloss
    roundedRect(cr, 10, 6, w - 20, (h - 9) * 0.35, r * 0.6);
    setColor(cr, {1, 1, 1}, 0.25);
    cairo_fill(cr);
    double size = textSize > 0 ? textSize : h * 0.42;
    drawTextFit(cr, caption, size, w - 24, w / 2.0, (h - 7) / 2.0 + 2, {1, 1, 1}, shade(colour, 0.4),
                3);
    return image;
}

void blit(const Image& dst, const Image& src, double x, double y, double scale) {
    Pen cr(dst);
    // Translating before scaling keeps x and y in pixels of dst, whatever the scale.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, src.surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
}

void writePng(const Image& image, const std::string& path) {
    cairo_surface_flush(image.surface());
    if (cairo_surface_write_to_png(image.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Xorshift never leaves a state of 0; the added constant keeps seed 0 away from it.
Random::Random(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {
    for (int i = 0; i < 4; ++i) next();
}

uint32_t Random::next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<uint32_t>(m_state >> 16);
}

// hi must not be below lo. For (1, 6) the remainder is 0 to 5, giving 1 to 6.
int Random::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint32_t>(hi - lo + 1)); }

// Dividing by 2 to the 32nd gives a fraction from 0 up to but not including 1: half of that range
// maps (-4, 10) to 3.
double Random::real(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

}  // namespace gen
