// The particle file with its embedded texture: loaded, then run for a second.

#include "FuzzSupport.h"

#include "engine/particles/ParticleSystemQuad.h"

// When a system can be built from the input, it is stepped through sixty ticks of 1/60 s before
// its particle count is checked against its total.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs on the first call only; one picture lies under both names, so an effect file may use
    // either.
    static const bool prepared = [] {
        fuzz::copyFixture("particles/spark.png", "spark.png");
        fuzz::copyFixture("particles/spark.png", "ending_particle.png");
        return true;
    }();
    (void)prepared;
    fuzz::writeFile("effect.plist", fuzz::asText(data, size));
    if (engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create("effect.plist")) {
        for (int tick = 0; tick < 60; ++tick)
            system->update(1.0f / 60);
        fuzz::require(system->getParticles().size() <= system->getTotalParticles(), "a system keeps to its bound");
    }
    fuzz::endRun();
    return 0;
}
