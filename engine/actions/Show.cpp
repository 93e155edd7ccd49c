/*
 * Makes the target node visible on update, whatever the progress, and does nothing without a
 * target; its reverse is a hide.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace engine {

Show* Show::create()
{
    return autoreleasedOrNull(new Show(), true);
}

Show* Show::clone() const
{
    return create();
}

FiniteTimeAction* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float)
{
    if (m_target)
        m_target->setVisible(true);
}

} // namespace engine
