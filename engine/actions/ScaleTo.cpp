/*
 * Reads both scale factors of the target at the start and moves each towards its own end value on
 * each update. The one-scale create passes the same value for both axes.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float seconds, float scale)
{
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY)
{
    auto* action = new ScaleTo();
    return autoreleasedOrNull(action, action->init(seconds, scaleX, scaleY));
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY)
{
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(seconds);
}

ScaleTo* ScaleTo::clone() const
{
    return create(m_duration, m_endX, m_endY);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so that a scale left by an earlier action is the one
    // used.
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    if (!m_target)
        return;
    // Going from 1 to 3, progress 0.25 gives 1.5; at the end the stored values are set without
    // arithmetic, free of rounding.
    if (progress >= 1)
        m_target->setScale(m_endX, m_endY);
    else
        m_target->setScale(m_startX + (m_endX - m_startX) * progress, m_startY + (m_endY - m_startY) * progress);
}

} // namespace engine
