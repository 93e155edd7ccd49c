#include "engine/particles/ParticleRandom.h"

namespace engine {

float ParticleRandom::unit()
{
    // The top 24 bits: every value is exact in a float.
    return static_cast<float>(m_engine() >> 8) * (1.0f / 16777216.0f);
}

} // namespace engine
