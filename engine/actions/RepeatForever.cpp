/*
 * Restarts one inner action each time it ends, handing the unused seconds of a tick to the next
 * pass. The m_innerStarted flag tells whether a pass is running; advance, stop and the idle count
 * all depend on it.
 */
#include "engine/actions/RepeatForever.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    return autoreleasedOrNull(repeat, repeat->init(action));
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action)
        return false;
    action->retain();
    m_inner = action;
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever()
{
    safeRelease(m_inner);
}

RepeatForever* RepeatForever::clone() const
{
    return create(static_cast<ActionInterval*>(m_inner->clone()));
}

RepeatForever* RepeatForever::reverse() const
{
    // The cast gives null both when there is no reverse and when the reverse is not an interval
    // action, which this class cannot hold.
    auto* reversed = dynamic_cast<ActionInterval*>(m_inner->reverse());
    return reversed ? create(reversed) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_innerStarted = false;
}

void RepeatForever::stop()
{
    if (m_innerStarted)
        m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void RepeatForever::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    double remaining = deltaSeconds;
    for (;;) {
        if (!m_innerStarted) {
            m_inner->startWithTarget(m_target);
            m_innerStarted = true;
        }
        // With an inner action of 0.5 seconds, a tick of 1.25 leaves 0.75 after one pass and 0.25
        // after the second; the third pass takes that 0.25 and stays running.
        m_inner->advance(remaining);
        if (!m_target || !m_inner->isDone())
            return;
        const double left = m_inner->getOvershoot();
        m_inner->stop();
        m_innerStarted = false;
        // A pass that used up no time would loop for ever; the next one waits for the next tick.
        if (left >= remaining)
            return;
        remaining = left;
    }
}

std::uint64_t RepeatForever::getIdleSteps(double deltaSeconds) const
{
    // With no pass running, the next tick has to start one, so it cannot be skipped.
    if (!m_innerStarted)
        return 0;
    return idleStepsWith(m_inner->getIdleSteps(deltaSeconds), deltaSeconds);
}

void RepeatForever::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    skipElapsed(deltaSeconds, steps);
    m_inner->skipIdleSteps(deltaSeconds, steps);
}

} // namespace engine
