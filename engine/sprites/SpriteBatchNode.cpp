/*
 * Draws a crowd of sprites that share one texture with a single allocation from the render queue.
 * addChild admits only sprites of that texture, and draw relies on this when it casts the children
 * and writes their quads side by side.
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
    // A null texture, such as one from a failed image load, makes initWithTexture return false
    // before anything is retained.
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
    // A sprite without a frame has a null texture and is refused too.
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
    const auto& children = getChildren();
    if (children.empty())
        return;
    // Room for every child, the hidden ones' handed back: one walk over a crowd, not two.
    Quad* const room = queue.allocateQuads(m_texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, children.size());
    // `quad` moves on only for visible children, so the filled quads stay contiguous. With 5
    // children of which 2 are hidden, quad - room is 3 and 2 are given back.
    Quad* quad = room;
    for (const Node* child : children) {
        if (!child->isVisible())
            continue;
        // Only sprites are ever admitted as children.
        static_cast<const Sprite*>(child)->fillQuad(*quad++, child->getNodeToParentTransform().concat(world));
    }
    queue.giveBackQuads(children.size() - static_cast<std::size_t>(quad - room));
}

} // namespace engine
