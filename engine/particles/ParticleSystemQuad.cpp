/*
 * Builds particle systems and turns their living particles into textured quads. Both create
 * functions run an init function on a new object and hand its result to one shared ending. Drawing
 * changes no particle: it reads what the base class simulated and writes four corners per particle
 * into one block from the render queue.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include "engine/renderer/RenderQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;

std::uint8_t channel(float value)
{
    // Clamped first, so 1.2 gives 255; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

template <typename Init>
ParticleSystemQuad* makeSystem(ParticleSystemQuad* system, Init init)
{
    // The init call runs before autoreleasedOrNull is entered, so the lambdas may capture the
    // caller's arguments by reference.
    return autoreleasedOrNull(system, init(system));
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile)
{
    return makeSystem(new ParticleSystemQuad(), [&](ParticleSystemQuad* s) { return s->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary, const std::string& sourceName)
{
    return makeSystem(new ParticleSystemQuad(),
                      [&](ParticleSystemQuad* s) { return s->initWithDictionary(dictionary, sourceName); });
}

void ParticleSystemQuad::draw(RenderQueue& queue, const AffineTransform& world) const
{
    const std::vector<Particle>& particles = getParticles();
    if (!getTexture() || particles.empty())
        return;
    Quad* quad = queue.allocateQuads(getTexture(), nullptr, getBlendFunc(), particles.size());
    // Particles keep their world place: undo how far the emitter moved since each one left,
    // measured in the emitter's own space, whatever scale or turn its parents add.
    const AffineTransform toLocal = world.inverse();
    const float opacity = getDisplayedOpacity() / 255.0f;
    for (const Particle& p : particles) {
        // With an unscaled emitter moved from x 100 to 130, startPos 100 becomes -30 here, and the
        // world transform adds the 130 back.
        const Vec2 centre = p.pos + toLocal.apply(p.startPos);
        const float half = p.size * 0.5f;
        const float radians = p.rotation * kRadiansPerDegree;
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        const float us[4] = {0, 1, 0, 1};
        // v runs against y: the two lower corners take v 1, the upper two v 0.
        const float vs[4] = {1, 1, 0, 0};
        // Colour is multiplied by this too: red 1 at alpha 0.5 and full opacity gives 128, 0, 0,
        // 128.
        const float alpha = p.color.a * opacity;
        const Color4B premultiplied(channel(p.color.r * alpha), channel(p.color.g * alpha), channel(p.color.b * alpha),
                                    channel(alpha));
        for (int i = 0; i < 4; ++i) {
            // Clockwise by the particle's rotation.
            const Vec2 turned(offsets[i].x * c + offsets[i].y * s, -offsets[i].x * s + offsets[i].y * c);
            const Vec2 at = world.apply(centre + turned);
            quad->corners[i] = Vertex{at.x, at.y, premultiplied, us[i], vs[i]};
        }
        ++quad;
    }
}

} // namespace engine
