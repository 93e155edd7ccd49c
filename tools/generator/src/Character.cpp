/*
 * Turns fixed seeds into reproducible character looks and paints them with Cairo as stacked,
 * outlined shapes. A look is plain data. For drawing, frameOf converts it into body measurements
 * in box pixels, and the part painters place their shapes relative to those. drawFigure calls the
 * painters from back to front, so later parts cover the inner edges and joints of earlier ones.
 * The position queries at the end go through the same frameOf, which keeps them in step with the
 * picture as long as their offsets match those in the painters.
 */
#include "Character.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace gen {

namespace {

// The colour tables are indexed by random draws, so reordering or resizing one changes the colours
// that the fixed seeds produce.
const uint32_t kSkins[] = {0xF7D9BC, 0xEEC3A0, 0xDDA77F, 0xB87E55, 0x8C5C3C};
const uint32_t kHairs[] = {0x2A1D15, 0x5B3A21, 0x8E5B2C, 0xD9B25C, 0x1C1C1C,
                           0xA8382A, 0x9C9C9C, 0x3F5DAE};
const uint32_t kShirts[] = {0xE53935, 0x1E88E5, 0x43A047, 0xFDD835, 0x8E24AA, 0xFB8C00,
                            0x00ACC1, 0xEC407A, 0x6D4C41, 0xF5F5F5, 0x37474F, 0x7CB342,
                            0x5C6BC0, 0xFFB74D};
const uint32_t kBottoms[] = {0x283593, 0x3E6FB0, 0x212121, 0xBCA27A, 0x757575, 0x5D4037,
                             0x2E7D32, 0x8D1B3D};
const uint32_t kShoes[] = {0x3B2A20, 0x1A1A1A, 0xF0F0F0, 0x8B1E1E, 0x4E5B6E};
const uint32_t kAccents[] = {0xD32F2F, 0x1565C0, 0x2E7D32, 0xF9A825, 0x6A1B9A, 0xEF6C00,
                             0x00838F, 0xAD1457, 0x4E342E, 0xECEFF1};

// The y on which the shoes rest, 3 pixels above the lower edge of the 160-pixel box; this leaves
// room for their outline.
constexpr double kGround = 157.0;

// The table length is deduced from the argument, so the range follows the table by itself. The
// upper bound is N - 1 because range includes both ends.
template <size_t N>
Rgb pick(const uint32_t (&table)[N], Random& random) {
    return hex(table[random.range(0, static_cast<int>(N) - 1)]);
}

// Fills a look from one random stream. The order of the draws is part of the result: adding,
// removing or moving one changes the later fields, and in mobLook the later looks as well.
Look rollLook(Random& random) {
    Look look{};
    look.hairStyle = random.range(0, 6);
    // Four of the ten values 0..9 give a hat, and only then is a second number drawn to choose
    // which one.
    look.hat = random.range(0, 9) < 4 ? random.range(1, 5) : 0;
    // Hats, buns (3) and spikes (5) rise above the skull, so these figures get a lower height
    // limit. At 0.95 the skull starts at y = 157 - 142.5 = 14.5, while a figure without them may
    // reach 0.98 and start at y = 10.
    bool tallTop = look.hat != 0 || look.hairStyle == 3 || look.hairStyle == 5;
    look.height = random.real(0.84, tallTop ? 0.95 : 0.98);
    look.build = random.real(27, 37);
    look.headRadius = random.real(11.5, 13.2);
    look.skin = pick(kSkins, random);
    look.hair = pick(kHairs, random);
    look.shirt = pick(kShirts, random);
    look.shirtTrim = pick(kAccents, random);
    look.bottom = pick(kBottoms, random);
    look.shoes = pick(kShoes, random);
    look.hatColour = pick(kAccents, random);
    look.bag = pick(kAccents, random);
    look.top = random.range(0, 3);
    // A dress leaves no choice of legwear, so legs stays 0 and no number is drawn for it.
    look.legs = look.top == 3 ? 0 : random.range(0, 2);
    look.backpack = random.range(0, 3) == 0;
    return look;
}

// Measurements of one figure in box pixels, with y growing downwards: the top of the skull, the
// head's centre and radius, the shoulder and hip lines, and the full widths of shoulders and hips.
struct Frame {
    double top, hx, hy, hr, shoulderY, hipY, sw, hipW;
};

Frame frameOf(const Look& look) {
    Frame f{};
    double total = 150.0 * look.height;
    f.top = kGround - total;
    f.hr = look.headRadius;
    f.hx = 40.0;
    f.hy = f.top + f.hr;
    f.shoulderY = f.hy + f.hr + 2.0;
    f.hipY = f.shoulderY + total * 0.34;
    f.sw = look.build;
    f.hipW = look.build * 0.82;
    return f;
}

// Outlines a shape in a darker tone of its own fill. The current path is used up, so a shape
// needed again must be built again.
void outlineFill(cairo_t* cr, Rgb fill, double width = 1.3) { fillStroke(cr, fill, shade(fill, 0.45), width); }

// Paints the legs first, then shorts or a skirt over them, then the shoes over the leg ends. With
// a dress only bare legs and shoes are drawn here; drawTorso later lays the dress over them.
void drawLegs(cairo_t* cr, const Look& look, const Frame& f) {
    double legLen = kGround - 4 - f.hipY;
    double half = f.hipW / 2;
    double legW = half - 1.6;
    // True for shorts, a skirt or a dress: the legs are then skin-coloured, narrower and set
    // slightly further apart than trouser legs, whose outer edges line up with the hips.
    bool bareLegs = look.legs != 0 || look.top == 3;
    Rgb legColour = bareLegs ? look.skin : look.bottom;
    double legWidth = bareLegs ? legW * 0.72 : legW;
    for (int side = -1; side <= 1; side += 2) {
        double x = side < 0 ? f.hx - 1.6 - legWidth : f.hx + 1.6;
        if (bareLegs) x = side < 0 ? f.hx - 2.2 - legWidth : f.hx + 2.2;
        roundedRect(cr, x, f.hipY - 2, legWidth, legLen + 2, 2.5);
        outlineFill(cr, legColour);
    }
    if (look.legs == 1 && look.top != 3) {  // shorts
        for (int side = -1; side <= 1; side += 2) {
            double x = side < 0 ? f.hx - half : f.hx + 0.8;
            roundedRect(cr, x, f.hipY - 2, half - 0.8, legLen * 0.36, 2);
            outlineFill(cr, look.bottom);
        }
    }
    if (look.legs == 2 && look.top != 3) {  // skirt
        cairo_move_to(cr, f.hx - half, f.hipY - 2);
        cairo_line_to(cr, f.hx + half, f.hipY - 2);
        cairo_line_to(cr, f.hx + half * 1.32, f.hipY + legLen * 0.46);
        cairo_line_to(cr, f.hx - half * 1.32, f.hipY + legLen * 0.46);
        cairo_close_path(cr);
        outlineFill(cr, look.bottom);
    }
    for (int side = -1; side <= 1; side += 2) {
        double cx = f.hx + side * (legW * 0.5 + 1.6);
        ellipse(cr, cx + side * 0.8, kGround - 3, legW * 0.62 + 1.2, 3.2);
        outlineFill(cr, look.shoes);
    }
}

// Leaves the closed torso outline as the current path without painting it, so the caller can fill
// it or clip to it. The shoulders are rounded, and the sides run straight to a hem of bottomHalf
// on each side of the centre.
void torsoPath(cairo_t* cr, const Frame& f, double bottomY, double bottomHalf) {
    double l = f.hx - f.sw / 2, r = f.hx + f.sw / 2;
    cairo_move_to(cr, l, f.shoulderY + 5);
    cairo_curve_to(cr, l, f.shoulderY + 1, l + 2, f.shoulderY, l + 6, f.shoulderY);
    cairo_line_to(cr, r - 6, f.shoulderY);
    cairo_curve_to(cr, r - 2, f.shoulderY, r, f.shoulderY + 1, r, f.shoulderY + 5);
    cairo_line_to(cr, f.hx + bottomHalf, bottomY);
    cairo_line_to(cr, f.hx - bottomHalf, bottomY);
    cairo_close_path(cr);
}

void drawArms(cairo_t* cr, const Look& look, const Frame& f) {
    bool longSleeves = look.top == 2;
    for (int side = -1; side <= 1; side += 2) {
        double x = side < 0 ? f.hx - f.sw / 2 - 5.5 : f.hx + f.sw / 2 - 1.5;
        double armBottom = f.hipY + 3;
        roundedRect(cr, x, f.shoulderY + 2, 7, armBottom - f.shoulderY - 2, 3.5);
        outlineFill(cr, look.skin);
        // Jacket sleeves stop 3 pixels above the end of the arm; the other tops get short sleeves
        // ending 13 pixels below the shoulder line.
        double sleeveEnd = longSleeves ? armBottom - 3 : f.shoulderY + 13;
        roundedRect(cr, x - 0.3, f.shoulderY + 1.5, 7.6, sleeveEnd - f.shoulderY - 1.5, 3.5);
        outlineFill(cr, look.shirt);
        ellipse(cr, x + 3.5, armBottom + 1, 3.4, 3.6);
        outlineFill(cr, look.skin);
    }
}

// Paints the shirt, jacket or dress as one silhouette, then its pattern inside it. A dress is the
// same shape with a wider hem, carried halfway down the legs.
void drawTorso(cairo_t* cr, const Look& look, const Frame& f, bool front) {
    double legLen = kGround - 4 - f.hipY;
    bool dress = look.top == 3;
    double bottomY = dress ? f.hipY + legLen * 0.5 : f.hipY + 2;
    double bottomHalf = dress ? f.hipW * 0.72 : f.hipW / 2;
    torsoPath(cr, f, bottomY, bottomHalf);
    outlineFill(cr, look.shirt);
    cairo_save(cr);
    // The path is built a second time because filling consumed the first. As a clip it lets the
    // patterns below be plain rectangles across the whole 80-pixel box, cut to the garment's
    // shape.
    torsoPath(cr, f, bottomY, bottomHalf);
    cairo_clip(cr);
    if (look.top == 1) {  // stripes
        setColor(cr, look.shirtTrim);
        // The stripes are 3 pixels high and 7 apart. They gather in one path that is filled once
        // after the loop.
        for (double y = f.shoulderY + 5; y < bottomY; y += 7) {
            cairo_rectangle(cr, 0, y, 80, 3);
        }
        cairo_fill(cr);
    } else if (look.top == 2) {  // jacket: hem, seam or opening
        setColor(cr, shade(look.shirt, 0.75));
        cairo_rectangle(cr, 0, bottomY - 4, 80, 4);
        cairo_fill(cr);
        if (front) {
            cairo_move_to(cr, f.hx - 4, f.shoulderY);
            cairo_line_to(cr, f.hx + 4, f.shoulderY);
            cairo_line_to(cr, f.hx + 2, bottomY);
            cairo_line_to(cr, f.hx - 2, bottomY);
            cairo_close_path(cr);
            setColor(cr, look.shirtTrim);
            cairo_fill(cr);
        } else {
            setColor(cr, shade(look.shirt, 0.6));
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, f.hx, f.shoulderY + 3);
            cairo_line_to(cr, f.hx, bottomY);
            cairo_stroke(cr);
        }
    } else if (dress) {
        setColor(cr, look.shirtTrim);
        cairo_rectangle(cr, 0, f.hipY - 3, 80, 3);
        cairo_fill(cr);
    }
    // Ends the clip; without this the collar and everything drawn after it would be cut to the
    // torso.
    cairo_restore(cr);
    // collar
    ellipse(cr, f.hx, f.shoulderY + (front ? 1.5 : 0.5), 5.5, front ? 3 : 2);
    // From the front the ellipse is a neck opening showing skin, from behind a darker rim of the
    // shirt.
    outlineFill(cr, front ? look.skin : shade(look.shirt, 0.85), 1.0);
}

// From the front only the two straps show; from behind, the bag with a darker flap over its upper
// 38 percent. It must follow the torso, which would otherwise cover it, and precede the head, so
// that long hair falls over the bag.
void drawBackpack(cairo_t* cr, const Look& look, const Frame& f, bool front) {
    if (!look.backpack) return;
    if (front) {
        setColor(cr, shade(look.bag, 0.7));
        cairo_set_line_width(cr, 2.2);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, f.hx + side * f.sw * 0.3, f.shoulderY + 0.5);
            cairo_line_to(cr, f.hx + side * f.sw * 0.27, f.hipY - 4);
            cairo_stroke(cr);
        }
        return;
    }
    double w = f.sw * 0.66, h = (f.hipY - f.shoulderY) * 0.78;
    roundedRect(cr, f.hx - w / 2, f.shoulderY + 4, w, h, 4);
    outlineFill(cr, look.bag);
    roundedRect(cr, f.hx - w / 2, f.shoulderY + 4, w, h * 0.38, 4);
    outlineFill(cr, shade(look.bag, 0.8));
}

// Paints the head from behind, turned left (dir -1) or right (dir 1). The neck stays on the body's
// axis while the head moves 2.2 pixels towards the turned side.
void drawBackHead(cairo_t* cr, const Look& look, const Frame& f, int dir) {
    double turn = dir * 2.2;
    Frame h = f;
    h.hx += turn;
    // neck
    roundedRect(cr, f.hx - 4, f.hy + f.hr - 4, 8, 7, 2);
    outlineFill(cr, look.skin, 1.0);
    // cheek and nose on the turned side
    ellipse(cr, h.hx + dir * (h.hr + 0.9), h.hy + 2.8, 3.3, 2.5);
    outlineFill(cr, look.skin, 1.0);
    ellipse(cr, h.hx, h.hy, h.hr, h.hr);
    outlineFill(cr, look.skin);
    ellipse(cr, h.hx + dir * h.hr * 0.5, h.hy + 1.5, 2.3, 3.3);
    outlineFill(cr, shade(look.skin, 0.92), 1.0);

    Rgb hair = look.hairStyle == 6 ? mix(look.hair, look.skin, 0.35) : look.hair;
    // Hair moves against the turn so that a strip of face stays bare. With dir 1 and radius 12 the
    // head spans to x = 54.2, but the hair oval is centred on 38.6 and ends near 50.2, leaving
    // about 4 pixels of cheek.
    double shift = -dir * 3.6;
    // long hair over the back
    if (look.hairStyle == 1) {
        roundedRect(cr, h.hx + shift * 0.5 - h.hr * 0.98, h.hy - 2, h.hr * 1.96, f.shoulderY + 17 - h.hy, 5);
        outlineFill(cr, hair);
    }
    if (look.hairStyle == 4) {
        roundedRect(cr, h.hx + shift * 0.5 - h.hr * 1.08, h.hy - 3, h.hr * 2.16, h.hr * 1.05 + 3, 3.5);
        outlineFill(cr, hair);
    }
    // the back of the head: an oval of hair over all but the turned cheek and the nape
    bool cropped = look.hairStyle == 6;
    ellipse(cr, h.hx + shift, h.hy - h.hr * (cropped ? 0.2 : 0.12), h.hr * 0.97, h.hr * (cropped ? 0.8 : 0.9));
    outlineFill(cr, hair);
    if (look.hairStyle == 2) {  // ponytail
        ellipse(cr, h.hx + shift * 0.3, h.hy + h.hr * 0.9, 3.6, h.hr * 0.75);
        outlineFill(cr, hair);
        ellipse(cr, h.hx + shift * 0.3, h.hy + h.hr * 0.32, 2.6, 1.6);
        outlineFill(cr, look.shirtTrim, 1.0);
    }
    // Bun and spikes are left out under any hat, the ribbon included, as the hat is painted on top
    // of the head afterwards.
    if (look.hairStyle == 3 && look.hat == 0) {  // bun
        ellipse(cr, h.hx + shift * 0.3, h.hy - h.hr * 0.92, h.hr * 0.45, h.hr * 0.42);
        outlineFill(cr, hair);
    }
    if (look.hairStyle == 5 && look.hat == 0) {  // spikes
        // Five spikes across the crown: the outer ones sit up to 3.6 pixels lower to follow the
        // skull, and their tips lean outwards by up to 1.6.
        for (int i = -2; i <= 2; ++i) {
            double x = h.hx + shift * 0.6 + i * h.hr * 0.38;
            double y = h.hy - h.hr * 0.82 + std::abs(i) * 1.8;
            cairo_move_to(cr, x - 3, y + 2);
            cairo_line_to(cr, x + i * 0.8, y - 5.5);
            cairo_line_to(cr, x + 3, y + 2);
            cairo_close_path(cr);
            outlineFill(cr, hair, 1.0);
        }
    }
}

// Paints the face from the front. Bun and ponytail come before the ears and skull so that they
// appear to sit behind the head.
void drawFrontHead(cairo_t* cr, const Look& look, const Frame& f) {
    Rgb hair = look.hairStyle == 6 ? mix(look.hair, look.skin, 0.35) : look.hair;
    roundedRect(cr, f.hx - 4, f.hy + f.hr - 4, 8, 7, 2);
    outlineFill(cr, look.skin, 1.0);
    if (look.hairStyle == 3 && look.hat == 0) {
        ellipse(cr, f.hx, f.hy - f.hr * 0.92, f.hr * 0.45, f.hr * 0.42);
        outlineFill(cr, hair);
    }
    if (look.hairStyle == 2) {
        ellipse(cr, f.hx + f.hr * 0.95, f.hy + f.hr * 0.4, 3.2, f.hr * 0.6);
        outlineFill(cr, hair);
    }
    // ears
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, f.hx + side * f.hr * 0.96, f.hy + 1.5, 2.4, 3.2);
        outlineFill(cr, look.skin, 1.0);
    }
    ellipse(cr, f.hx, f.hy, f.hr, f.hr);
    outlineFill(cr, look.skin);
    // fringe
    cairo_save(cr);
    // Cuts the hair oval off in a straight line above the eyes, which makes the fringe. Cropped
    // hair is cut higher and shows more forehead.
    cairo_rectangle(cr, 0, 0, 80, f.hy - f.hr * (look.hairStyle == 6 ? 0.5 : 0.2));
    cairo_clip(cr);
    ellipse(cr, f.hx, f.hy - f.hr * 0.12, f.hr * 1.03, f.hr * 0.95);
    outlineFill(cr, hair);
    cairo_restore(cr);
    if (look.hairStyle == 1 || look.hairStyle == 4) {
        // Long hair hangs in front of the shoulders, while a bob ends beside the cheeks. The part
        // of long hair behind the body is painted earlier, by drawFigure.
        double bottom = look.hairStyle == 1 ? f.shoulderY + 8 : f.hy + f.hr * 0.75;
        for (int side = -1; side <= 1; side += 2) {
            double x = side < 0 ? f.hx - f.hr * 1.1 : f.hx + f.hr * 1.1 - 4.5;
            roundedRect(cr, x, f.hy - f.hr * 0.45, 4.5, bottom - (f.hy - f.hr * 0.45), 2);
            outlineFill(cr, hair, 1.0);
        }
    }
    if (look.hairStyle == 5 && look.hat == 0) {
        for (int i = -2; i <= 2; ++i) {
            double x = f.hx + i * f.hr * 0.38;
            double y = f.hy - f.hr * 0.82 + std::abs(i) * 1.8;
            cairo_move_to(cr, x - 3, y + 2);
            cairo_line_to(cr, x + i * 0.8, y - 5.5);
            cairo_line_to(cr, x + 3, y + 2);
            cairo_close_path(cr);
            outlineFill(cr, hair, 1.0);
        }
    }
    // the eyes that give the target away
    double eyeY = f.hy + f.hr * 0.1;
    // Each eye is a white, a pupil set slightly low and a highlight, followed by its brow and
    // blush. The offsets 0.38 and 0.1 of the head radius are repeated in eyePosition and must
    // change together with it.
    for (int side = -1; side <= 1; side += 2) {
        double ex = f.hx + side * f.hr * 0.38;
        ellipse(cr, ex, eyeY, 2.9, 3.4);
        fillStroke(cr, {1, 1, 1}, {0.15, 0.1, 0.1}, 0.9);
        ellipse(cr, ex, eyeY + 0.4, 1.9, 2.3);
        setColor(cr, {0.1, 0.07, 0.07});
        cairo_fill(cr);
        ellipse(cr, ex + 0.6, eyeY - 0.6, 0.7, 0.7);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        setColor(cr, shade(hair, 0.8));
        cairo_set_line_width(cr, 1.1);
        cairo_move_to(cr, ex - 2.4, eyeY - 4.6);
        cairo_line_to(cr, ex + 2.4, eyeY - 5.0);
        cairo_stroke(cr);
        ellipse(cr, f.hx + side * f.hr * 0.62, f.hy + f.hr * 0.45, 2.2, 1.3);
        setColor(cr, hex(0xF06080), 0.45);
        cairo_fill(cr);
    }
    setColor(cr, hex(0x7A2E2E));
    cairo_set_line_width(cr, 1.1);
    // As y grows downwards, the angles from 0.2 to 0.8 pi pass through the bottom of the circle,
    // which gives a smile. The preceding fill has emptied the path, so no stray line leads into
    // the arc.
    cairo_arc(cr, f.hx, f.hy + f.hr * 0.38, f.hr * 0.26, 0.2 * M_PI, 0.8 * M_PI);
    cairo_stroke(cr);
}

// Paints the hat over the finished head. The sideways shift of 2.2 has to equal the turn in
// drawBackHead, or the hat slides off the head.
void drawHat(cairo_t* cr, const Look& look, const Frame& f, Pose pose) {
    int dir = pose == Pose::LookLeft ? -1 : pose == Pose::LookRight ? 1 : 0;
    double hx = f.hx + dir * 2.2, hy = f.hy, hr = f.hr;
    Rgb c = look.hatColour;
    switch (look.hat) {
    case 1: {  // cap
        // On a turned head the peak points sideways and is drawn before the crown, which covers
        // its inner end. From the front it comes last and hides the crown's straight lower cut.
        if (dir != 0) {
            ellipse(cr, hx + dir * hr * 0.95, hy - hr * 0.32, hr * 0.55, hr * 0.2);
            outlineFill(cr, shade(c, 0.8), 1.0);
        }
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 80, hy - hr * 0.22);
        cairo_clip(cr);
        ellipse(cr, hx, hy - hr * 0.25, hr * 1.05, hr * 0.85);
        outlineFill(cr, c);
        cairo_restore(cr);
        if (dir == 0) {
            ellipse(cr, hx, hy - hr * 0.26, hr * 0.95, hr * 0.22);
            outlineFill(cr, shade(c, 0.8), 1.0);
        }
        break;
    }
    case 2: {  // beanie with pompom
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 80, hy - hr * 0.1);
        cairo_clip(cr);
        ellipse(cr, hx, hy - hr * 0.2, hr * 1.07, hr * 0.92);
        outlineFill(cr, c);
        cairo_restore(cr);
        // The folded band spans the line where the dome above was clipped and so covers its open
        // edge; the bowler's brim does the same.
        roundedRect(cr, hx - hr * 1.08, hy - hr * 0.38, hr * 2.16, hr * 0.32, 2);
        outlineFill(cr, shade(c, 0.8), 1.0);
        ellipse(cr, hx, hy - hr * 1.12, 3, 3);
        outlineFill(cr, {0.97, 0.97, 0.97}, 1.0);
        break;
    }
    case 3: {  // straw hat
        ellipse(cr, hx, hy - hr * 0.42, hr * 1.75, hr * 0.36);
        outlineFill(cr, hex(0xE8C872));
        roundedRect(cr, hx - hr * 0.68, hy - hr * 1.12, hr * 1.36, hr * 0.75, 4);
        outlineFill(cr, hex(0xE8C872));
        cairo_rectangle(cr, hx - hr * 0.68, hy - hr * 0.62, hr * 1.36, hr * 0.2);
        setColor(cr, c);
        cairo_fill(cr);
        break;
    }
    case 4: {  // bowler
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, 80, hy - hr * 0.5);
        cairo_clip(cr);
        ellipse(cr, hx, hy - hr * 0.55, hr * 0.85, hr * 0.85);
        outlineFill(cr, shade(c, 0.55));
        cairo_restore(cr);
        ellipse(cr, hx, hy - hr * 0.52, hr * 1.3, hr * 0.22);
        outlineFill(cr, shade(c, 0.5));
        break;
    }
    case 5: {  // ribbon
        double bx = hx + hr * 0.5, by = hy - hr * 0.8;
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + side * 6, by - 4);
            cairo_line_to(cr, bx + side * 6, by + 4);
            cairo_close_path(cr);
            outlineFill(cr, c, 1.0);
        }
        ellipse(cr, bx, by, 2, 2);
        outlineFill(cr, c, 1.0);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// The first call rolls all 80 looks from one seed, and later calls read the stored list, so a kind
// looks the same whatever order kinds are asked for. Kinds count from 1; above 80 they wrap, so 81
// gives the same look as 1.
Look mobLook(int kind) {
    static std::set<std::tuple<int, int, uint32_t, int>> taken;
    static std::vector<Look> looks;
    if (looks.empty()) {
        Random random(20260101);
        while (looks.size() < 80) {
            Look look = rollLook(random);
            // Two looks count as equal when hair style, hat, shirt colour and top agree.
            // Differences in skin, hair colour, legwear or backpack alone are not enough, and such
            // a roll is dropped. With 7 x 6 x 14 x 4 = 2352 combinations, 80 distinct ones are
            // found easily.
            auto key = std::make_tuple(look.hairStyle, look.hat,
                                       static_cast<uint32_t>(look.shirt.r * 255) * 65536 +
                                           static_cast<uint32_t>(look.shirt.g * 255) * 256 +
                                           static_cast<uint32_t>(look.shirt.b * 255),
                                       look.top);
            if (taken.insert(key).second) looks.push_back(look);
        }
    }
    return looks[(kind - 1) % 80];
}

// Rolls a look for the body measurements, legwear, trousers colour and shoes, then fixes the
// features that make the character recognisable.
Look titleLook() {
    Random random(4242);
    Look look = rollLook(random);
    look.hat = 1;
    look.hatColour = hex(0xE53935);
    look.hairStyle = 0;
    look.hair = hex(0x5B3A21);
    look.skin = hex(0xF7D9BC);
    look.shirt = hex(0xFFD23F);
    look.shirtTrim = hex(0x1E88E5);
    look.top = 1;
    look.backpack = false;
    return look;
}

// Each stage has its own seed, such as 808 for stage 1 and 1087 for stage 10, so a target can be
// rebuilt at any time without storing it.
Look targetLook(int stage) {
    Random random(777 + stage * 31);
    return rollLook(random);
}

Look helpLook() {
    Look look = titleLook();
    auto alike = [](const Look& a, const Look& b) {
        // Exact comparison of the colour values works because both sides come from hex constants
        // through the same conversion. The title's shirt colour is not in kShirts, so the check
        // can only fire after one of the two is changed.
        return a.hairStyle == b.hairStyle && a.hat == b.hat && a.top == b.top && a.shirt.r == b.shirt.r &&
               a.shirt.g == b.shirt.g && a.shirt.b == b.shirt.b;
    };
    for (int stage = 1; stage <= 10; ++stage) {
        if (alike(look, targetLook(stage)))
            throw std::runtime_error("the help's character is dressed as the target of stage " + std::to_string(stage));
    }
    return look;
}

// Paints the whole figure in the only order in which the parts overlap correctly: legs, arms,
// torso, backpack, head, hat. It does not clear the background or set a scale, so the caller
// prepares both.
void drawFigure(cairo_t* cr, const Look& look, Pose pose) {
    Frame f = frameOf(look);
    bool front = pose == Pose::Front;
    // Seen from the front, long hair hangs behind the body, so this piece must be painted before
    // everything else.
    if (front && look.hairStyle == 1) {
        Rgb hair = look.hair;
        roundedRect(cr, f.hx - f.hr * 1.05, f.hy - 2, f.hr * 2.1, f.shoulderY + 14 - f.hy, 5);
        outlineFill(cr, hair);
    }
    drawLegs(cr, look, f);
    drawArms(cr, look, f);
    drawTorso(cr, look, f, front);
    drawBackpack(cr, look, f, front);
    if (front) {
        drawFrontHead(cr, look, f);
    } else {
        drawBackHead(cr, look, f, pose == Pose::LookLeft ? -1 : 1);
    }
    drawHat(cr, look, f, pose);
}

// Scaling the context lets the painters keep working in box units; a scale of 1.5 gives an image
// of 120 x 240 pixels.
Image figureImage(const Look& look, Pose pose, double scale) {
    Image image(static_cast<int>(std::lround(kFigureWidth * scale)),
                static_cast<int>(std::lround(kFigureHeight * scale)));
    Pen cr(image);
    cairo_scale(cr, scale, scale);
    drawFigure(cr, look, pose);
    return image;
}

// Gives the eye on the viewer's right, using the same offsets as drawFrontHead. The result is in
// box units, so a scaled image needs it multiplied by its scale.
void eyePosition(const Look& look, double& x, double& y) {
    Frame f = frameOf(look);
    x = f.hx + f.hr * 0.38;
    y = f.hy + f.hr * 0.1;
}

void faceCentre(const Look& look, double& x, double& y) {
    Frame f = frameOf(look);
    x = f.hx;
    y = f.hy + f.hr * 0.15;
}

// The 6 pixels on each side cover the arms and sleeves, which reach 5.8 past the shoulders; a
// build of 30 spans 19 to 61. The top lies 2 pixels above the skull, and hats, buns and spikes are
// not counted.
void bodySpan(const Look& look, double& left, double& right, double& top) {
    Frame f = frameOf(look);
    left = f.hx - f.sw / 2 - 6;
    right = f.hx + f.sw / 2 + 6;
    top = f.top - 2;
}

}  // namespace gen
