/*
 * Takes the target's position at the start and sets start plus a share of the offset on each
 * update.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float seconds, const Vec2& delta)
{
    auto* action = new MoveBy();
    return autoreleasedOrNull(action, action->init(seconds, delta));
}

bool MoveBy::init(float seconds, const Vec2& delta)
{
    m_delta = delta;
    return initWithDuration(seconds);
}

MoveBy* MoveBy::clone() const
{
    return create(m_duration, m_delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float progress)
{
    if (!m_target)
        return;
    // Worked out from m_start and not from the current position, so rounding does not build up,
    // but a position set by other code during the move is overwritten.
    m_target->setPosition(m_start + m_delta * (progress >= 1 ? 1.0f : progress));
}

} // namespace engine
