/*
 * Shows a percentage by revealing part of a "full" image laid over this sprite's own "empty"
 * image. The percentage is kept only in the progress child, which getProgress finds by tag, so
 * both accessors depend on that child having been added.
 */
#include "MeterSprite.h"

#include "engine/progress/ProgressTimer.h"

using namespace engine;

namespace {
constexpr int kProgressTag = 1;
}

MeterSprite* MeterSprite::create(const char* emptyFrameName, const char* fullFrameName)
{
    auto* meter = new MeterSprite();
    return autoreleasedOrNull(meter, meter->initWithFrameNames(emptyFrameName, fullFrameName));
}

MeterSprite::~MeterSprite() = default;

bool MeterSprite::initWithFrameNames(const char* emptyFrameName, const char* fullFrameName)
{
    if (!emptyFrameName || !fullFrameName)
        return false;
    if (!initWithSpriteFrameName(emptyFrameName))
        return false;
    // The bar is centred on the empty image so that the two pictures coincide.
    const Size size = getBoundingBox().size;
    const Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    Sprite* full = Sprite::createWithSpriteFrameName(fullFrameName);
    if (!full)
        return false;
    ProgressTimer* progress = ProgressTimer::create(full);
    if (!progress)
        return false;
    progress->setPosition(centre);
    addChild(progress, 1, kProgressTag);
    progress->setType(ProgressTimer::Type::BAR);
    // Midpoint x 0 pins the bar to the left edge and a change rate of (1, 0) varies the width
    // only, so 25 shows the left quarter at full height.
    progress->setMidpoint(Vec2(0, 0));
    progress->setBarChangeRate(Vec2(1, 0));
    // Must follow addChild, because setPercentage looks the bar up by its tag.
    setPercentage(100);
    return true;
}

ProgressTimer* MeterSprite::getProgress() const
{
    return dynamic_cast<ProgressTimer*>(getChildByTag(kProgressTag));
}

void MeterSprite::setPercentage(float percentage)
{
    if (percentage < 0)
        percentage = 0;
    else if (percentage > 100)
        percentage = 100;
    if (ProgressTimer* progress = getProgress())
        progress->setPercentage(percentage);
}

float MeterSprite::getPercentage() const
{
    ProgressTimer* progress = getProgress();
    return progress ? progress->getPercentage() : 0.0f;
}
