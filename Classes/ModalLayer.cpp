#include "ModalLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Director.h"

using namespace engine;

ModalLayer* ModalLayer::create()
{
    auto* layer = new ModalLayer();
    return autoreleasedOrNull(layer, layer->init());
}

bool ModalLayer::init()
{
    return Layer::init();
}

void ModalLayer::onEnter()
{
    Layer::onEnter();
    // Bound to the layer itself, so its own menus (drawn above it) are asked first.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ModalLayer::onExit()
{
    // The director may already be going away when a whole scene is torn down.
    if (Director* director = Director::getInstanceIfAlive())
        if (EventDispatcher* dispatcher = director->getEventDispatcher())
            dispatcher->removeEventListenersForTarget(this);
    Layer::onExit();
}

void ModalLayer::menuCloseCallBack(Ref*)
{
    removeFromParentAndCleanup(true);
}
