/*
 * Holds the inner action and keeps in m_innerStarted whether a pass is open. enterPass starts the
 * inner action only when none is open, so one pass can span many ticks until leavePass closes it.
 * Idle steps are asked of the inner action.
 */
#include "engine/actions/RepeatedAction.h"

namespace engine {

bool RepeatedAction::initWithInner(FiniteTimeAction* action, double duration)
{
    if (!action)
        return false;
    action->retain();
    m_inner = action;
    return initWithDuration(static_cast<float>(duration));
}

RepeatedAction::~RepeatedAction()
{
    safeRelease(m_inner);
}

void RepeatedAction::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_innerStarted = false;
}

void RepeatedAction::stop()
{
    // Between passes leavePass has already stopped the inner action, so it is not stopped twice.
    if (m_innerStarted)
        m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void RepeatedAction::enterPass()
{
    if (!m_innerStarted) {
        m_inner->startWithTarget(m_target);
        m_innerStarted = true;
    }
}

void RepeatedAction::leavePass()
{
    m_inner->stop();
    m_innerStarted = false;
}

std::uint64_t RepeatedAction::getIdleSteps(double deltaSeconds) const
{
    // Not started: the next step starts the next pass.
    if (!m_innerStarted)
        return 0;
    return idleStepsWith(m_inner->getIdleSteps(deltaSeconds), deltaSeconds);
}

void RepeatedAction::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    // The repeat and its inner action skip the same steps, which keeps their clocks together.
    skipElapsed(deltaSeconds, steps);
    m_inner->skipIdleSteps(deltaSeconds, steps);
}

} // namespace engine
