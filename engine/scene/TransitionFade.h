#pragma once
// Replaces the running scene through black: over the first half of the duration the
// old scene fades out to the colour, over the second half the new one fades in.

#include "engine/base/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float seconds, Scene* scene, const Color3B& color = Color3B::BLACK);

    // The fade colour drawn over whichever scene is shown; its opacity runs 0 → 255 → 0.
    LayerColor* getFadeLayer() const { return m_fadeLayer; }

    void onEnter() override;
    void update(float deltaSeconds) override;

private:
    TransitionFade() = default;
    using Scene::init;
    bool init(float seconds, Scene* scene, const Color3B& color);
    void show(float elapsed);

    LayerColor* m_fadeLayer = nullptr;
    float m_elapsed = 0;
    bool m_finished = false;
};

} // namespace engine
