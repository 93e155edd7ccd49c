// Drawing helpers over Cairo: images, colours, shapes and text in one typeface.
// All sizes are pixels of the image (twice the game's design units).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

namespace gen {

// An ARGB image that starts fully transparent.
class Image {
public:
    Image(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    cairo_surface_t* surface() const { return m_surface.get(); }

private:
    int m_width;
    int m_height;
    std::shared_ptr<cairo_surface_t> m_surface;
};

// A drawing context on an image; destroyed with the object.
class Pen {
public:
    explicit Pen(const Image& image);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    cairo_t* operator*() const { return m_cr; }
    operator cairo_t*() const { return m_cr; }

private:
    cairo_t* m_cr;
};

struct Rgb {
    double r, g, b;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double factor);  // < 1 darker, > 1 lighter

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// Fills the current path, then outlines it; the path is consumed.
void fillStroke(cairo_t* cr, Rgb fill, Rgb line, double lineWidth);

// The typeface of every caption, loaded once from the given TrueType file.
void loadTypeface(const std::string& boldPath);
void useTypeface(cairo_t* cr, double sizePx);

struct TextBox {
    double width, height, bearingX, bearingY, advance;
};
TextBox measureText(cairo_t* cr, const std::string& text);

// Draws text centred on (cx, cy) with an outline of the given width (0: none).
void drawText(cairo_t* cr, const std::string& text, double sizePx, double cx, double cy, Rgb fill,
              Rgb outline, double outlineWidth);
// As drawText, but shrinks the size until the text fits maxWidth.
void drawTextFit(cairo_t* cr, const std::string& text, double sizePx, double maxWidth, double cx,
                 double cy, Rgb fill, Rgb outline, double outlineWidth);

// A glossy rounded button with a caption.
Image button(int w, int h, const std::string& caption, Rgb colour, double textSize = 0);
// Copies src onto dst at (x, y), optionally scaled.
void blit(const Image& dst, const Image& src, double x, double y, double scale = 1.0);

// Writes a PNG without any time stamp.
void writePng(const Image& image, const std::string& path);

// A small deterministic random source (xorshift), so every run draws the same.
class Random {
public:
    explicit Random(uint64_t seed);
    uint32_t next();
    int range(int lo, int hi);  // both ends included
    double real(double lo, double hi);

private:
    uint64_t m_state;
};

}  // namespace gen
