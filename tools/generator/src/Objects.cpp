/*
 * Draws the play field's objects in code, each into its own transparent image. objectKinds holds
 * the table of names, pixel sizes and fractions; objectKind finds a row by name, and objectImage
 * picks the drawing function by that same name. The drawing functions paint from back to front, so
 * the order of their calls decides what covers what. They mix fractions of the image size with
 * fixed pixel margins, so a changed size in the table moves some parts and leaves others as they
 * are.
 */
#include "Objects.h"

#include <cmath>
#include <stdexcept>

namespace gen {

namespace {

// Uses the fill at half brightness as the line colour, so outlines follow the object's own hue.
void outlined(cairo_t* cr, Rgb fill, double width = 2.0) { fillStroke(cr, fill, shade(fill, 0.5), width); }

// Has to be called before the object's own shapes, or the translucent black would darken them.
void shadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    ellipse(cr, cx, cy, rx, ry);
    setColor(cr, {0, 0, 0}, 0.18);
    cairo_fill(cr);
}

// Stone steps rising away from the viewer, with a wall block at the left (the solid part).
void drawStairs(cairo_t* cr, int w, int h, int steps, double wallFraction, Rgb stone) {
    double wall = w * wallFraction;
    // The steps share the height less 10 pixels: 300 high with 7 steps gives about 41.4 each, and
    // 420 with 10 gives 41, so both staircases have nearly equal steps.
    double stepH = (h - 10.0) / steps;
    for (int i = 0; i < steps; ++i) {
        double y = h - 4 - (i + 1) * stepH;
        // Each step ends 3 pixels further left than the one below, which suggests distance. With w
        // 420 the lowest ends at 416 and the seventh at 398.
        double inset = i * 3.0;
        // Starts left of the wall's right edge, so the wall drawn later hides the step ends.
        cairo_rectangle(cr, wall - 4, y, w - wall - inset, stepH);
        outlined(cr, shade(stone, 1.0 + 0.04 * i), 1.6);
        // A lighter band over the top 28 percent of the step serves as its tread.
        cairo_rectangle(cr, wall - 4, y, w - wall - inset, stepH * 0.28);
        setColor(cr, shade(stone, 1.25));
        cairo_fill(cr);
    }
    roundedRect(cr, 2, 8, wall, h - 12, 6);
    outlined(cr, shade(stone, 0.8), 2.2);
    // Three joints at the quarters of the wall: for h 300 at y 80, 152 and 224.
    for (int i = 1; i < 4; ++i) {
        setColor(cr, shade(stone, 0.6));
        cairo_set_line_width(cr, 1.4);
        cairo_move_to(cr, 6, 8 + i * (h - 12) / 4.0);
        cairo_line_to(cr, wall - 2, 8 + i * (h - 12) / 4.0);
        cairo_stroke(cr);
    }
    // The cap is drawn last and overhangs the wall by 2 pixels on both sides.
    roundedRect(cr, 0, 2, wall + 4, 14, 4);
    outlined(cr, shade(stone, 1.1), 2);
}

void drawBench(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 6, w * 0.48, 7);
    Rgb wood = hex(0xB5733C), iron = hex(0x3A3A3A);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 10, 8 + i * 13, w - 20, 10, 3);
        outlined(cr, shade(wood, 1.0 + i * 0.05));
    }
    // The second position mirrors the first: with w 200 the legs cover 18 to 26 and 174 to 182.
    for (double x : {18.0, w - 26.0}) {
        cairo_rectangle(cr, x, 8, 8, h - 14);
        outlined(cr, iron);
    }
    // Drawn after the legs, so the seat passes in front of them.
    roundedRect(cr, 4, h * 0.5, w - 8, 14, 3);
    outlined(cr, shade(wood, 1.15));
}

void drawTree(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 10, w * 0.42, 12);
    Rgb bark = hex(0x7A4E2D), leaf = hex(0x3E9B45);
    cairo_move_to(cr, w / 2.0 - 14, h - 8);
    cairo_line_to(cr, w / 2.0 - 9, h * 0.45);
    cairo_line_to(cr, w / 2.0 + 9, h * 0.45);
    cairo_line_to(cr, w / 2.0 + 14, h - 8);
    cairo_close_path(cr);
    outlined(cr, bark);
    // Each row holds the centre as fractions of w and h, then a radius as a fraction of w alone,
    // so the crown's blobs keep their shape when only the height changes. For 220 by 320 the first
    // is centred on (110, 64) with radii 72.6 and 66.
    const double blobs[][3] = {{0.5, 0.2, 0.3},  {0.28, 0.33, 0.24}, {0.72, 0.33, 0.24},
                               {0.5, 0.42, 0.3}, {0.3, 0.5, 0.2},   {0.7, 0.5, 0.2}};
    for (auto& b : blobs) {
        ellipse(cr, w * b[0], h * b[1], w * b[2] * 1.1, w * b[2]);
        outlined(cr, leaf, 2.2);
    }
    // A second pass, because highlights drawn along with the blobs would be partly covered by
    // later ones.
    for (auto& b : blobs) {
        ellipse(cr, w * b[0] - w * b[2] * 0.3, h * b[1] - w * b[2] * 0.35, w * b[2] * 0.45, w * b[2] * 0.3);
        setColor(cr, shade(leaf, 1.3), 0.7);
        cairo_fill(cr);
    }
}

void drawFountain(cairo_t* cr, int w, int h) {
    Rgb stone = hex(0xC9C2B4), water = hex(0x6EC6F0);
    ellipse(cr, w / 2.0, h * 0.72, w * 0.48, h * 0.24);
    outlined(cr, shade(stone, 0.9), 2.5);
    // Joins the two ellipses into the basin's side. It is filled without an outline, as an outline
    // would draw straight lines across the stone.
    cairo_rectangle(cr, w * 0.02, h * 0.6, w * 0.96, h * 0.12);
    setColor(cr, shade(stone, 0.9));
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h * 0.6, w * 0.48, h * 0.2);
    outlined(cr, stone, 2.5);
    ellipse(cr, w / 2.0, h * 0.6, w * 0.42, h * 0.15);
    outlined(cr, water, 2);
    cairo_rectangle(cr, w / 2.0 - 10, h * 0.3, 20, h * 0.3);
    outlined(cr, stone);
    ellipse(cr, w / 2.0, h * 0.3, w * 0.2, h * 0.06);
    outlined(cr, stone);
    // Five jets fan out from one point. At i = 0 all the curve's points share one x, so the water
    // rises and falls straight; at 2 it lands 68 pixels to the right.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, w / 2.0, h * 0.26);
        cairo_curve_to(cr, w / 2.0 + i * 12, h * 0.02, w / 2.0 + i * 28, h * 0.1, w / 2.0 + i * 34, h * 0.55);
        setColor(cr, shade(water, 1.2), 0.85);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void drawStall(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 6, w * 0.5, 8);
    Rgb wood = hex(0xA0673A);
    for (double x : {8.0, w - 16.0}) {
        cairo_rectangle(cr, x, h * 0.2, 8, h * 0.6);
        outlined(cr, shade(wood, 0.8));
    }
    roundedRect(cr, 2, h * 0.5, w - 4, h * 0.5 - 4, 4);
    outlined(cr, wood);
    for (int i = 0; i < 6; ++i) {  // fruit on the counter
        // Centred just above the counter's top edge and drawn after it, so the fruit seems to rest
        // on it.
        ellipse(cr, 22 + i * (w - 44) / 5.0, h * 0.48, 9, 8);
        outlined(cr, hex(i % 2 ? 0xF2A03D : 0xD93B3B), 1.5);
    }
    int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        // Neighbouring stripes compute their shared edge from the same numbers, so no gap opens.
        // The division is done in double, as integers would round the edges.
        double x0 = w * i / double(stripes), x1 = w * (i + 1) / double(stripes);
        cairo_move_to(cr, x0, h * 0.06);
        cairo_line_to(cr, x1, h * 0.06);
        cairo_line_to(cr, x1, h * 0.26);
        // With y pointing down, 0 to pi is the lower half circle, running from x1 back to x0 to
        // form the scallop.
        cairo_arc(cr, (x0 + x1) / 2, h * 0.26, (x1 - x0) / 2, 0, M_PI);
        cairo_close_path(cr);
        outlined(cr, i % 2 ? hex(0xFFFFFF) : hex(0xE04848), 1.5);
    }
}

void drawLamp(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 6, w * 0.4, 5);
    Rgb iron = hex(0x2F3E46);
    cairo_rectangle(cr, w / 2.0 - 4, 30, 8, h - 40);
    outlined(cr, iron);
    roundedRect(cr, w / 2.0 - 12, h - 18, 24, 14, 3);
    outlined(cr, iron);
    // The lantern covers the top of the post, which starts at 30, and its own top is covered by
    // the cap below.
    cairo_move_to(cr, w / 2.0 - 16, 34);
    cairo_line_to(cr, w / 2.0 + 16, 34);
    cairo_line_to(cr, w / 2.0 + 10, 8);
    cairo_line_to(cr, w / 2.0 - 10, 8);
    cairo_close_path(cr);
    outlined(cr, hex(0xFFF2A8));
    roundedRect(cr, w / 2.0 - 18, 2, 36, 8, 3);
    outlined(cr, iron);
}

void drawFlowerbed(cairo_t* cr, int w, int h) {
    roundedRect(cr, 2, h * 0.3, w - 4, h * 0.7 - 3, 8);
    outlined(cr, hex(0xB9886A), 2.2);
    roundedRect(cr, 8, h * 0.22, w - 16, h * 0.3, 8);
    outlined(cr, hex(0x4C9A3A));
    // The fixed seed gives the same flower heights on every run.
    Random random(42);
    const uint32_t petals[] = {0xF25C78, 0xFFD93B, 0xFFFFFF, 0xB86BF2, 0xFF8C3B};
    for (int i = 0; i < 16; ++i) {
        // x is spread evenly from 16 to w - 16, and only y is random, from 4 pixels above the line
        // to 10 below.
        double x = 16 + (w - 32) * i / 15.0, y = h * 0.22 + random.real(-4, 10);
        ellipse(cr, x, y, 6, 6);
        outlined(cr, hex(petals[i % 5]), 1.2);
        ellipse(cr, x, y, 2, 2);
        setColor(cr, hex(0xF2B705));
        cairo_fill(cr);
    }
}

void drawVending(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 5, w * 0.5, 6);
    roundedRect(cr, 3, 3, w - 6, h - 8, 6);
    outlined(cr, hex(0xD8342C), 2.5);
    roundedRect(cr, 12, 14, w - 24, h * 0.45, 3);
    outlined(cr, hex(0xE8F4FA), 1.5);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The column pitch is a quarter of w - 34, with 4 pixels left as the gap: w 110 gives
            // cans 15 wide every 19 pixels.
            roundedRect(cr, 17 + c * (w - 34) / 4.0, 20 + r * h * 0.14, (w - 34) / 4.0 - 4, h * 0.1, 2);
            outlined(cr, hex(r == 0 ? 0x3C8DDE : r == 1 ? 0xF2C12E : 0x5CBF4E), 1);
        }
    }
    roundedRect(cr, 14, h * 0.72, w - 28, h * 0.12, 3);
    outlined(cr, hex(0x333333), 1.5);
}

void drawStatue(cairo_t* cr, int w, int h) {
    Rgb bronze = hex(0x6F8F7A), stone = hex(0xBDB6A8);
    roundedRect(cr, 6, h * 0.68, w - 12, h * 0.32 - 4, 4);
    outlined(cr, stone, 2.2);
    roundedRect(cr, 0, h * 0.64, w, 14, 4);
    outlined(cr, shade(stone, 1.1), 2.2);
    double cx = w / 2.0;
    ellipse(cr, cx, h * 0.12, 18, 19);
    outlined(cr, bronze);
    roundedRect(cr, cx - 24, h * 0.19, 48, h * 0.3, 10);
    outlined(cr, bronze);
    cairo_rectangle(cr, cx - 20, h * 0.46, 16, h * 0.19);
    outlined(cr, shade(bronze, 0.9));
    cairo_rectangle(cr, cx + 4, h * 0.46, 16, h * 0.19);
    outlined(cr, shade(bronze, 0.9));
    cairo_move_to(cr, cx + 22, h * 0.24);
    cairo_line_to(cr, cx + 46, h * 0.04);
    setColor(cr, shade(bronze, 0.5));
    cairo_set_line_width(cr, 11);
    // The arm is a bare line, so its outline comes from stroking twice: 8 pixels of bronze over 11
    // of dark leave a 1.5 pixel edge on each side. The path must be preserved for the second
    // stroke.
    cairo_stroke_preserve(cr);
    setColor(cr, bronze);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void drawHedge(cairo_t* cr, int w, int h) {
    shadow(cr, w / 2.0, h - 6, w * 0.5, 8);
    Rgb leaf = hex(0x2F7D3A);
    roundedRect(cr, 2, h * 0.25, w - 4, h * 0.75 - 5, 14);
    outlined(cr, leaf, 2.2);
    for (int i = 0; i < 7; ++i) {
        // Seven tufts from 18 to w - 18 break up the straight top: with w 300 they stand 44 pixels
        // apart.
        ellipse(cr, 18 + i * (w - 36) / 6.0, h * 0.3, 16, 13);
        outlined(cr, shade(leaf, 1.1), 2);
    }
}

}  // namespace

// The table is built once and lives until the program ends, so the references handed out here and
// by objectKind stay valid.
const std::vector<ObjectKind>& objectKinds() {
    static const std::vector<ObjectKind> kinds = {
        {"main_back_stairs.png", 420, 300, 0.2, 0.92},
        {"main_back_stairs_2.png", 300, 420, 0.28, 0.94},
        {"main_obj_bench.png", 200, 96, 1.0, 0.55},
        {"main_obj_tree.png", 220, 320, 1.0, 0.28},
        {"main_obj_fountain.png", 320, 240, 1.0, 0.6},
        {"main_obj_stall.png", 260, 220, 1.0, 0.5},
        {"main_obj_lamp.png", 60, 220, 1.0, 0.1},
        {"main_obj_flowerbed.png", 260, 100, 1.0, 0.75},
        {"main_obj_vending.png", 110, 190, 1.0, 0.45},
        {"main_obj_statue.png", 160, 300, 1.0, 0.36},
        {"main_obj_hedge.png", 300, 110, 1.0, 0.7},
    };
    return kinds;
}

// The name must match exactly, with its extension; an unknown one throws instead of returning an
// empty row.
const ObjectKind& objectKind(const std::string& name) {
    for (const ObjectKind& k : objectKinds()) {
        if (k.name == name) return k;
    }
    throw std::runtime_error("no object " + name);
}

Image objectImage(const ObjectKind& kind) {
    Image image(kind.width, kind.height);
    Pen cr(image);
    int w = kind.width, h = kind.height;
    const std::string& n = kind.name;
    // For stairs the solid fraction is also the drawn wall's width, 420 * 0.2 = 84 pixels, so the
    // picture and the solid part change together. A new table row needs a branch of its own in
    // this chain, since a name that matches none leaves the image transparent.
    if (n == "main_back_stairs.png") drawStairs(cr, w, h, 7, kind.scaleX, hex(0xB8AFA0));
    else if (n == "main_back_stairs_2.png") drawStairs(cr, w, h, 10, kind.scaleX, hex(0xA9B4BC));
    else if (n == "main_obj_bench.png") drawBench(cr, w, h);
    else if (n == "main_obj_tree.png") drawTree(cr, w, h);
    else if (n == "main_obj_fountain.png") drawFountain(cr, w, h);
    else if (n == "main_obj_stall.png") drawStall(cr, w, h);
    else if (n == "main_obj_lamp.png") drawLamp(cr, w, h);
    else if (n == "main_obj_flowerbed.png") drawFlowerbed(cr, w, h);
    else if (n == "main_obj_vending.png") drawVending(cr, w, h);
    else if (n == "main_obj_statue.png") drawStatue(cr, w, h);
    else if (n == "main_obj_hedge.png") drawHedge(cr, w, h);
    return image;
}

}  // namespace gen
