/*
 * Counts passes of the inner action in m_pass, driven by time in advance or by progress in update.
 * Both loops enter a pass, move the inner action and finish the pass once it has ended. Starting
 * resets the count, so the same object can run again.
 */
#include "engine/actions/Repeat.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    auto* repeat = new Repeat();
    return autoreleasedOrNull(repeat, repeat->init(action, times));
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    m_times = times;
    return action && initWithInner(action, static_cast<double>(action->getDuration()) * times);
}

Repeat* Repeat::clone() const
{
    return create(static_cast<FiniteTimeAction*>(getInner()->clone()), m_times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = getInner()->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    RepeatedAction::startWithTarget(target);
    m_pass = 0;
    m_overshoot = 0;
}

void Repeat::finishPass()
{
    leavePass();
    ++m_pass;
}

void Repeat::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    double remaining = deltaSeconds;
    while (m_pass < m_times) {
        enterPass();
        getInner()->advance(remaining);
        if (!m_target)
            return; // stopped from inside the step
        if (!getInner()->isDone()) {
            m_overshoot = 0;
            return;
        }
        // With passes of 1 second, a first tick of 2.5 leaves 1.5 and then 0.5, which the third
        // pass takes.
        remaining = getInner()->getOvershoot();
        finishPass();
    }
    m_overshoot = remaining;
}

void Repeat::update(float progress)
{
    const double passes = static_cast<double>(progress) * m_times;
    while (m_target && m_pass < m_times) {
        enterPass();
        // At progress 0.5 of 3 passes, passes is 1.5: pass 0 is completed and pass 1 shown at 0.5.
        // Progress 1 skips this branch, so the passes left all run to their end.
        if (progress < 1 && passes < m_pass + 1.0) {
            getInner()->update(static_cast<float>(passes - m_pass));
            return;
        }
        getInner()->update(1);
        if (!m_target)
            return;
        finishPass();
    }
}

} // namespace engine
