#include "PauseLayer.h"

#include "engine/menus/Menu.h"

// Work in progress: replaced by the real layer.
PauseLayer* PauseLayer::create(PauseDelegate* delegate, bool isLoading)
{
    auto* layer = new PauseLayer();
    return engine::autoreleasedOrNull(layer, layer->initWithDelegate(delegate, isLoading));
}
bool PauseLayer::initWithDelegate(PauseDelegate* owner, bool)
{
    delegate = owner;
    return ModalLayer::init();
}
engine::Menu* PauseLayer::getMenu() const { return dynamic_cast<engine::Menu*>(getChildByTag(kTagGameMenu)); }
void PauseLayer::restartTouched(engine::Ref*) {}
void PauseLayer::titleTouched(engine::Ref*) {}
void PauseLayer::moreAppsTouched(engine::Ref*) {}
void PauseLayer::playTouched(engine::Ref*) {}
void PauseLayer::startMeterAnim() {}
void PauseLayer::meterUpdate(float) {}
void PauseLayer::prepareDone() {}
void PauseLayer::buildPauseMenu() {}
void PauseLayer::buildLoading() {}
