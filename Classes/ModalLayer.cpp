#include "ModalLayer.h"

// Work in progress: replaced by the real layer.
ModalLayer* ModalLayer::create()
{
    auto* layer = new ModalLayer();
    return engine::autoreleasedOrNull(layer, layer->init());
}
bool ModalLayer::init() { return Layer::init(); }
void ModalLayer::onEnter() { Layer::onEnter(); }
void ModalLayer::onExit() { Layer::onExit(); }
void ModalLayer::menuCloseCallBack(engine::Ref*) { removeFromParentAndCleanup(true); }
