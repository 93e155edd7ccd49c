#pragma once
// A layer that takes every touch that nothing drawn above it takes, so that
// nothing beneath it receives one while it is in the scene.

#include "engine/scene/Layer.h"

class ModalLayer : public engine::Layer {
public:
    static ModalLayer* create();
    bool init() override;
    // Registers the swallowing listener; exiting removes every listener of the layer.
    void onEnter() override;
    void onExit() override;

    // Removes the layer from its parent, with clean-up.
    virtual void menuCloseCallBack(engine::Ref* sender);

protected:
    ModalLayer() = default;
};
