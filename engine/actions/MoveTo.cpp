/*
 * Takes the target's position at the start and sets a point on the line from there to the end on
 * each update.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float seconds, const Vec2& position)
{
    auto* action = new MoveTo();
    return autoreleasedOrNull(action, action->init(seconds, position));
}

bool MoveTo::init(float seconds, const Vec2& position)
{
    m_end = position;
    return initWithDuration(seconds);
}

MoveTo* MoveTo::clone() const
{
    return create(m_duration, m_end);
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float progress)
{
    if (!m_target)
        return;
    // The end is set as stored, since m_start + (m_end - m_start) may round to a slightly
    // different point.
    m_target->setPosition(progress >= 1 ? m_end : m_start + (m_end - m_start) * progress);
}

} // namespace engine
