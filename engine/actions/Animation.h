#pragma once
// A frame animation: a list of sprite frames, each shown for the same time, played
// a number of times. It retains its frames. `Animate` plays it on a sprite.

#include "engine/base/Ref.h"

#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // `delayPerUnit`: seconds each frame shows (negative counts as 0); `loops`: how
    // many times the list plays. Null frames (lookups that failed, already reported
    // by the frame cache) are left out.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    ~Animation() override;

    // A copy sharing the frames.
    Animation* clone() const;

    const std::vector<SpriteFrame*>& getFrames() const { return m_frames; }
    // Seconds per frame.
    float getDelayPerUnit() const { return m_delayPerUnit; }
    unsigned getLoops() const { return m_loops; }
    void setLoops(unsigned loops) { m_loops = loops; }
    // Whether the sprite gets back the frame it showed before, once the animation has played.
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    // Seconds: frames × delay per frame × loops.
    float getDuration() const;

private:
    Animation() = default;

    std::vector<SpriteFrame*> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
