/*
 * The constructor sets the placement and cascade flags, then init copies the director's window
 * size once, so a later window change leaves the layer's size alone.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create()
{
    auto* layer = new Layer();
    return autoreleasedOrNull(layer, layer->init());
}

Layer::Layer()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

} // namespace engine
