#pragma once
// Plays a frame animation on a sprite: frame k of the list shows from k × delay
// seconds into each loop, the first one from the first step (an animate run now
// shows from the next tick, never at once). At the end the sprite keeps the last
// frame, or gets back the frame it had when the action started if the animation
// restores it. On a node that is not a sprite it only takes its time.
// The duration (seconds) is the animation's, read when the action is made.

#include "engine/actions/Action.h"

#include <cstddef>

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null when `animation` is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animate* clone() const override;
    // The same animation with its frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advance(double deltaSeconds) override;
    // Driven by progress (under an ease).
    void update(float progress) override;

    Animation* getAnimation() const { return m_animation; }

protected:
    Animate() = default;
    bool init(Animation* animation);

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);

    void showAt(double seconds);
    void show(SpriteFrame* frame);

    Animation* m_animation = nullptr;
    Sprite* m_sprite = nullptr;
    SpriteFrame* m_originalFrame = nullptr;
    std::size_t m_shownIndex = NONE;
};

} // namespace engine
