#pragma once
// A one-shot effect: the eight "main_effect" frames at 0.1 s each, then a fade out
// over 0.1 s (0.9 s in all). It stays in its parent, transparent, when it is done;
// removing it is the owner's task.

#include "engine/sprites/Sprite.h"

class ExplosionSprite : public engine::Sprite {
public:
    static ExplosionSprite* create();
    bool init() override;
    void startAction();

private:
    ExplosionSprite() = default;
};
