/*
 * Draws the game's pictures in code with cairo and hands them out by PNG file name. artFor looks a
 * name up in a table of makers and runs the one it finds, so a picture is drawn when it is asked
 * for and drawn again at the next request. A typical maker creates an Image, opens a Pen on it as
 * the cairo context and builds the picture from back to front, since later drawing covers earlier.
 * Where shapes and blitted figures share a picture, the Pen sits in a block that ends before the
 * blits. The table is the state that calls share: it is built once and then only read.
 */
#include "Art.h"

#include "Character.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace gen {

namespace {

const Rgb kWhite{1, 1, 1};
const Rgb kInk = hex(0x3A2A1E);
// Shared by the time-up mark and the empty panel it is shown over, so that the two stay the same
// colour.
const Rgb kTimeUpBlue = hex(0x2D5BD0);

// Covers the whole surface, not a path. With an alpha below 1 the colour is blended over what is
// already there.
void paint(cairo_t* cr, Rgb c, double alpha = 1.0) {
    setColor(cr, c, alpha);
    cairo_paint(cr);
}

// The colours run from y = 0 to y = h, and only that w by h rectangle is filled; hudFrame stops
// short of its picture's height this way and draws its edge below.
void verticalGradient(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    // cairo_set_source took its own reference to the pattern, so this gives up only the one made
    // here. Without it each call would leak a pattern.
    cairo_pattern_destroy(g);
}

// Each wedge takes half of its share of the circle and leaves the other half open: 24 rays make
// wedges of 7.5 degrees with gaps of 7.5 degrees. They all go into one path, so a single fill lays
// the colour on evenly.
void sunburst(cairo_t* cr, double cx, double cy, double radius, int rays, Rgb c, double alpha) {
    setColor(cr, c, alpha);
    for (int i = 0; i < rays; ++i) {
        double a0 = 2 * M_PI * i / rays, a1 = a0 + M_PI / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + radius * std::cos(a0), cy + radius * std::sin(a0));
        cairo_line_to(cr, cx + radius * std::cos(a1), cy + radius * std::sin(a1));
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

// Only builds the path; the caller fills or strokes it. The corners alternate between the outer
// and the inner radius, starting with an outer one straight up (-90 degrees, as y grows
// downwards). With 4 points that is 8 corners, 45 degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + M_PI * i / points;
        double r = i % 2 ? inner : outer;
        if (i == 0) cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The face is inset by 2 so that its border of 4, half of it outside the face, ends right at the
// panel's edge. The shadow is drawn first and reaches down to y + h - 1, so a strip of it shows
// under the border, which ends at y + h - 4.
void panel(cairo_t* cr, double x, double y, double w, double h, Rgb fill, Rgb border) {
    roundedRect(cr, x + 2, y + 5, w - 4, h - 6, 16);
    setColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 8, 16);
    fillStroke(cr, fill, border, 4);
}

// The play-field tile: paving stones in a brick bond, with tufts of grass, so that
// copies placed edge to edge join without a seam (every feature wraps around).
Image plazaTile() {
    // Both sides must be whole multiples of the stone's 80 by 60, and the number of rows (960 / 60
    // = 16) must be even. With an odd number the last row and the first row of the next copy would
    // have the same offset and break the bond.
    const int w = 640, h = 960;
    Image image(w, h);
    Pen cr(image);
    paint(cr, hex(0xD9CDB4));
    Random random(5);
    const int sw = 80, sh = 60;
    for (int row = 0; row < h / sh; ++row) {
        for (int col = 0; col < w / sw; ++col) {
            // Odd rows move left by half a stone, so their first stone starts at -40 and is cut by
            // the left edge.
            double x = col * sw - (row % 2) * sw / 2.0, y = row * sh;
            // Picked once per stone, before the copies are drawn: the two halves of a stone split
            // by the edge must have the same shade.
            Rgb stone = shade(hex(0xE8DEC9), random.real(0.95, 1.04));
            // The copy one tile to the right completes the odd rows: the stone at -40 comes back
            // at 600 and fills the gap that the shift left there. Other copies fall outside the
            // picture.
            for (double dx : {0.0, double(w)}) {
                roundedRect(cr, x + dx + 2, y + 2, sw - 4, sh - 4, 7);
                setColor(cr, stone);
                cairo_fill(cr);
            }
        }
    }
    // Every third feature is a pebble and the others are grass: 9 pebbles and 17 tufts.
    for (int i = 0; i < 26; ++i) {
        double x = random.real(0, w), y = random.real(0, h);
        bool grass = i % 3 != 0;
        // Nine copies, one tile apart in both directions, so that whatever sticks out over an edge
        // or a corner comes in again on the opposite side. The position is drawn before these
        // loops and must stay the same for all nine.
        for (double dx : {-double(w), 0.0, double(w)}) {
            for (double dy : {-double(h), 0.0, double(h)}) {
                if (grass) {
                    setColor(cr, hex(0x8DB36A), 0.8);
                    cairo_set_line_width(cr, 2.2);
                    // Five blades spread from roots 3 pixels apart to tips 5 pixels apart. The
                    // middle one is 9 + 2 * 3 = 15 pixels high, the outer ones 9.
                    for (int b = -2; b <= 2; ++b) {
                        cairo_move_to(cr, x + dx + b * 3, y + dy);
                        cairo_line_to(cr, x + dx + b * 5, y + dy - 9 - (2 - std::abs(b)) * 3);
                    }
                    cairo_stroke(cr);
                } else {
                    ellipse(cr, x + dx, y + dy, 5, 3.5);
                    setColor(cr, hex(0xB5A88E), 0.8);
                    cairo_fill(cr);
                }
            }
        }
    }
    return image;
}

// Sets a row of figures from left to right, each over the one before it. None of them gets the
// Front pose, which is kept for the one who looks at the player. baseY is the line of the feet at
// their highest.
void crowdBand(const Image& image, double baseY, double scale, int firstKind, int count, double spacing) {
    for (int i = 0; i < count; ++i) {
        Image figure = figureImage(mobLook(firstKind + i), i % 2 ? Pose::LookLeft : Pose::LookRight, scale);
        // The remainders stand in for chance, so the row is uneven but the same at every run. With
        // a spacing of 62, figure 1 lands at 62 - 10 + 4 = 56.
        double x = i * spacing - 10 + ((i * 37) % 11);
        // Figures stand 0, 16 or 8 pixels (times the scale) below baseY, in that order and over
        // again.
        double y = baseY - figure.height() + ((i * 53) % 3) * 8 * scale;
        blit(image, figure, x, y);
    }
}

// Backdrops that are shown unscaled and centred on the window. The launch keeps the
// width at 320 units and gives the window the screen's proportions, so the tallest
// phone of today (20:9) gets 320 x 711 units, 712 once the height is rounded up:
// 720 units cover it with room to spare, and every squatter window (down to 3:4,
// 320 x 427) sees a band across the middle of the same picture.
constexpr int kBackdropWidth = 640;
// Two pixels to a unit, as in the width: 720 units make 1440 pixels.
constexpr int kBackdropHeight = 1440;

Image titleBackground() {
    Image image(kBackdropWidth, kBackdropHeight);
    // the scene is laid out around the middle of a 1138-pixel picture (a 16:9 window)
    const double shift = (kBackdropHeight - 1138) / 2.0;
    {
        // This Pen lives only in this block, so it is closed before crowdBand blits figures into
        // the same image.
        Pen cr(image);
        verticalGradient(cr, kBackdropWidth, kBackdropHeight, hex(0x6CCBF2), hex(0xFFE7B0));
        sunburst(cr, 320, 530 + shift, 1500, 24, kWhite, 0.18);
        // With a shift of 151 the ground starts at 1081 and is 359 high, which ends exactly at the
        // bottom edge, 1440.
        cairo_rectangle(cr, 0, 930 + shift, kBackdropWidth, kBackdropHeight - 930 - shift);
        setColor(cr, hex(0xD9CDB4));
        cairo_fill(cr);
    }
    // the crowd fills the ground down to the bottom of the tallest window
    crowdBand(image, 1010 + shift, 1.4, 1, 11, 62);
    // The rows must go from back to front: each stands lower and is larger than the one before,
    // and covers its feet. The last one has its base line at 1380 + 151 = 1531, below the picture,
    // so the bottom edge cuts it and no ground shows in front.
    crowdBand(image, 1130 + shift, 1.6, 30, 10, 70);
    crowdBand(image, 1250 + shift, 1.8, 50, 9, 78);
    crowdBand(image, 1380 + shift, 2.0, 60, 8, 88);
    return image;
}

// Narrow enough to stand beside the title's backdrop in a 1024-pixel atlas.
constexpr int kTitleCharacterWidth = 376;
constexpr int kTitleCharacterHeight = 560;

// Makes both title pictures, looking away and looking out. eyePosition is given the look but not
// the pose, so the figure has the same place and size in both and they can be swapped without a
// jump.
Image titleCharacter(bool facing) {
    Image image(kTitleCharacterWidth, kTitleCharacterHeight);
    Pen cr(image);
    Look look = titleLook();
    double ex, ey;
    eyePosition(look, ex, ey);
    const double scale = 7.0;
    // the right eye lands where the title's sparkle shows
    double tx = kTitleCharacterWidth * 0.5859375 - ex * scale, ty = kTitleCharacterHeight * (1 - 0.5193662) - ey * scale;
    // Moving comes before scaling, so tx and ty count in picture pixels. An eye at (ex, ey) then
    // lands at tx + 7 * ex and ty + 7 * ey, which is about (220.3, 269.2) whatever the look's
    // measures are.
    cairo_translate(cr, tx, ty);
    cairo_scale(cr, scale, scale);
    drawFigure(cr, look, facing ? Pose::Front : Pose::LookLeft);
    return image;
}

Image titleLogo() {
    Image image(560, 160);
    Pen cr(image);
    drawTextFit(cr, "Shy Glimpse", 92, 540, 280, 64, hex(0xFFD23F), hex(0x7A3B10), 9);
    drawTextFit(cr, "who is looking at you?", 32, 500, 280, 136, kWhite, hex(0x7A3B10), 5);
    return image;
}

// drawGlyph runs last, over the finished disc, in the button's own 72-pixel coordinates with the
// middle of the face at (36, 35). It must set its own colour, since the source left over from the
// border is still in place. An empty function would throw here.
Image iconButton(const std::function<void(cairo_t*)>& drawGlyph, Rgb colour) {
    Image image(72, 72);
    Pen cr(image);
    ellipse(cr, 36, 38, 33, 33);
    setColor(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    ellipse(cr, 36, 35, 32, 32);
    fillStroke(cr, colour, shade(colour, 0.5), 3);
    drawGlyph(cr);
    return image;
}

void speakerGlyph(cairo_t* cr, bool on) {
    cairo_move_to(cr, 16, 28);
    cairo_line_to(cr, 25, 28);
    cairo_line_to(cr, 37, 17);
    cairo_line_to(cr, 37, 53);
    cairo_line_to(cr, 25, 42);
    cairo_line_to(cr, 16, 42);
    cairo_close_path(cr);
    setColor(cr, kWhite);
    cairo_fill(cr);
    cairo_set_line_width(cr, 4);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // Two quarter arcs of radius 9 and 17 around the mouth of the horn. Each is stroked by
            // itself, because cairo_arc would otherwise join the second to the end of the first
            // with a line.
            cairo_arc(cr, 37, 35, 9 + i * 8, -M_PI / 4, M_PI / 4);
            cairo_stroke(cr);
        }
    } else {
        setColor(cr, hex(0xFF5A4E));
        cairo_move_to(cr, 43, 27);
        cairo_line_to(cr, 57, 43);
        cairo_move_to(cr, 57, 27);
        cairo_line_to(cr, 43, 43);
        cairo_stroke(cr);
    }
}

void birdGlyph(cairo_t* cr) {
    setColor(cr, kWhite);
    ellipse(cr, 36, 38, 15, 11);
    cairo_fill(cr);
    ellipse(cr, 47, 27, 8, 8);
    cairo_fill(cr);
    // The beak and the wing are left open: cairo_fill closes an open path with a straight line.
    cairo_move_to(cr, 53, 25);
    cairo_line_to(cr, 62, 24);
    cairo_line_to(cr, 54, 30);
    cairo_fill(cr);
    cairo_move_to(cr, 22, 36);
    cairo_curve_to(cr, 14, 26, 16, 18, 20, 16);
    cairo_curve_to(cr, 26, 24, 32, 28, 40, 32);
    cairo_fill(cr);
}

// Frames of a growing sparkle: step 1 has points of 14 and a core of 4, step 2 points of 20 and a
// core of 5.
Image blinkLight(int step) {
    Image image(48, 48);
    Pen cr(image);
    double outer = 8 + step * 6, inner = 2 + step;
    star(cr, 24, 24, outer, inner, 4);
    setColor(cr, kWhite);
    cairo_fill(cr);
    ellipse(cr, 24, 24, 3 + step, 3 + step);
    setColor(cr, kWhite);
    cairo_fill(cr);
    return image;
}

Image newBadge() {
    Image image(80, 40);
    Pen cr(image);
    roundedRect(cr, 2, 2, 76, 36, 14);
    fillStroke(cr, hex(0xFF3B30), kWhite, 3);
    drawText(cr, "NEW", 22, 40, 20, kWhite, hex(0x8A1A14), 2);
    return image;
}

Image hudFrame() {
    Image image(640, 80);
    Pen cr(image);
    verticalGradient(cr, 640, 74, hex(0x4A3A6B), hex(0x2E2447));
    // The gold strip covers the last two rows of the gradient, and the dark line at 70..73 then
    // covers its top row, so gold shows from 73 to 80.
    cairo_rectangle(cr, 0, 72, 640, 8);
    setColor(cr, hex(0xFFD23F));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 70, 640, 3);
    setColor(cr, hex(0x1C1530));
    cairo_fill(cr);
    return image;
}

// The meter images: the track between the 13-pixel insets is what the time fills.
Image meter(int w, int h, bool full, Rgb fillTop, Rgb fillBottom) {
    Image image(w, h);
    Pen cr(image);
    // Grows with the width, so the track takes the same share of every meter: 13 pixels at a width
    // of 244, about 27.7 at 520.
    const double inset = 13.0 * w / 244.0;
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
    fillStroke(cr, hex(0x2B2B2B), hex(0xFFFFFF), 3);
    roundedRect(cr, inset, 8, w - 2 * inset, h - 16, (h - 16) / 2.0);
    // Frame and track path are made before this choice and are the same for both pictures, so a
    // full meter laid over an empty one of the same size fits it exactly. The fill colours are
    // read only in the full case.
    if (full) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, h - 8);
        cairo_pattern_add_color_stop_rgb(g, 0, fillTop.r, fillTop.g, fillTop.b);
        cairo_pattern_add_color_stop_rgb(g, 1, fillBottom.r, fillBottom.g, fillBottom.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // A pale gloss along the upper part of the fill: 8.4 pixels high for a meter of 44.
        roundedRect(cr, inset + 4, 10, w - 2 * inset - 8, (h - 16) * 0.3, 3);
        setColor(cr, kWhite, 0.35);
        cairo_fill(cr);
    } else {
        setColor(cr, hex(0x555555));
        cairo_fill(cr);
    }
    return image;
}

Image stagePlate() {
    Image image(200, 44);
    Pen cr(image);
    roundedRect(cr, 1.5, 1.5, 197, 41, 12);
    fillStroke(cr, hex(0xFFF4D6), hex(0xFFB300), 3);
    return image;
}

Image pauseButton() {
    Image image(48, 44);
    Pen cr(image);
    roundedRect(cr, 2, 2, 44, 40, 10);
    fillStroke(cr, hex(0xFF8A3D), kWhite, 3);
    setColor(cr, kWhite);
    roundedRect(cr, 15, 11, 6, 22, 2);
    roundedRect(cr, 27, 11, 6, 22, 2);
    cairo_fill(cr);
    return image;
}

Image missMark() {
    Image image(72, 72);
    Pen cr(image);
    // Two passes over the same cross: white at 16, then red at 10 on top, which leaves a white rim
    // of 3 pixels. The order matters, as the wider pass would hide the narrower one.
    for (double width : {16.0, 10.0}) {
        setColor(cr, width > 12 ? kWhite : hex(0xE53935));
        cairo_set_line_width(cr, width);
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, 58, 58);
        cairo_move_to(cr, 58, 14);
        cairo_line_to(cr, 14, 58);
        cairo_stroke(cr);
    }
    return image;
}

// The same penalty is spelled out in helpPage's last line of text; the two strings are separate
// and have to change together.
Image missLabel() {
    Image image(120, 44);
    Pen cr(image);
    drawText(cr, "-3 sec", 32, 60, 22, hex(0xE53935), kWhite, 4);
    return image;
}

Image correctMark() {
    Image image(120, 180);
    Pen cr(image);
    // White at 14 under red at 8, again a rim of 3 pixels. The ellipse is built anew in each pass
    // because cairo_stroke clears the path.
    for (double width : {14.0, 8.0}) {
        ellipse(cr, 60, 90, 52, 82);
        setColor(cr, width > 10 ? kWhite : hex(0xE53935));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
    return image;
}

// Leaves 8 pixels free at either side. The outline is 9 percent of the size asked for, about 5
// pixels for a size of 56.
Image bannerText(int w, int h, const std::string& text, double size, Rgb fill, Rgb outline) {
    Image image(w, h);
    Pen cr(image);
    drawTextFit(cr, text, size, w - 16, w / 2.0, h / 2.0, fill, outline, size * 0.09);
    return image;
}

// Frames 1..8 of the burst: a ring of rays that grows and fades.
Image burst(int step) {
    Image image(320, 320);
    Pen cr(image);
    // Runs from 0 at step 1 to 1 at step 8; the growth and the fade below hang on it.
    double t = (step - 1) / 7.0;
    // The first two frames are solid. The 0.14 is about the t of step 2 (1 / 7), so the fade sets
    // in without a jump: about 0.87 at step 3, down to about 0.23 at step 8.
    double alpha = step <= 2 ? 1.0 : 1.0 - (t - 0.14) * 0.9;
    int rays = 12;
    // Odd steps reach 14 pixels further, so the ring flickers while it grows: 104 at step 1, about
    // 98.6 at step 2.
    double outer = 90 + 60 * t + (step % 2) * 14, inner = 40 + 50 * t;
    cairo_translate(cr, 160, 160);
    // The origin is now the middle of the picture, and this turn applies to everything drawn after
    // it, the sparks included.
    cairo_rotate(cr, step * 0.13);
    star(cr, 0, 0, outer, inner, rays);
    setColor(cr, hex(0xFFE45C), alpha);
    cairo_fill(cr);
    star(cr, 0, 0, outer * 0.8, inner * 0.8, rays);
    setColor(cr, hex(0xFFFFFF), alpha * 0.9);
    cairo_fill(cr);
    // The bright core is there for steps 1 to 5 only; at step 6, t is already 0.714.
    if (t < 0.7) {
        ellipse(cr, 0, 0, inner * 0.85, inner * 0.85);
        setColor(cr, hex(0xFFFFFF), alpha * 0.3);
        cairo_fill(cr);
    }
    for (int i = 0; i < 8; ++i) {
        // The sparks turn by 0.2 a step on top of the ring's 0.13, so they run ahead of the rays.
        double a = i * M_PI / 4 + step * 0.2, r = outer + 10 + 8 * (step % 2);
        star(cr, r * std::cos(a), r * std::sin(a), 12, 4, 4);
        setColor(cr, hex(i % 2 ? 0xFF6FA8 : 0x6FD6FF), alpha);
        cairo_fill(cr);
    }
    return image;
}

Image countdown(int digit) {
    Image image(240, 240);
    Pen cr(image);
    ellipse(cr, 120, 120, 110, 110);
    fillStroke(cr, hex(0xFFFFFF), hex(0xE53935), 10);
    drawText(cr, std::to_string(digit), 160, 120, 122, hex(0xE53935), kWhite, 0);
    return image;
}

Image helpBackdrop() {
    Image image(640, 960);
    Pen cr(image);
    paint(cr, hex(0x1B1430), 0.78);
    setColor(cr, kWhite, 0.05);
    // Stripes 20 wide, one every 40 pixels, moving 960 across over 960 down, which is a slant of
    // 45 degrees. One fill for all of them keeps the faint white even.
    for (int i = -20; i < 40; ++i) {
        cairo_move_to(cr, i * 40, 0);
        cairo_line_to(cr, i * 40 + 960, 960);
        cairo_line_to(cr, i * 40 + 980, 960);
        cairo_line_to(cr, i * 40 + 20, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    return image;
}

Image helpPage() {
    Image image(560, 640);
    {
        Pen cr(image);
        panel(cr, 0, 0, 560, 640, hex(0xFFF8E7), hex(0xFF9E2C));
        drawText(cr, "HOW TO PLAY", 44, 280, 52, hex(0xFF7A00), kWhite, 4);
        const char* lines[] = {"Drag to look around the crowd.", "Everyone looks away from you...",
                               "...except ONE. Tap that one!", "A wrong tap costs 3 seconds."};
        // The lines stand at 118, 158, 198 and 238, which leaves them clear of the box that starts
        // at 290. A fifth would come close to it.
        for (int i = 0; i < 4; ++i) {
            drawTextFit(cr, lines[i], 26, 500, 280, 118 + i * 40, kInk, kWhite, 0);
        }
        roundedRect(cr, 40, 290, 480, 260, 14);
        setColor(cr, hex(0xD9CDB4));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        // The fourth figure is the one who looks out, and the ring drawn after the loop is placed
        // for it by hand.
        bool target = i == 3;
        Image figure = target ? figureImage(helpLook(), Pose::Front, 1.3)
                              : figureImage(mobLook(i * 7 + 2), i % 2 ? Pose::LookLeft : Pose::LookRight, 1.3);
        blit(image, figure, 52 + i * 76, 325);
    }
    {
        Pen cr(image);
        // The figure's left edge, 52 + 3 * 76 = 280, plus 52 to reach its middle. The 3 has to
        // follow the target's index above. A second Pen is opened because the ring must lie over
        // the blitted figures.
        ellipse(cr, 52 + 3 * 76 + 52, 430, 50, 96);
        setColor(cr, hex(0xE53935));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        drawText(cr, "Tap to close", 26, 280, 596, hex(0x9A8A7A), kWhite, 0);
    }
    return image;
}

// Stripes over the whole picture: no part of it is plain, whatever band of it the
// window shows.
Image selectBackground() {
    Image image(kBackdropWidth, kBackdropHeight);
    Pen cr(image);
    verticalGradient(cr, kBackdropWidth, kBackdropHeight, hex(0xA8E070), hex(0xF3FCE4));
    setColor(cr, kWhite, 0.25);
    // A stripe moves right by the picture's whole height on its way down, so the loop starts that
    // far to the left: from -25, where stripe -24 meets the bottom left corner, to 10, which
    // starts at 600 near the right edge.
    for (int i = -kBackdropHeight / 60 - 1; i < kBackdropWidth / 60 + 1; ++i) {
        cairo_move_to(cr, i * 60, 0);
        cairo_line_to(cr, i * 60 + kBackdropHeight, kBackdropHeight);
        cairo_line_to(cr, i * 60 + kBackdropHeight + 30, kBackdropHeight);
        cairo_line_to(cr, i * 60 + 30, 0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    return image;
}

Image stageButton(int stage) {
    Image image(100, 100);
    Pen cr(image);
    // Goes from green at stage 1 to red at stage 10; stage 4 is a third of the way. The 9 belongs
    // to the ten stages the table makes.
    Rgb colour = mix(hex(0x4CAF50), hex(0xE53935), (stage - 1) / 9.0);
    // A darker block 4 pixels below the face, drawn first, gives the button its foot.
    roundedRect(cr, 3, 7, 94, 90, 18);
    setColor(cr, shade(colour, 0.45));
    cairo_fill(cr);
    roundedRect(cr, 3, 3, 94, 88, 18);
    fillStroke(cr, colour, kWhite, 4);
    drawText(cr, std::to_string(stage), 50, 50, 44, kWhite, shade(colour, 0.4), 3);
    drawText(cr, "STAGE", 16, 50, 77, kWhite, shade(colour, 0.4), 1.5);
    return image;
}

// Opaque over the whole button, its shadow included, so no number shows through.
Image stageLock() {
    Image image(100, 100);
    Pen cr(image);
    // the button's border line reaches 2 pixels past its face, down to its shadow's foot
    roundedRect(cr, 1, 1, 98, 98, 20);
    setColor(cr, hex(0x3A3A3A));
    cairo_fill(cr);
    roundedRect(cr, 5, 5, 90, 84, 16);
    fillStroke(cr, hex(0x5A5A5A), hex(0x2A2A2A), 3);
    setColor(cr, hex(0xFFD23F));
    cairo_set_line_width(cr, 7);
    // With y growing downwards, the arc from pi to 2 pi goes over the top, from (37, 42) to (63,
    // 42). The right leg continues it and the left one is a line of its own. Both end at 50, under
    // the lock's body, which is drawn afterwards from 46 down.
    cairo_arc(cr, 50, 42, 13, M_PI, 2 * M_PI);
    cairo_line_to(cr, 63, 50);
    cairo_move_to(cr, 37, 50);
    cairo_line_to(cr, 37, 42);
    cairo_stroke(cr);
    roundedRect(cr, 30, 46, 40, 30, 5);
    fillStroke(cr, hex(0xFFD23F), hex(0x8A6A00), 2);
    ellipse(cr, 50, 59, 4, 4);
    setColor(cr, hex(0x8A6A00));
    cairo_fill(cr);
    return image;
}

Image stageFigure(int stage) {
    Image image(52, 100);
    blit(image, figureImage(targetLook(stage), Pose::Front, 0.625), 1, 0);
    return image;
}

Image endingBackground() {
    Image image(640, 960);
    Pen cr(image);
    verticalGradient(cr, 640, 960, hex(0xFFD6E8), hex(0xFFF4C2));
    sunburst(cr, 320, 300, 1200, 20, kWhite, 0.3);
    return image;
}

// One lettering for the words of a play's end, "STAGE CLEAR!", "ALL CLEAR!" and
// "TIME UP!": the same letters, size and outline, in the colour of their panel. The
// result screen shows the time-up mark at 0.9 over its empty panel, so the mark is
// lettered larger by 1 / 0.9 and the three read alike there.
constexpr double kResultLetterPx = 54;
constexpr double kResultOutlinePx = 4;
constexpr double kTimeUpMarkScale = 0.9;
// Room between the panel's two stars.
constexpr double kResultTextRoomPx = 440;

// Letters keep their fixed size here: text that is too wide throws instead of being shrunk, since
// a shrunk word would no longer match the others.
void resultLettering(cairo_t* cr, const std::string& text, double cx, double cy, Rgb colour, double scale) {
    const double size = kResultLetterPx * scale, outline = kResultOutlinePx * scale;
    // Saved and restored so that the typeface chosen for measuring does not stay set on the
    // caller's context.
    cairo_save(cr);
    useTypeface(cr, size);
    const double width = measureText(cr, text).width + 2 * outline;
    cairo_restore(cr);
    // The room grows with the lettering, so a text fits or fails alike at every scale: 440 at
    // scale 1, about 489 for the time-up mark.
    if (width > kResultTextRoomPx * scale)
        throw std::runtime_error("\"" + text + "\" is " + std::to_string(width) + " pixels wide, more than the result panel's room");
    drawText(cr, text, size, cx, cy, colour, shade(colour, 0.45), outline);
}

Image resultPanel(const std::string& text, Rgb colour) {
    Image image(560, 160);
    Pen cr(image);
    panel(cr, 0, 0, 560, 160, hex(0xFFFFFF), colour);
    // The stars reach up to 20 pixels from their middles, leaving 60 to 500 free, the 440 of
    // kResultTextRoomPx. Change them together. The height of 78 is the middle of the panel's face,
    // which runs from 2 to 154.
    for (double x : {40.0, 520.0}) {
        star(cr, x, 78, 20, 8, 5);
        fillStroke(cr, hex(0xFFD23F), hex(0xC98A00), 2);
    }
    // An empty text leaves the bare panel that the time-up mark is shown over.
    if (!text.empty()) resultLettering(cr, text, 280, 78, colour, 1.0);
    return image;
}

Image timeUpMark() {
    Image image(520, 140);
    Pen cr(image);
    // Letters of 54 / 0.9 = 60 pixels with an outline of about 4.4 come back to 54 and 4 once the
    // mark is shown at 0.9.
    resultLettering(cr, "TIME UP!", 260, 70, kTimeUpBlue, 1 / kTimeUpMarkScale);
    return image;
}

Image newRecord() {
    Image image(200, 72);
    Pen cr(image);
    roundedRect(cr, 3, 3, 194, 66, 30);
    fillStroke(cr, hex(0xFF3B6B), hex(0xFFFFFF), 4);
    drawTextFit(cr, "NEW RECORD!", 30, 170, 100, 37, kWhite, hex(0x9A1538), 3);
    return image;
}

// A plain panel without lettering; the table uses it as the back of the pause picture.
Image invisiblePanel() {
    Image image(560, 360);
    Pen cr(image);
    panel(cr, 0, 0, 560, 360, hex(0xFFF8E7), hex(0xFF9E2C));
    return image;
}

Image loadingCaption() { return bannerText(240, 48, "LOADING...", 32, kWhite, hex(0x3A2A6B)); }

Image shareImage() {
    Image image(640, 640);
    {
        Pen cr(image);
        verticalGradient(cr, 640, 640, hex(0x7FD3F5), hex(0xFFE7B0));
        sunburst(cr, 320, 330, 900, 20, kWhite, 0.2);
        cairo_rectangle(cr, 0, 470, 640, 170);
        setColor(cr, hex(0xD9CDB4));
        cairo_fill(cr);
    }
    // The order sets the depth: the back row, the target, the front row over him or her, and the
    // logo on top of all. The front row's base line at 650 is below the picture, so its feet are
    // cut off.
    crowdBand(image, 560, 1.5, 11, 9, 72);
    blit(image, figureImage(targetLook(1), Pose::Front, 1.5), 250, 620 - 240);
    crowdBand(image, 650, 1.7, 40, 9, 76);
    blit(image, titleLogo(), 40, 40);
    return image;
}

using Maker = std::function<Image()>;

// The table is filled on the first call and lives until the program ends, so the reference stays
// valid. It holds functions, not pictures: building it draws nothing.
const std::map<std::string, Maker>& makers() {
    static const std::map<std::string, Maker> table = [] {
        std::map<std::string, Maker> m;
        // These colours are locals of the building function, so the makers that use them must
        // capture them by value. A reference would dangle once the table is built. Constants such
        // as kWhite belong to the namespace and need no capture.
        const Rgb orange = hex(0xFF8A3D), blue = hex(0x2D8CF0), green = hex(0x3FB950),
                  purple = hex(0x9B59B6), red = hex(0xE5484D), teal = hex(0x14A3A3);
        // The keys must match the names given to artFor letter for letter. Giving a name twice
        // raises no error; the later maker replaces the earlier one.
        m["main_back.png"] = plazaTile;
        m["main_frame_back.png"] = hudFrame;
        m["main_frame_time_empty.png"] = [] { return meter(244, 44, false, {}, {}); };
        m["main_frame_time_full.png"] = [] { return meter(244, 44, true, hex(0x9BE15D), hex(0x22A447)); };
        m["main_frame_stage.png"] = stagePlate;
        m["main_frame_pause.png"] = pauseButton;
        m["main_miss.png"] = missMark;
        m["main_miss_2.png"] = missLabel;
        m["main_correct.png"] = correctMark;
        m["main_taptostart.png"] = [] { return bannerText(480, 80, "TAP TO START", 56, kWhite, hex(0xE5484D)); };
        // Each maker keeps its own copy of i, as it runs long after the loop has ended.
        for (int i = 1; i <= 8; ++i) m["main_effect_" + std::to_string(i) + ".png"] = [i] { return burst(i); };
        m["main_effect_text.png"] = [] { return bannerText(400, 100, "FOUND YOU!", 66, hex(0xFFE45C), hex(0xD0342C)); };
        // image k shows the whole seconds left while it is up: 5 for k = 1, 1 for k = 5
        for (int k = 1; k <= 5; ++k) {
            m["main_effect_countdown_" + std::to_string(k) + ".png"] = [k] { return countdown(6 - k); };
        }
        m["main_effect_timeup.png"] = timeUpMark;
        m["help_back.png"] = helpBackdrop;
        m["help_help.png"] = helpPage;
        m["title_back_1.png"] = titleBackground;
        m["title_back_2.png"] = [] { return titleCharacter(false); };
        m["title_back_3.png"] = [] { return titleCharacter(true); };
        m["title_title.png"] = titleLogo;
        m["title_btn_start.png"] = [=] { return button(260, 88, "START", orange); };
        m["title_btn_worldranking.png"] = [=] { return button(260, 88, "RANKING", blue); };
        m["title_btn_zantro.png"] = [=] { return button(260, 88, "ZANTRO APPS", green); };
        m["title_btn_moreapps.png"] = [=] { return button(260, 88, "MORE APPS", purple); };
        m["title_icon_speaker_on.png"] = [=] { return iconButton([](cairo_t* cr) { speakerGlyph(cr, true); }, teal); };
        m["title_icon_speaker_off.png"] = [] {
            return iconButton([](cairo_t* cr) { speakerGlyph(cr, false); }, hex(0x7A7A7A));
        };
        m["title_icon_twitter.png"] = [] { return iconButton(birdGlyph, hex(0x1DA1F2)); };
        m["title_icon_help.png"] = [=] {
            return iconButton([](cairo_t* cr) { drawText(cr, "?", 44, 36, 35, kWhite, kWhite, 0); }, orange);
        };
        m["title_new.png"] = newBadge;
        for (int i = 1; i <= 3; ++i) m["ef_item_light_" + std::to_string(i) + ".png"] = [i] { return blinkLight(i); };
        m["main_select_back_1.png"] = selectBackground;
        m["main_select_title.png"] = [] { return bannerText(520, 110, "STAGE SELECT", 76, hex(0xFFD23F), hex(0x2E7D32)); };
        m["main_select_titleback.png"] = [=] { return button(220, 76, "TITLE", blue); };
        m["main_select_stage_lock.png"] = stageLock;
        for (int i = 1; i <= 10; ++i) {
            m["main_select_stage_" + std::to_string(i) + ".png"] = [i] { return stageButton(i); };
            m["main_select_back_2_" + std::to_string(i) + ".png"] = [i] { return stageFigure(i); };
        }
        m["ending_back.png"] = endingBackground;
        m["ending_btn_nextstage.png"] = [=] { return button(160, 88, "NEXT", orange); };
        m["ending_btn_title.png"] = [=] { return button(160, 88, "TITLE", blue); };
        m["ending_btn_retry.png"] = [=] { return button(160, 88, "RETRY", green); };
        m["ending_btn_twitter.png"] = [] { return button(160, 88, "SHARE", hex(0x1DA1F2)); };
        m["ending_btn_stageselect.png"] = [=] { return button(220, 76, "STAGES", purple); };
        m["ending_effect_stageclear.png"] = [] { return resultPanel("STAGE CLEAR!", hex(0xFF7A00)); };
        m["ending_effect_allstageclear.png"] = [] { return resultPanel("ALL CLEAR!", hex(0xE5484D)); };
        // No text, and the same blue as the time-up mark that goes over it.
        m["ending_detailback.png"] = [] { return resultPanel("", kTimeUpBlue); };
        m["ending_newrecord.png"] = newRecord;
        m["main_pause.png"] = invisiblePanel;
        m["main_btn_backgame.png"] = [=] { return button(260, 88, "RESUME", orange); };
        m["main_btn_backtitle.png"] = [=] { return button(260, 88, "TITLE", blue); };
        m["main_btn_zantro.png"] = [=] { return button(260, 88, "MORE APPS", green); };
        m["loading_gage_empty.png"] = [] { return meter(520, 44, false, {}, {}); };
        m["loading_gage_full.png"] = [] { return meter(520, 44, true, hex(0xFFE45C), hex(0xFF8A3D)); };
        m["loading_btn_gamestart.png"] = [=] { return button(200, 88, "START", red); };
        m["loading_text.png"] = loadingCaption;
        m["share_image.png"] = shareImage;
        return m;
    }();
    return table;
}

}  // namespace

// Draws the picture anew at each call and keeps nothing. An unknown name throws with that name in
// the message, and whatever a maker throws, such as a result text that is too wide, goes on to the
// caller.
Image artFor(const std::string& name) {
    auto it = makers().find(name);
    if (it == makers().end()) throw std::runtime_error("no picture for " + name);
    return it->second();
}

}  // namespace gen
