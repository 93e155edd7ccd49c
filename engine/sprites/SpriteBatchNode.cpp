/*
 * Draws the visible sprites under one node through a single allocation of quads. This rests on
 * addChild, which turns away any child that is not a sprite of the batch's texture, so draw can
 * cast children without a check and give the queue one texture for them all. The texture is
 * retained at init and released by the destructor.
 */
#include "engine/sprites/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/renderer/RenderQueue.h"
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
    return autoreleasedOrNull(batch, batch->initWithTexture(texture, capacity));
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

namespace engine {

void SpriteBatchNode::draw(RenderQueue& queue, const AffineTransform& world) const
{
    // The quads are taken in one go, so the visible children are counted first. Both loops must
    // use the same test, or the fill would run past the allocation or leave quads unset: 5
    // children with 2 hidden ask for 3 quads.
    std::size_t visible = 0;
    for (const Node* child : getChildren())
        visible += child->isVisible() ? 1 : 0;
    if (visible == 0)
        return;
    Quad* quads = queue.allocateQuads(m_texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, visible);
    for (const Node* child : getChildren()) {
        if (!child->isVisible())
            continue;
        // Only sprites are ever admitted as children.
        static_cast<const Sprite*>(child)->fillQuad(*quads++, child->getNodeToParentTransform().concat(world));
    }
}

} // namespace engine
