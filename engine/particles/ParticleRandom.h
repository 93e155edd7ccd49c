#pragma once
// The random source of a particle system: a fixed seed per system gives the same
// particles on every run and every platform (the generator and the mapping to
// floats are spelled out here, not left to the standard library's distributions).

#include <cstdint>
#include <random>

namespace engine {

class ParticleRandom {
public:
    static constexpr std::uint32_t DEFAULT_SEED = 0x5eed1e;

    explicit ParticleRandom(std::uint32_t seed = DEFAULT_SEED) : m_engine(seed) {}
    void seed(std::uint32_t seed) { m_engine.seed(seed); }

    // Uniform in [0, 1).
    float unit();
    // Uniform in [-1, 1): how variances spread values around their mean.
    float minusOneToOne() { return unit() * 2 - 1; }

private:
    std::mt19937 m_engine;
};

} // namespace engine
