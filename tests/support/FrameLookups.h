#pragma once
// What tests ask of sprite frames: a frame's size as the shipped sheets give it
// (the formulas of a layout are computed from it), and the frame a node shows.

#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <string>

// The frame's original size in design units; zero when no loaded sheet has it.
inline engine::Size frameSize(const char* name)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    return frame ? frame->getOriginalSize() : engine::Size();
}

// The name of the frame a sprite shows; empty for anything else.
inline std::string frameOf(const engine::Node* node)
{
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : std::string();
}
