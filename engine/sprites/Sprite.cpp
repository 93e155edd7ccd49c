#include "engine/sprites/Sprite.h"

#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init init)
{
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
} // namespace

Sprite* Sprite::create()
{
    return makeSprite(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& imageFile)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithFile(imageFile); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return makeSprite(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite::~Sprite()
{
    safeRelease(m_frame);
}

bool Sprite::init()
{
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return Node::init();
}

bool Sprite::initWithFile(const std::string& imageFile)
{
    return initWithTexture(TextureCache::getInstance().addImage(imageFile));
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture)
        return false;
    const Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, whole));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !init())
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    assignRetained(m_frame, frame);
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Texture2D* Sprite::getTexture() const
{
    return m_frame ? m_frame->getTexture() : nullptr;
}

SpriteBatchNode* Sprite::getBatchNode() const
{
    return dynamic_cast<SpriteBatchNode*>(getParent());
}

} // namespace engine
