#pragma once
// A node whose children are sprites of one texture, drawn together in one draw
// call, in their drawing order (z-order, then the order they were added).

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    // `capacity` is how many children to make room for at once.
    static SpriteBatchNode* create(const std::string& imageFile, std::size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = 29);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return m_texture; }

    // Only sprites of the batch's texture may join; anything else is refused with an error line.
    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    // Every visible child sprite in one allocation of the queue: one draw call.
    void draw(RenderQueue& queue, const AffineTransform& world) const override;
    bool drawsOwnChildren() const override { return true; }

private:
    SpriteBatchNode() = default;
    bool initWithTexture(Texture2D* texture, std::size_t capacity);

    Texture2D* m_texture = nullptr;
};

} // namespace engine
