#pragma once
// A square that glides to and fro across the window and changes colour when tapped.

#include "engine/scene/Scene.h"

namespace engine {
class LayerColor;
}

class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    void update(float deltaSeconds) override;

private:
    DemoScene() = default;
    engine::LayerColor* m_square = nullptr;
    float m_velocity = 80; // design units per second
    int m_colourIndex = 0;
};
