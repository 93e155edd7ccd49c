/*
 * Sets the stored position on the target whatever the progress, and does nothing without a target;
 * a copy carries the same position.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace engine {

Place* Place::create(const Vec2& position)
{
    auto* action = new Place();
    action->m_position = position;
    return autoreleasedOrNull(action, true);
}

Place* Place::clone() const
{
    return create(m_position);
}

void Place::update(float)
{
    if (m_target)
        m_target->setPosition(m_position);
}

} // namespace engine
