/*
 * Fills a rectangle with one colour by queueing a single untextured quad per draw. Creation routes
 * through initWithColor, which splits the colour into the node's colour and opacity, so draw reads
 * back the displayed values after any cascading from parents.
 */
#include "engine/scene/LayerColor.h"

#include "engine/renderer/RenderQueue.h"
#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color)
{
    const Size window = Director::getInstance()->getWinSize();
    return create(color, window.width, window.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    auto* layer = new LayerColor();
    return autoreleasedOrNull(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // Must follow Layer::init, which sets the window size and would otherwise overwrite this one.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(RenderQueue& queue, const AffineTransform& world) const
{
    const std::uint8_t alpha = getDisplayedOpacity();
    if (alpha == 0)
        return;
    const Color3B& c = getDisplayedColor();
    // Premultiplied blending needs the channels scaled by alpha first: red 200 at alpha 128
    // becomes 200 * 128 / 255 = 100.
    const Color4B colour(static_cast<std::uint8_t>(c.r * alpha / 255), static_cast<std::uint8_t>(c.g * alpha / 255),
                         static_cast<std::uint8_t>(c.b * alpha / 255), alpha);
    const Size size = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    Quad& quad = *queue.allocateQuads(nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, 1);
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = world.apply(corners[i]);
        quad.corners[i] = Vertex{p.x, p.y, colour, 0, 0};
    }
}

} // namespace engine
