/*
 * Creates the marker, gives it the parent's size only if init succeeded, and returns it
 * autoreleased, or null when init failed.
 */
#include "TouchPoint.h"

TouchPoint* TouchPoint::touchPointWithParent(engine::Node* parent)
{
    auto* point = new TouchPoint();
    const bool initialised = point->init();
    if (initialised) {
        if (parent)
            point->setContentSize(parent->getContentSize());
        point->setAnchorPoint(engine::Vec2(0, 0));
    }
    return engine::autoreleasedOrNull(point, initialised);
}
