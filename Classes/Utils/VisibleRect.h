#pragma once
// The part of the design area that the device shows, and nine named points on
// its edges and centre, in design units (origin bottom left, y up). Every call
// reads the view's current visible rectangle first, so the answers follow the
// view when it changes.

#include "engine/base/Geometry.h"

class VisibleRect {
public:
    VisibleRect() = delete;

    static engine::Rect getVisibleRect();

    static engine::Point left();
    static engine::Point right();
    static engine::Point top();
    static engine::Point bottom();
    static engine::Point center();
    static engine::Point leftTop();
    static engine::Point rightTop();
    static engine::Point leftBottom();
    static engine::Point rightBottom();

private:
    static void lazyInit();

    static engine::Rect s_visibleRect;
};
