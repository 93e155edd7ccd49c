#pragma once
// A developer's test bed for the toolkit: buttons of every form, frame animations,
// a gray sprite, the one-shot explosion, a meter that follows a drag and the sound switches, on one screen. `shyglimpse --scene
// gallery` opens it.

#include "engine/scene/Scene.h"

namespace engine {
class Ref;
class Sprite;
} // namespace engine

class ToolkitGallery : public engine::Scene {
public:
    static ToolkitGallery* scene();
    bool init() override;

    // Button handlers.
    void explodeTouched(engine::Ref* sender);
    void soundTouched(engine::Ref* sender);
    void disableTouched(engine::Ref* sender);

private:
    ToolkitGallery() = default;
    void addButtons();
    void addAnimations();
    void addMeter();
    void addCaptions();

    engine::Sprite* m_walker = nullptr;
};
