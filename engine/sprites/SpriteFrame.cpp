/*
 * Builds texture rectangles and converts their measures to design units on demand. Pixel values
 * are what is stored, and each conversion divides by the Director's scale factor of that moment,
 * so a new factor shows at the next call: 64 pixels at factor 2 read as 32. The frame holds its
 * own reference to the texture.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/scene/Director.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

namespace {
float scale()
{
    return Director::getInstance()->getContentScaleFactor();
}
} // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels)
{
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    assignRetained(frame->m_texture, texture);
    frame->m_rectInPixels = rectInPixels;
    frame->m_rotated = rotated;
    frame->m_offsetInPixels = offsetInPixels;
    frame->m_originalSizeInPixels = originalSizeInPixels;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rectInPixels)
{
    // An untrimmed picture: no rotation, no offset, and an original size equal to the rectangle's
    // own.
    return createWithTexture(texture, rectInPixels, false, Vec2::ZERO, rectInPixels.size);
}

SpriteFrame::~SpriteFrame()
{
    safeRelease(m_texture);
}

Rect SpriteFrame::getRect() const
{
    const float s = scale();
    return {m_rectInPixels.origin / s, m_rectInPixels.size / s};
}

Vec2 SpriteFrame::getOffset() const
{
    return m_offsetInPixels / scale();
}

Size SpriteFrame::getOriginalSize() const
{
    return m_originalSizeInPixels / scale();
}

} // namespace engine
