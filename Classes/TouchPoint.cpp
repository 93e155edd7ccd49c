#include "TouchPoint.h"

TouchPoint* TouchPoint::touchPointWithParent(engine::Node* parent)
{
    auto* point = new TouchPoint();
    if (!point->init()) {
        delete point;
        return nullptr;
    }
    if (parent)
        point->setContentSize(parent->getContentSize());
    point->setAnchorPoint(engine::Vec2(0, 0));
    point->autorelease();
    return point;
}
