/*
 * Blends each colour channel separately between the colour read at the start and the stored end
 * colour. startWithTarget() must run before update(), since it supplies the start colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {

namespace {

std::uint8_t blend(std::uint8_t from, std::uint8_t to, float progress)
{
    // 200 to 100 at 0.25 gives 200 - 25 = 175. With progress in 0..1 the result lies between the
    // two levels, so it fits the byte.
    return static_cast<std::uint8_t>(std::lround(from + (static_cast<float>(to) - from) * progress));
}

} // namespace

TintTo* TintTo::create(float seconds, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    auto* action = new TintTo();
    return autoreleasedOrNull(action, action->init(seconds, Color3B(red, green, blue)));
}

bool TintTo::init(float seconds, const Color3B& color)
{
    m_end = color;
    return initWithDuration(seconds);
}

TintTo* TintTo::clone() const
{
    // The start colour is left out, as the copy reads its own when it starts.
    return create(m_duration, m_end.r, m_end.g, m_end.b);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float progress)
{
    if (!m_target)
        return;
    if (progress >= 1) {
        m_target->setColor(m_end);
        return;
    }
    m_target->setColor(Color3B(blend(m_start.r, m_end.r, progress), blend(m_start.g, m_end.g, progress),
                               blend(m_start.b, m_end.b, progress)));
}

} // namespace engine
