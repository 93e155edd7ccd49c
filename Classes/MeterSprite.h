#pragma once
// A horizontal gauge of two images: the "empty" image always shown and the "full"
// image laid over it, of which a left-hand part shows in proportion to a
// percentage from 0 to 100. A new meter is full.

#include "engine/sprites/Sprite.h"

namespace engine {
class ProgressTimer;
}

class MeterSprite : public engine::Sprite {
public:
    // Null when either frame is missing.
    static MeterSprite* create(const char* emptyFrameName, const char* fullFrameName);
    ~MeterSprite() override;

    bool initWithFrameNames(const char* emptyFrameName, const char* fullFrameName);
    // The progress node (child tag 1), or null.
    engine::ProgressTimer* getProgress() const;
    // Clamped to 0..100, not rounded.
    void setPercentage(float percentage);
    float getPercentage() const;

private:
    MeterSprite() = default;
};
