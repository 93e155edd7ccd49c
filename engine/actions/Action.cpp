/*
 * Shared stepping for concrete actions: the interval half adds each delta to a clock and turns it
 * into progress for update, while the instant half fires update(1) on its first advance and
 * ignores later ones until it is started again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target)
{
    m_target = target;
}

void Action::stop()
{
    m_target = nullptr;
}

void Action::update(float)
{
}

std::uint64_t Action::getIdleSteps(double) const
{
    return 0;
}

void Action::skipIdleSteps(double, std::uint64_t)
{
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::initWithDuration(float seconds)
{
    m_duration = std::max(seconds, 0.0f);
    m_elapsed = 0;
    return true;
}

void ActionInterval::advance(double deltaSeconds)
{
    m_elapsed += deltaSeconds;
    // A zero duration counts as finished instead of dividing by zero; 0.5 s into 2 s gives 0.25.
    const double progress = m_duration > 0 ? std::min(1.0, m_elapsed / m_duration) : 1.0;
    update(static_cast<float>(progress));
}

double ActionInterval::getOvershoot() const
{
    return std::max(0.0, m_elapsed - m_duration);
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
    m_overshoot = 0;
}

void ActionInstant::advance(double deltaSeconds)
{
    if (m_done)
        return;
    m_done = true;
    // An instant takes no time, so the whole delta is left over.
    m_overshoot = deltaSeconds;
    update(1);
}

} // namespace engine
