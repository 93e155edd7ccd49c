/*
 * Drives one inner interval action by a bent progress: the ease keeps the time, and the inner
 * action is started, updated and stopped with it but never advanced on its own clock.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseIn();
    return autoreleasedOrNull(ease, ease->init(action, rate));
}

bool EaseIn::init(ActionInterval* action, float rate)
{
    // Written as a negated test so that a NaN rate is refused too.
    if (!action || !(rate > 0))
        return false;
    action->retain();
    m_inner = action;
    m_rate = rate;
    return initWithDuration(action->getDuration());
}

EaseIn::~EaseIn()
{
    safeRelease(m_inner);
}

EaseIn* EaseIn::clone() const
{
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate);
}

void EaseIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseIn::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void EaseIn::update(float progress)
{
    // At rate 2, progress 0.5 shows the inner action at 0.25.
    m_inner->update(progress >= 1 ? 1.0f : std::pow(progress, m_rate));
}

} // namespace engine
