#pragma once
// Frame animations from numbered sprite frames ("main_effect_%d.png" from 1 to 8)
// or from a list of frame names. Frames are looked up in the sprite-frame cache each
// time; an animation plays once and leaves the sprite on its last frame. Frames that
// no loaded sheet holds are left out, with one error line naming them.

#include <string>
#include <vector>

namespace engine {
class Animate;
class Animation;
} // namespace engine

class AnimateCreator {
public:
    // `pattern` holds one integer placeholder; `from` to `to` both included, counting
    // down when `from` > `to`; `delay` is the seconds each frame shows.
    static engine::Animation* createAnimation(const std::string& pattern, int from, int to, float delay);
    static engine::Animation* createAnimation(std::vector<std::string> names, float delay);
    static engine::Animate* createAnimate(const std::string& pattern, int from, int to, float delay);
    static engine::Animate* createAnimate(std::vector<std::string> names, float delay);
};
