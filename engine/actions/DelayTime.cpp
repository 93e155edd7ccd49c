/*
 * Overrides no per-tick update: a wait only works out, from its elapsed time, how many ticks can
 * pass before its end, and books them in one go.
 */
#include "engine/actions/DelayTime.h"

#include "engine/actions/IdleSteps.h"

namespace engine {

DelayTime* DelayTime::create(float seconds)
{
    auto* action = new DelayTime();
    return autoreleasedOrNull(action, action->initWithDuration(seconds));
}

DelayTime* DelayTime::clone() const
{
    return create(m_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(m_duration);
}

std::uint64_t DelayTime::getIdleSteps(double deltaSeconds) const
{
    // With 0.25 of 1 second elapsed and ticks of 0.25, the sums 0.5 and 0.75 stay below the end,
    // so 2 ticks are idle and the third ends the wait.
    return idle_steps::stepsBelow(m_elapsed, deltaSeconds, m_duration);
}

void DelayTime::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    skipElapsed(deltaSeconds, steps);
}

} // namespace engine
