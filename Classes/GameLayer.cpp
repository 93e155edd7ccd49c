#include "GameLayer.h"

#include "GameScene.h"
#include "InputLayer.h"

// Work in progress: replaced by the real play field.
GameLayer* GameLayer::create()
{
    auto* layer = new GameLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
}
GameLayer::~GameLayer() = default;
bool GameLayer::init() { return Node::init(); }
void GameLayer::changeTouchStatus(InputLayer::TouchStatus) {}
void GameLayer::changeTouchMoved(const engine::Vec2&) {}
void GameLayer::touchBegan(const engine::Vec2&) {}
void GameLayer::touchMoved(const engine::Vec2&) {}
void GameLayer::touchEnded(const engine::Vec2&) {}
void GameLayer::onEnter() { Node::onEnter(); }
void GameLayer::onExit() { Node::onExit(); }
void GameLayer::onEnterTransitionDidFinish() { Node::onEnterTransitionDidFinish(); }
void GameLayer::update(float) {}
GameScene* GameLayer::getGameScene() const { return dynamic_cast<GameScene*>(getParent()); }
InputLayer* GameLayer::getInputLayer() const { return dynamic_cast<InputLayer*>(getChildByTag(kTagInputLayer)); }
engine::Vec2 GameLayer::clampToCamera(const engine::Vec2& position) const { return position; }
void GameLayer::cameraReset() {}
void GameLayer::showDebugView(const engine::Rect&, const engine::Color4B&, int) {}
void GameLayer::showDebugView(const engine::Rect&, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, int) {}
void GameLayer::nodeRemoveFromParentAndCleanup(engine::Node*) {}
void GameLayer::animationMob(engine::Sprite*, std::string, int) {}
void GameLayer::animationTarget(engine::Sprite*, std::string, int) {}
void GameLayer::hint() {}
void GameLayer::createEffectLayer() {}
void GameLayer::createXMark(const engine::Vec2&) {}
void GameLayer::createOMark(const engine::Vec2&) {}
void GameLayer::gameStart() {}
void GameLayer::gameEnd() {}
