#include "engine/actions/DelayTime.h"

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

} // namespace engine
