/*
 * Sets 0 as the end level and leaves starting and stepping to FadeTo; copies and reverses need
 * only the duration.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float seconds)
{
    auto* action = new FadeOut();
    return autoreleasedOrNull(action, action->init(seconds, 0));
}

FadeOut* FadeOut::clone() const
{
    return create(m_duration);
}

FiniteTimeAction* FadeOut::reverse() const
{
    return FadeIn::create(m_duration);
}

} // namespace engine
