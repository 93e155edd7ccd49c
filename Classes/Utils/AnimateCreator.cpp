#include "AnimateCreator.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/sprites/SpriteFrameCache.h"

using namespace engine;

namespace {

Animation* animationOf(const std::vector<std::string>& names, float delay)
{
    std::vector<SpriteFrame*> frames;
    frames.reserve(names.size());
    for (const std::string& name : names)
        // A missing frame is a data error; the cache names it and the animation goes without it.
        if (SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name))
            frames.push_back(frame);
    Animation* animation = Animation::createWithSpriteFrames(frames, delay, 1);
    if (animation)
        animation->setRestoreOriginalFrame(false);
    return animation;
}

} // namespace

Animation* AnimateCreator::createAnimation(const std::string& pattern, int from, int to, float delay)
{
    std::vector<std::string> names;
    const int step = from <= to ? 1 : -1;
    for (int i = from;; i += step) {
        names.push_back(formatString(pattern.c_str(), i));
        if (i == to)
            break;
    }
    return animationOf(names, delay);
}

Animation* AnimateCreator::createAnimation(std::vector<std::string> names, float delay)
{
    return animationOf(names, delay);
}

Animate* AnimateCreator::createAnimate(const std::string& pattern, int from, int to, float delay)
{
    return Animate::create(createAnimation(pattern, from, to, delay));
}

Animate* AnimateCreator::createAnimate(std::vector<std::string> names, float delay)
{
    return Animate::create(createAnimation(std::move(names), delay));
}
