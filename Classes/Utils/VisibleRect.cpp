/*
 * Derives each point from the minimum, middle and maximum coordinates of one rectangle. That
 * rectangle is fetched from the Director before each answer, so the static member only carries it
 * from the read to the use, and the Director must be available whenever a point is asked for.
 */
#include "Utils/VisibleRect.h"

#include "engine/scene/Director.h"

engine::Rect VisibleRect::s_visibleRect;

// Despite the name nothing is cached: each call overwrites the rectangle.
void VisibleRect::lazyInit()
{
    s_visibleRect = engine::Director::getInstance()->getVisibleRect();
}

engine::Rect VisibleRect::getVisibleRect()
{
    lazyInit();
    return s_visibleRect;
}

engine::Point VisibleRect::left()
{
    lazyInit();
    return {s_visibleRect.getMinX(), s_visibleRect.getMidY()};
}

engine::Point VisibleRect::right()
{
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMidY()};
}

engine::Point VisibleRect::top()
{
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMaxY()};
}

engine::Point VisibleRect::bottom()
{
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMinY()};
}

engine::Point VisibleRect::center()
{
    lazyInit();
    return {s_visibleRect.getMidX(), s_visibleRect.getMidY()};
}

// For a rectangle at (0, 60) sized 640 by 840 this gives (0, 900), and center() gives (320, 480).
engine::Point VisibleRect::leftTop()
{
    lazyInit();
    return {s_visibleRect.getMinX(), s_visibleRect.getMaxY()};
}

engine::Point VisibleRect::rightTop()
{
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMaxY()};
}

engine::Point VisibleRect::leftBottom()
{
    lazyInit();
    return {s_visibleRect.getMinX(), s_visibleRect.getMinY()};
}

engine::Point VisibleRect::rightBottom()
{
    lazyInit();
    return {s_visibleRect.getMaxX(), s_visibleRect.getMinY()};
}
