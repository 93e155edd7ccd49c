/*
 * Builds and copies a frame list with its timing. Each stored frame is retained once, and the
 * destructor gives back exactly those references.
 */
#include "engine/actions/Animation.h"

#include "engine/sprites/SpriteFrame.h"

#include <algorithm>

namespace engine {

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames)
        if (frame) {
            frame->retain();
            animation->m_frames.push_back(frame);
        }
    animation->m_delayPerUnit = std::max(delayPerUnit, 0.0f);
    animation->m_loops = loops;
    animation->autorelease();
    return animation;
}

Animation::~Animation()
{
    for (SpriteFrame* frame : m_frames)
        frame->release();
}

Animation* Animation::clone() const
{
    Animation* copy = createWithSpriteFrames(m_frames, m_delayPerUnit, m_loops);
    copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
    return copy;
}

float Animation::getDuration() const
{
    // 4 frames of 0.5 s played twice give 4 s. No frames, no delay or zero loops give 0, so an
    // Animate made from it finishes on its first step.
    return static_cast<float>(static_cast<double>(m_frames.size()) * m_delayPerUnit * m_loops);
}

} // namespace engine
