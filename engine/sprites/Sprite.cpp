/*
 * Builds sprites from files, textures or frames and turns the current frame into one textured
 * quad. The initialisers narrow down to initWithSpriteFrame: a file becomes a texture, a texture
 * becomes a frame covering all of it, and a name is looked up in the frame cache. Setting a frame
 * or a flip runs placePicture, which stores corners and texture coordinates in m_picture. Drawing
 * then only transforms those corners and adds the colour, either through draw or, under a batch
 * node, through fillQuad called by the parent.
 */
#include "engine/sprites/Sprite.h"

#include "engine/renderer/GLProgram.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {
// Initialisation runs after construction so that a step that fails can report it as a bool, and
// the factory can then return null.
template <typename Init>
Sprite* makeSprite(Sprite* sprite, Init init)
{
    return autoreleasedOrNull(sprite, init(sprite));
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
    safeRelease(m_program);
}

bool Sprite::init()
{
    return initEmpty();
}

bool Sprite::initEmpty()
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
    // A file that could not be loaded arrives here as a null texture and ends the initialisation.
    if (!texture)
        return false;
    const Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture, whole));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    // Not the virtual init(): subclasses build their init() on these initialisers.
    if (!frame || !initEmpty())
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
    // An unknown name also ends here as null, so the sprite keeps the frame it had.
    if (!frame)
        return;
    // The frame must be stored before placePicture, which reads m_frame and, through getTexture,
    // its texture.
    assignRetained(m_frame, frame);
    setContentSize(frame->getOriginalSize());
    placePicture();
}

void Sprite::setFlippedX(bool flipped)
{
    // A flip set before there is a frame is only remembered; placePicture applies it once a frame
    // arrives.
    m_flippedX = flipped;
    placePicture();
}

void Sprite::setFlippedY(bool flipped)
{
    m_flippedY = flipped;
    placePicture();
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
    // With no parent, or a parent of another type, the cast gives null.
    return dynamic_cast<SpriteBatchNode*>(getParent());
}

void Sprite::setGLProgram(GLProgram* program)
{
    assignRetained(m_program, program);
}

void Sprite::draw(RenderQueue& queue, const AffineTransform& world) const
{
    if (!m_frame)
        return;
    // The blend function has to match the premultiplied colour that fillQuad writes.
    fillQuad(*queue.allocateQuads(getTexture(), m_program, BlendFunc::ALPHA_PREMULTIPLIED, 1), world);
}

void Sprite::placePicture()
{
    if (!m_frame)
        return;
    // The packer may have trimmed the picture: the frame's rectangle sits inside the
    // original size, moved by the offset from the centre. Mirroring mirrors that place
    // across the original size too.
    const Rect rect = m_frame->getRect();
    const Size original = m_frame->getOriginalSize();
    const Vec2 offset = m_frame->getOffset();
    // With an original size of 100 x 80, a rectangle of 40 x 20 and an offset of (10, 5), left is
    // 30 + 10 = 40 and bottom is 30 + 5 = 35. Flipped in x, left becomes 100 - 40 - 40 = 20.
    float left = (original.width - rect.size.width) * 0.5f + offset.x;
    float bottom = (original.height - rect.size.height) * 0.5f + offset.y;
    if (m_flippedX)
        left = original.width - left - rect.size.width;
    if (m_flippedY)
        bottom = original.height - bottom - rect.size.height;
    const float right = left + rect.size.width;
    const float top = bottom + rect.size.height;

    // Positions above are in design units, but texture coordinates are ratios of pixels to pixels,
    // so the content scale plays no part in them.
    const Texture2D* texture = getTexture();
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    const Rect& pixels = m_frame->getRectInPixels();
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-left, top-right.
    Vec2* uv = m_picture.texCoords;
    if (m_frame->isRotated()) {
        // Packed turned a quarter clockwise: the picture's top edge runs down the region's right side.
        const float u0 = pixels.origin.x / width, u1 = (pixels.origin.x + pixels.size.height) / width;
        const float v0 = pixels.origin.y / height, v1 = (pixels.origin.y + pixels.size.width) / height;
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v0};
        uv[3] = {u1, v1};
    } else {
        const float u0 = pixels.origin.x / width, u1 = (pixels.origin.x + pixels.size.width) / width;
        const float v0 = pixels.origin.y / height, v1 = (pixels.origin.y + pixels.size.height) / height;
        // Row 0 is the top of the texture, so v0 belongs to the picture's top corners and v1 to
        // its bottom ones.
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u1, v0};
    }
    // The corners keep their places and only the texture coordinates change hands. As they are
    // already listed by picture corner, the same swaps serve rotated and upright frames.
    if (m_flippedX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (m_flippedY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    m_picture.corners[0] = {left, bottom};
    m_picture.corners[1] = {right, bottom};
    m_picture.corners[2] = {left, top};
    m_picture.corners[3] = {right, top};
}

void Sprite::fillQuad(Quad& quad, const AffineTransform& world) const
{
    const std::uint8_t alpha = getDisplayedOpacity();
    const Color3B& colour = getDisplayedColor();
    // The colour channels are scaled by the displayed opacity here, so that fading dims colour and
    // alpha together.
    const Color4B premultiplied(premultiplyAlpha(colour.r, alpha), premultiplyAlpha(colour.g, alpha),
                                premultiplyAlpha(colour.b, alpha), alpha);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = world.apply(m_picture.corners[i]);
        quad.corners[i] = Vertex{p.x, p.y, premultiplied, m_picture.texCoords[i].x, m_picture.texCoords[i].y};
    }
}

} // namespace engine
