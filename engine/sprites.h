#pragma once
// Textures, sprite frames and sheets, sprites and batch nodes.
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"
