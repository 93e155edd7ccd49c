#pragma once
// A layer filled with one colour; its opacity (0..255) is the fill's alpha.

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    // Of the given size in design units.
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(RenderQueue& queue, const AffineTransform& world) const override;

protected:
    LayerColor() = default;
};

} // namespace engine
