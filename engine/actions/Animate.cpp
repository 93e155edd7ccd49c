/*
 * Turns elapsed seconds into a frame index and puts that frame on the sprite. Stepping arrives
 * through advance and outside progress through update; both end in showAt. The sprite pointer and
 * the retained original frame are set in startWithTarget and dropped in stop, after which showAt
 * does nothing.
 */
#include "engine/actions/Animate.h"

#include "engine/actions/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace engine {

Animate* Animate::create(Animation* animation)
{
    auto* action = new Animate();
    return autoreleasedOrNull(action, action->init(animation));
}

bool Animate::init(Animation* animation)
{
    if (!animation)
        return false;
    animation->retain();
    m_animation = animation;
    return initWithDuration(animation->getDuration());
}

Animate::~Animate()
{
    safeRelease(m_originalFrame);
    safeRelease(m_animation);
}

Animate* Animate::clone() const
{
    // The animation is copied as well, so a later setLoops on one does not reach the other.
    return create(m_animation->clone());
}

Animate* Animate::reverse() const
{
    std::vector<SpriteFrame*> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    Animation* reversed =
        Animation::createWithSpriteFrames(frames, m_animation->getDelayPerUnit(), m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Most targets are plain sprites; a type check is much cheaper than the cast.
    m_sprite =
        target && typeid(*target) == typeid(Sprite) ? static_cast<Sprite*>(target) : dynamic_cast<Sprite*>(target);
    assignRetained(m_originalFrame, m_sprite ? m_sprite->getSpriteFrame() : nullptr);
    // Makes the first showAt of a new run show its frame, even if the previous run ended on the
    // same index.
    m_shownIndex = NONE;
}

void Animate::stop()
{
    safeRelease(m_originalFrame);
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::advance(double deltaSeconds)
{
    // Frame changes are timed on the exact elapsed time, not on a rounded progress.
    m_elapsed += deltaSeconds;
    showAt(m_elapsed);
}

void Animate::update(float progress)
{
    // Progress above 1 counts as the end; 0.5 of a 2 s duration shows the frame due at 1 s.
    showAt(progress >= 1 ? m_duration : static_cast<double>(progress) * m_duration);
}

void Animate::showAt(double seconds)
{
    const std::vector<SpriteFrame*>& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty())
        return;
    if (seconds >= m_duration) {
        show(m_animation->getRestoreOriginalFrame() ? m_originalFrame : frames.back());
        return;
    }
    const double delay = m_animation->getDelayPerUnit();
    const double units = static_cast<double>(frames.size()) * m_animation->getLoops();
    // With 4 frames of 0.5 s and 2 loops there are 8 units: 2.6 s falls in unit 5, and 5 % 4 picks
    // frame 1. The cap at the last unit stops rounding just before the end from wrapping back to
    // frame 0.
    const double unit = delay > 0 ? std::min(std::floor(seconds / delay), units - 1) : units - 1;
    const std::size_t index = static_cast<std::size_t>(std::max(unit, 0.0)) % frames.size();
    if (index != m_shownIndex) {
        m_shownIndex = index;
        show(frames[index]);
    }
}

void Animate::show(SpriteFrame* frame)
{
    if (frame && !m_sprite->isFrameDisplayed(frame))
        m_sprite->setSpriteFrame(frame);
}

} // namespace engine
