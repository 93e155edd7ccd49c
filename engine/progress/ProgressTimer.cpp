/*
 * Draws a sprite cut down to a rectangle that depends on a percentage, a midpoint and a change
 * rate for each axis. The setters clamp and store their values, and the geometry is worked out
 * afresh in draw(). There getShownFraction() gives the visible part in 0..1, the sprite fills a
 * quad for its whole picture, and the corners of the visible part are interpolated from that quad.
 * The timer holds its own reference to the sprite, given up in the destructor.
 */
#include "engine/progress/ProgressTimer.h"

#include "engine/base/JsonText.h"
#include "engine/renderer/RenderQueue.h"
#include "engine/sprites/Sprite.h"

#include <algorithm>

namespace engine {

namespace {

// Position and texture coordinates are interpolated, but the colour is simply that of `from`;
// draw() sets the colour of every corner afterwards.
Vertex lerp(const Vertex& from, const Vertex& to, float t)
{
    Vertex v = from;
    v.x = from.x + (to.x - from.x) * t;
    v.y = from.y + (to.y - from.y) * t;
    v.u = from.u + (to.u - from.u) * t;
    v.v = from.v + (to.v - from.v) * t;
    return v;
}

// The point at fractions (s, t) of a quad: bilinear in position and texture coordinates,
// which is exact for the affine images of rectangles that quads are.
Vertex pointOf(const Quad& quad, float s, float t)
{
    const Vertex bottom = lerp(quad.corners[0], quad.corners[1], s);
    const Vertex top = lerp(quad.corners[2], quad.corners[3], s);
    return lerp(bottom, top, t);
}

// Treats 255 as one and rounds down: 255 times 255 stays 255, 128 times 128 gives 64. The product
// is computed as int, so it does not overflow eight bits.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b)
{
    return static_cast<std::uint8_t>(a * b / 255);
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    return autoreleasedOrNull(timer, timer->initWithSprite(sprite));
}

ProgressTimer::~ProgressTimer()
{
    safeRelease(m_sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!sprite || !Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setPercentage(float percentage)
{
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (!sprite)
        return;
    // The content size is taken from the sprite here and not in draw(), so a later change of the
    // sprite's size does not reach the timer by itself.
    assignRetained(m_sprite, sprite);
    setContentSize(sprite->getContentSize());
}

Rect ProgressTimer::getShownFraction() const
{
    // Along an axis that changes, the shown length is the percentage; along one that does
    // not, it is all of it. The shown span sits around the midpoint, pushed back inside
    // 0..1 where it would stick out.
    const float alpha = m_percentage / 100.0f;
    // At 25 percent with rate (1, 0) and midpoint (0, 0), halfX is 0.125 and halfY 0.5. The spans
    // -0.125..0.125 and -0.5..0.5 are then pushed to 0..0.25 and 0..1, the left quarter at full
    // height.
    const float halfX = ((1 - m_barChangeRate.x) + alpha * m_barChangeRate.x) * 0.5f;
    const float halfY = ((1 - m_barChangeRate.y) + alpha * m_barChangeRate.y) * 0.5f;
    float minX = m_midpoint.x - halfX, maxX = m_midpoint.x + halfX;
    float minY = m_midpoint.y - halfY, maxY = m_midpoint.y + halfY;
    // Both ends move by the same amount, so the length is kept. It is at most 1, so correcting one
    // end does not push the other one out.
    if (minX < 0) {
        maxX -= minX;
        minX = 0;
    }
    if (maxX > 1) {
        minX -= maxX - 1;
        maxX = 1;
    }
    if (minY < 0) {
        maxY -= minY;
        minY = 0;
    }
    if (maxY > 1) {
        minY -= maxY - 1;
        maxY = 1;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& world) const
{
    if (!m_sprite || !m_sprite->getSpriteFrame())
        return;
    const Rect shown = getShownFraction();
    // At 0 percent an axis with rate 1 has no length, and no quad is requested. With rate (0, 0)
    // the whole sprite shows at any percentage.
    if (shown.size.width <= 0 || shown.size.height <= 0)
        return;
    Quad whole;
    m_sprite->fillQuad(whole, world);
    Quad& quad = *queue.allocateQuads(m_sprite->getTexture(), m_sprite->getGLProgram(),
                                      BlendFunc::ALPHA_PREMULTIPLIED, 1);
    // The second fraction runs from the bottom edge to the top, so a midpoint y of 0 grows the bar
    // upwards from the bottom.
    quad.corners[0] = pointOf(whole, shown.getMinX(), shown.getMinY());
    quad.corners[1] = pointOf(whole, shown.getMaxX(), shown.getMinY());
    quad.corners[2] = pointOf(whole, shown.getMinX(), shown.getMaxY());
    quad.corners[3] = pointOf(whole, shown.getMaxX(), shown.getMaxY());

    const Color3B& own = m_sprite->getColor();
    const Color3B& displayed = getDisplayedColor();
    // The colour channels are multiplied by this combined alpha as well, because the blend
    // function used here expects premultiplied colours. White at alpha 128 becomes 128 in every
    // channel.
    const std::uint8_t alpha = multiply(m_sprite->getOpacity(), getDisplayedOpacity());
    const Color4B colour(multiply(multiply(own.r, displayed.r), alpha), multiply(multiply(own.g, displayed.g), alpha),
                         multiply(multiply(own.b, displayed.b), alpha), alpha);
    for (Vertex& corner : quad.corners)
        corner.color = colour;
}

std::string ProgressTimer::describeForDump() const
{
    std::string text = "\"percentage\": ";
    appendJsonNumber(text, m_percentage);
    return text;
}

} // namespace engine
