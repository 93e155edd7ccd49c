#pragma once
// A particle system drawn as one textured quad per particle, all in one allocation
// of its texture with the file's blend function. Its texture is the file's
// `textureFileName`, looked up beside the property list and then through the search
// paths, or else the file's `textureImageData` (base64 of a gzip-compressed PNG).
// Without a texture it still simulates, draws nothing, and says so in one error line.

#include "engine/particles/ParticleSystem.h"

#include <string>

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    // Null, with one error line naming the file, when it cannot be read.
    static ParticleSystemQuad* create(const std::string& plistFile);
    static ParticleSystemQuad* create(const ValueMap& dictionary, const std::string& sourceName);

    void draw(RenderQueue& queue, const AffineTransform& world) const override;

protected:
    ParticleSystemQuad() = default;
};

} // namespace engine
