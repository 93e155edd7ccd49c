// The people of the crowd: a look (body, clothes, hair, hat, colours) drawn from
// behind with the head turned to one side, or from the front looking at the viewer.
// Figures are drawn in a box of 80 x 160 pixels with the feet on the bottom edge.
#pragma once

#include "Draw.h"

namespace gen {

enum class Pose { LookLeft, LookRight, Front };

struct Look {
    double height;     // 0.84 .. 1.0 of the box
    double build;      // shoulder width in pixels
    double headRadius;
    Rgb skin, hair, shirt, shirtTrim, bottom, shoes, hatColour, bag;
    int hairStyle;  // 0 short, 1 long, 2 ponytail, 3 bun, 4 bob, 5 spiky, 6 cropped
    int hat;        // 0 none, 1 cap, 2 beanie, 3 straw hat, 4 bowler, 5 ribbon
    int top;        // 0 t-shirt, 1 striped, 2 jacket, 3 dress
    int legs;       // 0 trousers, 1 shorts, 2 skirt
    bool backpack;
};

// Kind 1..80 of the crowd; every kind differs from every other in hair, hat or shirt.
Look mobLook(int kind);
// The target of stage 1..10.
Look targetLook(int stage);
// The character of the title screen.
Look titleLook();
// The character the help page shows looking at the player: the title's, which is no
// stage's target, so the help gives no stage away. Throws if a target wears its clothes.
Look helpLook();

constexpr int kFigureWidth = 80;
constexpr int kFigureHeight = 160;

// Draws the figure into the box (0, 0, 80, 160) of the current user space.
void drawFigure(cairo_t* cr, const Look& look, Pose pose);
// The figure as an image at the given pixels per box pixel.
Image figureImage(const Look& look, Pose pose, double scale);

// Box position of the right eye of a front-facing figure (for sparkles and close-ups).
void eyePosition(const Look& look, double& x, double& y);
// Box position of the middle of the face.
void faceCentre(const Look& look, double& x, double& y);

// Horizontal extent of the figure's body in the box, for hit rectangles.
void bodySpan(const Look& look, double& left, double& right, double& top);

}  // namespace gen
