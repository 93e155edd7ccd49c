#pragma once
// A picture of a whole play field as a play draws it, made headless: every tile,
// object and mob at 1 pixel per design unit, over the field's content rectangle
// and the half tile by which the tiles overhang it on every side. The target is
// marked in red: its hit rectangle with a line 3 pixels wide, centred on the
// pixels its edges lie in, and its bounding box with a line 1 pixel wide.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <string>

class GameLayer;
class SoftwareCanvas;

struct StagePreview {
    static constexpr float kPixelsPerUnit = 1;
    static constexpr int kHitOutline = 3;
    static constexpr int kBoxOutline = 1;
    static constexpr engine::Color4B kMark{255, 0, 0, 255};

    // The part of the field the picture shows, in play-field units: the content
    // rectangle grown by half a tile (the field's visibleRect) on every side.
    static engine::Rect areaOf(const GameLayer& field);
    // Draws the field and its marks into `canvas`; false with `error` set when
    // the picture would be beyond the canvas's bounds.
    static bool draw(const GameLayer& field, SoftwareCanvas& canvas, std::string& error);
    // Draws and writes a PNG to `file`; false with `error` set.
    static bool write(const GameLayer& field, const std::string& file, std::string& error);
};
