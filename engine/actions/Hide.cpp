/*
 * Clears the target's visible flag whatever the progress, and does nothing without a target; the
 * reverse is a Show.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

Hide* Hide::create()
{
    return autoreleasedOrNull(new Hide(), true);
}

Hide* Hide::clone() const
{
    return create();
}

FiniteTimeAction* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float)
{
    if (m_target)
        m_target->setVisible(false);
}

} // namespace engine
