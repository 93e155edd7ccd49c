/*
 * Turns frame names into animations and into actions that play them. A numbered pattern is first
 * expanded into a list of names, so both input forms meet in animationOf, which looks each name up
 * in the sprite-frame cache and builds the animation from the frames it finds. The createAnimate
 * pair wraps that animation in an Animate action.
 */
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
    // Points into `names` instead of copying; this holds because the list outlives the vector and
    // is not changed here.
    std::vector<const std::string*> missing;
    for (const std::string& name : names) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance().findSpriteFrame(name))
            frames.push_back(frame);
        else
            missing.push_back(&name);
    }
    // A missing frame is a data error: one line names it, and the animation plays without it.
    if (!missing.empty()) {
        std::string list;
        for (const std::string* name : missing)
            list += (list.empty() ? "'" : ", '") + *name + "'";
        logError("animations", "%s %s not found: the animation plays %zu of its %zu frames",
                 missing.size() == 1 ? "frame" : "frames", list.c_str(), frames.size(), names.size());
    }
    Animation* animation = Animation::createWithSpriteFrames(frames, delay, 1);
    if (animation)
        animation->setRestoreOriginalFrame(false);
    return animation;
}

} // namespace

Animation* AnimateCreator::createAnimation(const std::string& pattern, int from, int to, float delay)
{
    std::vector<std::string> names;
    // The end test comes after the name is added, so both ends are included and equal ends give
    // one name: 3 to 1 gives 3, 2, 1.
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
