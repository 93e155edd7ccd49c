/*
 * Reads the target's opacity at the start and sets a level between that and the end opacity on
 * each update, so a copy needs only the duration and the end.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

FadeTo* FadeTo::create(float seconds, std::uint8_t opacity)
{
    auto* action = new FadeTo();
    return autoreleasedOrNull(action, action->init(seconds, opacity));
}

bool FadeTo::init(float seconds, std::uint8_t opacity)
{
    m_end = opacity;
    return initWithDuration(seconds);
}

FadeTo* FadeTo::clone() const
{
    return create(m_duration, m_end);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float progress)
{
    if (!m_target)
        return;
    if (progress >= 1) {
        m_target->setOpacity(m_end);
        return;
    }
    // Going from 255 to 0, the difference is -255; progress 0.5 gives 127.5, which lround takes to
    // 128.
    const float level = m_start + (static_cast<float>(m_end) - m_start) * progress;
    m_target->setOpacity(static_cast<std::uint8_t>(std::lround(level)));
}

} // namespace engine
