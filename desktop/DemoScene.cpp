/*
 * Builds a scene from a background and a square, then lets two inputs change the square: update
 * moves it by the elapsed time, and the touch listener changes its colour. Both reach it through
 * m_square, which init must fill before either runs.
 */
#include "DemoScene.h"

#include "engine/events.h"
#include "engine/scene.h"

using namespace engine;

namespace {
const Color3B kColours[] = {{240, 180, 40}, {80, 200, 120}, {90, 140, 240}, {230, 90, 90}};
}

DemoScene* DemoScene::create()
{
    // The scene is handed to the autorelease pool only after init succeeds; on failure it is
    // deleted here, so the caller gets null and owns nothing.
    auto* scene = new DemoScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool DemoScene::init()
{
    if (!Scene::init())
        return false;
    const Size window = Director::getInstance()->getWinSize();
    addChild(LayerColor::create(Color4B(24, 28, 48, 255)), 0, 1);
    m_square = LayerColor::create(Color4B(kColours[0], 255), 60, 60);
    m_square->setPosition(window.width * 0.5f - 30, window.height * 0.5f - 30);
    addChild(m_square, 1, 2);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Only a touch that begins on the square is claimed, and only a claimed touch reaches
    // onTouchEnded.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        return m_square->getBoundingBox().containsPoint(touch->getLocation());
    };
    listener->onTouchEnded = [this](Touch*, Event*) {
        // The 4 is the number of entries in kColours and must change with it.
        m_colourIndex = (m_colourIndex + 1) % 4;
        m_square->setColor(kColours[m_colourIndex]);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, m_square);
    scheduleUpdate();
    return true;
}

void DemoScene::update(float deltaSeconds)
{
    const float width = Director::getInstance()->getWinSize().width;
    Vec2 position = m_square->getPosition();
    position.x += m_velocity * deltaSeconds;
    if (position.x < 0 || position.x + m_square->getContentSize().width > width) {
        m_velocity = -m_velocity;
        // In a width of 320 the 60-unit square may go up to x = 260; a step to 260.8 is pulled
        // back there. Left outside, it could still be out after a shorter next step and turn round
        // again.
        position.x = std::clamp(position.x, 0.0f, width - m_square->getContentSize().width);
    }
    m_square->setPosition(position);
}
