#include "engine/sprites/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile, std::size_t capacity)
{
    return createWithTexture(TextureCache::getInstance().addImage(imageFile), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity)
{
    auto* batch = new SpriteBatchNode();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode()
{
    safeRelease(m_texture);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity)
{
    if (!texture || !Node::init())
        return false;
    assignRetained(m_texture, texture);
    reserveChildren(capacity);
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != m_texture) {
        logError("sprites", "batch node of '%s' refuses a child of another texture", m_texture->getPath().c_str());
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

} // namespace engine
