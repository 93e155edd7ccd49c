#pragma once
// A particle emitter as the common particle designers describe it in a property
// list, simulated in its own per-frame update (so only while it is in the running
// scene). Headless runs simulate exactly as drawing ones; only drawing is skipped.
//
// Keys read (missing ones count as 0): maxParticles (1 to MAX_PARTICLES), duration (seconds, -1 forever),
// emitterType (0 gravity, 1 radius); gravity: gravityx/y, speed(Variance), angle
// (Variance, degrees counterclockwise from +x), radialAcceleration, radialAccelVariance,
// tangentialAcceleration, tangentialAccelVariance; radius: maxRadius(Variance),
// minRadius, rotatePerSecond(Variance); particleLifespan(Variance), startParticleSize
// (Variance), finishParticleSize(Variance) (-1: as the start size), start and finish
// colours (startColorRed..Alpha, startColorVarianceRed..Alpha, finishColor…, 0..1),
// rotationStart/End(Variance) (degrees clockwise), sourcePositionx/y (the node's
// first position), sourcePositionVariancex/y, blendFuncSource/Destination (GL enums).
// Units: design units, seconds, degrees. A file with a number that is not finite,
// or with maxParticles out of its range, is refused with one error line.
//
// The emission rate is maxParticles / particleLifespan per second, so a running
// system keeps about maxParticles alive; a file's own emissionRate is not used.
// Particles move freely: once emitted, they stay where they are in the world when
// the emitter moves. Every system draws its variances from its own random source
// with a fixed seed, so two systems of one file behave exactly alike.

#include "engine/base/Color.h"
#include "engine/data/Value.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/renderer/RenderTypes.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    static constexpr float DURATION_INFINITY = -1;
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    // Far beyond any effect a designer makes (the shipped ones use a few hundred), and
    // small enough that a file cannot make the system reserve more than a few megabytes.
    static constexpr int MAX_PARTICLES = 10000;

    enum class Mode { GRAVITY, RADIUS };

    struct Particle {
        Vec2 pos;      // from the emitter's position at emission, design units
        Vec2 startPos; // the emitter's world position at emission
        Color4F color;
        Color4F deltaColor; // per second
        float size = 0;
        float deltaSize = 0;
        float rotation = 0; // degrees clockwise
        float deltaRotation = 0;
        float timeToLive = 0; // seconds
        // Gravity mode.
        Vec2 direction; // units per second
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode.
        float angle = 0; // radians
        float degreesPerSecond = 0; // radians per second, in spite of the name the files use
        float radius = 0;
        float deltaRadius = 0;
    };

    ~ParticleSystem() override;

    // Reads the property list (and its texture, see ParticleSystemQuad). False with one
    // error line naming the file when it cannot be read or has no particles.
    bool initWithFile(const std::string& plistFile);
    // `sourceFile` names the file in messages and places the texture lookup beside it.
    bool initWithDictionary(const ValueMap& dictionary, const std::string& sourceFile);

    void update(float deltaSeconds) override;

    // Stops emitting; the living particles live on.
    void stopSystem();
    // Starts over: no particles, emitting again from time 0.
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    const std::vector<Particle>& getParticles() const { return m_particles; }
    unsigned getTotalParticles() const { return m_totalParticles; }
    bool isFull() const { return m_particles.size() >= m_totalParticles; }

    // Removes itself from its parent once stopped and empty.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getEmissionRate() const { return m_emissionRate; } // particles per second
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    Mode getEmitterMode() const { return m_mode; }
    void setRandomSeed(std::uint32_t seed) { m_random.seed(seed); }

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }

protected:
    ParticleSystem() = default;

private:
    void emitParticle();
    void advanceParticle(Particle& particle, float deltaSeconds) const;
    bool loadTexture(const ValueMap& dictionary, const std::string& sourceFile);

    Mode m_mode = Mode::GRAVITY;
    unsigned m_totalParticles = 0;
    float m_duration = DURATION_INFINITY;
    float m_emissionRate = 0;
    double m_emissionOwed = 0; // particles due but not yet emitted
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;

    float m_life = 0, m_lifeVar = 0;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    Vec2 m_positionVar;
    float m_angle = 0, m_angleVar = 0;
    // Gravity mode.
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    // Radius mode.
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

    Texture2D* m_texture = nullptr;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    ParticleRandom m_random;
    std::vector<Particle> m_particles;
};

} // namespace engine
