/*
 * Builds a scene as a node of the director's window size, anchored at its middle but positioned
 * without regard to that anchor.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create()
{
    auto* scene = new Scene();
    return autoreleasedOrNull(scene, scene->init());
}

Scene::Scene()
{
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Scene::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

} // namespace engine
