/*
 * Plays one inner action m_times in a row, starting it afresh for each pass. It can be driven by
 * seconds, through advance, or by progress, through update. Both enter and leave passes by the
 * same two helpers, which keep m_innerStarted and m_pass in step, and both need startWithTarget
 * first to reset that state.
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
    if (!action)
        return false;
    action->retain();
    m_inner = action;
    m_times = times;
    // Multiplied in double, so that only the final product is rounded to float.
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat::~Repeat()
{
    safeRelease(m_inner);
}

Repeat* Repeat::clone() const
{
    return create(static_cast<FiniteTimeAction*>(m_inner->clone()), m_times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* reversed = m_inner->reverse();
    return reversed ? create(reversed, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_pass = 0;
    m_innerStarted = false;
    m_overshoot = 0;
}

void Repeat::stop()
{
    // Between passes the inner action has already been stopped, so the flag keeps it from being
    // stopped twice.
    if (m_innerStarted)
        m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void Repeat::enterPass()
{
    if (!m_innerStarted) {
        m_inner->startWithTarget(m_target);
        m_innerStarted = true;
    }
}

void Repeat::leavePass()
{
    m_inner->stop();
    m_innerStarted = false;
    ++m_pass;
}

void Repeat::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    double remaining = deltaSeconds;
    while (m_pass < m_times) {
        enterPass();
        m_inner->advance(remaining);
        if (!m_target)
            return; // stopped from inside the step
        if (!m_inner->isDone()) {
            m_overshoot = 0;
            return;
        }
        remaining = m_inner->getOvershoot();
        leavePass();
    }
    m_overshoot = remaining;
}

std::uint64_t Repeat::getIdleSteps(double deltaSeconds) const
{
    // Not started: the next step starts the next pass.
    if (!m_innerStarted)
        return 0;
    return idleStepsWith(m_inner->getIdleSteps(deltaSeconds), deltaSeconds);
}

void Repeat::skipIdleSteps(double deltaSeconds, std::uint64_t steps)
{
    skipElapsed(deltaSeconds, steps);
    // The inner action keeps its own elapsed time, so it must skip the same steps as the repeat.
    m_inner->skipIdleSteps(deltaSeconds, steps);
}

void Repeat::update(float progress)
{
    const double passes = static_cast<double>(progress) * m_times;
    while (m_target && m_pass < m_times) {
        enterPass();
        // Three passes at progress 0.5 make 1.5: the first pass is taken to its end and left, the
        // second is shown at 0.5. At progress 1 this branch is closed, so that the remaining
        // passes all reach their end.
        if (progress < 1 && passes < m_pass + 1.0) {
            m_inner->update(static_cast<float>(passes - m_pass));
            return;
        }
        m_inner->update(1);
        // A stop from inside the update has already stopped the inner action; leavePass would stop
        // it again and count the pass.
        if (!m_target)
            return;
        leavePass();
    }
}

} // namespace engine
