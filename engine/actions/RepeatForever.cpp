#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    return autoreleasedOrNull(repeat, repeat->init(action));
}

bool RepeatForever::init(ActionInterval* action)
{
    return action && initWithInner(action, action->getDuration());
}

RepeatForever* RepeatForever::clone() const
{
    return create(static_cast<ActionInterval*>(getInner()->clone()));
}

RepeatForever* RepeatForever::reverse() const
{
    auto* reversed = dynamic_cast<ActionInterval*>(getInner()->reverse());
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    double remaining = deltaSeconds;
    for (;;) {
        enterPass();
        getInner()->advance(remaining);
        if (!m_target || !getInner()->isDone())
            return;
        const double left = getInner()->getOvershoot();
        leavePass();
        // A pass that used up no time would loop for ever; the next one waits for the next tick.
        if (left >= remaining)
            return;
        remaining = left;
    }
}

} // namespace engine
