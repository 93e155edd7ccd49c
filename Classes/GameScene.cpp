#include "GameScene.h"

#include "GameLayer.h"
#include "InputLayer.h"
#include "MeterSprite.h"
#include "PauseLayer.h"

#include "engine/menus/Menu.h"

// Work in progress: replaced by the real scene.
GameScene* GameScene::sceneWithGameMode(GameMode mode, int stage) { return createWithGameMode(mode, stage); }
GameScene* GameScene::createWithGameMode(GameMode mode, int stage)
{
    auto* scene = new GameScene();
    return engine::autoreleasedOrNull(scene, scene->initWithGameMode(mode, stage));
}
bool GameScene::initWithGameMode(GameMode mode, int stage)
{
    if (!Scene::init())
        return false;
    gameMode = mode;
    stageNo = stage;
    addChild(GameLayer::create(), kTagGameLayer, kTagGameLayer);
    addChild(PauseLayer::create(this, true), kTagLoadLayer, kTagLoadLayer);
    return true;
}
GameScene::~GameScene() = default;
void GameScene::restartTouched() {}
void GameScene::titleTouched() {}
void GameScene::moreAppsTouched() {}
void GameScene::playTouched() {}
void GameScene::onEnter() { Scene::onEnter(); }
void GameScene::onExit() { Scene::onExit(); }
void GameScene::update(float) {}
GameLayer* GameScene::getGameLayer() const { return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer)); }
InputLayer* GameScene::getInputLayer() const
{
    GameLayer* layer = getGameLayer();
    return layer ? layer->getInputLayer() : nullptr;
}
MeterSprite* GameScene::getMeterSprite() const { return dynamic_cast<MeterSprite*>(getChildByTag(kTagMeter)); }
engine::Menu* GameScene::getPauseMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagHudMenu)); }
PauseLayer* GameScene::getLoadLayer() const { return dynamic_cast<PauseLayer*>(getChildByTag(kTagLoadLayer)); }
void GameScene::hideInfoBar() {}
void GameScene::hintTouched(engine::Ref*) {}
void GameScene::resetTouched(engine::Ref*) {}
void GameScene::pauseTouched(engine::Ref*) {}
void GameScene::gameTapStart() {}
void GameScene::gameStart() { isGameStart = true; }
void GameScene::addTimer(float seconds) { timer += seconds; }
float GameScene::getPersent() const { return 0; }
void GameScene::createCountDown() { isCountDown = true; }
void GameScene::removeCountDown() {}
void GameScene::gameEnd(bool clear)
{
    isGameOver = true;
    isGameClear = clear;
}
void GameScene::gameClear() {}
void GameScene::pauseGame(bool) {}
void GameScene::clockUpdate(float) {}
std::int64_t GameScene::getBestPoint(GameMode, int) { return 0; }
void GameScene::setBestPoint(GameMode, int, std::int64_t) {}
void GameScene::buildHud() {}
void GameScene::setHudEnabled(bool) {}
void GameScene::setTouchEnabled(bool) {}
void GameScene::insertBestScore() {}
