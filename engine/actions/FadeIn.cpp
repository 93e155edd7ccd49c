/*
 * Sets 255 as the end level and leaves starting and stepping to FadeTo; copies and reverses need
 * only the duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float seconds)
{
    auto* action = new FadeIn();
    return autoreleasedOrNull(action, action->init(seconds, 255));
}

FadeIn* FadeIn::clone() const
{
    return create(m_duration);
}

FiniteTimeAction* FadeIn::reverse() const
{
    return FadeOut::create(m_duration);
}

} // namespace engine
