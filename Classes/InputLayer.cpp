#include "InputLayer.h"

#include "GameScene.h"
#include "TouchDelegate.h"

// Work in progress: replaced by the real layer.
InputLayer* InputLayer::create()
{
    auto* layer = new InputLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
}
InputLayer::~InputLayer() = default;
bool InputLayer::init() { return Layer::init(); }
TouchDelegate* InputLayer::getTouchDelegate() const { return touchDelegate; }
void InputLayer::setTouchDelegate(TouchDelegate* delegate) { touchDelegate = delegate; }
void InputLayer::setTouchEnabled(bool enabled) { touchEnabled = enabled; }
void InputLayer::setTouchMode(TouchMode mode) { touchMode = mode; }
GameScene* InputLayer::getGameScene() const
{
    return getParent() ? dynamic_cast<GameScene*>(getParent()->getParent()) : nullptr;
}
bool InputLayer::isInGame() const { return false; }
void InputLayer::setTouchStatus(const engine::Vec2&, bool) {}
void InputLayer::setTouchMoved(const engine::Vec2&) {}
bool InputLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void InputLayer::onTouchMoved(engine::Touch*, engine::Event*) {}
void InputLayer::onTouchEnded(engine::Touch*, engine::Event*) {}
void InputLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
void InputLayer::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
void InputLayer::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
void InputLayer::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}
void InputLayer::registerListener() {}
void InputLayer::unregisterListener() {}
