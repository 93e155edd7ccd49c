#include "engine/actions/Follow.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

namespace {

// Where the window's centre may sit on one axis so that a window of `halfExtent`
// each side of it stays within [low, high].
float clampCentre(float value, float halfExtent, float low, float high)
{
    const float lowest = low + halfExtent;
    const float highest = high - halfExtent;
    if (lowest > highest)
        return (low + high) * 0.5f;
    return std::clamp(value, lowest, highest);
}

} // namespace

Follow* Follow::create(Node* followed, const Rect& boundary)
{
    auto* action = new Follow();
    return autoreleasedOrNull(action, action->init(followed, boundary));
}

bool Follow::init(Node* followed, const Rect& boundary)
{
    if (!followed)
        return false;
    followed->retain();
    m_followed = followed;
    m_boundary = boundary;
    m_bounded = boundary != Rect::ZERO;
    return true;
}

Follow::~Follow()
{
    safeRelease(m_followed);
}

Follow* Follow::clone() const
{
    return create(m_followed, m_boundary);
}

Vec2 Follow::followedPointInTarget() const
{
    const Node* parent = m_followed->getParent();
    if (parent == m_target)
        return m_followed->getPosition();
    const Vec2 world = parent ? parent->convertToWorldSpace(m_followed->getPosition()) : m_followed->getPosition();
    return m_target->convertToNodeSpace(world);
}

void Follow::step(float)
{
    if (!m_target)
        return;
    const Rect window = Director::getInstance()->getVisibleRect();
    const Node* parent = m_target->getParent();
    const Rect windowInParent = parent ? parent->getWorldToNodeTransform().apply(window) : window;
    const Vec2 centre(windowInParent.getMidX(), windowInParent.getMidY());

    const AffineTransform toParent = m_target->getNodeToParentTransform();
    Vec2 point = followedPointInTarget();
    if (m_bounded) {
        // The window's extent in the target's coordinates does not depend on the target's position.
        const Size extent = toParent.inverse().apply(windowInParent).size;
        point.x = clampCentre(point.x, extent.width * 0.5f, m_boundary.getMinX(), m_boundary.getMaxX());
        point.y = clampCentre(point.y, extent.height * 0.5f, m_boundary.getMinY(), m_boundary.getMaxY());
    }
    // Moving the target moves every point of it by the same amount: put `point` on the centre.
    const Vec2 offset = toParent.apply(point) - m_target->getPosition();
    m_target->setPosition(centre - offset);
}

} // namespace engine
