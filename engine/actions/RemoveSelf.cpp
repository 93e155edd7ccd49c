#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    return autoreleasedOrNull(action, true);
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(m_cleanup);
}

void RemoveSelf::update(float)
{
    // The clean-up stops this action and clears m_target on the way.
    if (Node* target = m_target)
        target->removeFromParentAndCleanup(m_cleanup);
}

} // namespace engine
