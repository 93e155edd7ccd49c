/*
 * Reads an emitter's settings from a property list and then simulates its particles. The init
 * methods validate the numbers, store them, load the texture and schedule update. Each update
 * first emits what the rate has made due, then ages every particle, including the new ones, and
 * finally may remove the node from its parent. Particle positions are relative to the system's
 * origin, and all rates of change are per second. The particle list never grows past the total
 * because emission checks isFull before each particle.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr const char* kModule = "particles";
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
constexpr std::uint32_t GL_ONE_ENUM = 1;
constexpr std::uint32_t GL_SRC_ALPHA_ENUM = 0x0302;

// Reads the numbers of one file and remembers the first that is not finite: such a
// number would spread through every particle, so the file is refused.
class NumberReader {
public:
    explicit NumberReader(const ValueMap& dictionary) : m_dictionary(dictionary) {}

    float operator()(const char* key)
    {
        const float value = m_dictionary.at(key).asFloat();
        if (std::isfinite(value))
            return value;
        // Reading goes on with 0 in place of the bad number, so the caller can read everything and
        // check badKey once at the end.
        if (m_badKey.empty())
            m_badKey = key;
        return 0;
    }
    Color4F colour(const std::string& prefix)
    {
        // Separate statements fix the reading order, which function arguments would not, so the
        // key reported for a bad colour is the same on every compiler.
        const float red = (*this)((prefix + "Red").c_str());
        const float green = (*this)((prefix + "Green").c_str());
        const float blue = (*this)((prefix + "Blue").c_str());
        const float alpha = (*this)((prefix + "Alpha").c_str());
        return Color4F(red, green, blue, alpha);
    }
    // The first key whose number is not finite, or "".
    const std::string& badKey() const { return m_badKey; }

private:
    const ValueMap& m_dictionary;
    std::string m_badKey;
};

float clampUnit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

ParticleSystem::~ParticleSystem()
{
    // Gives up the reference held through setTexture.
    safeRelease(m_texture);
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    Value root;
    if (!FileUtils::getInstance().readPropertyList(plistFile, root))
        return false;
    if (root.getType() != Value::Type::MAP) {
        logError(kModule, "'%s': the root is not a dictionary", plistFile.c_str());
        return false;
    }
    return initWithDictionary(root.asValueMap(), plistFile);
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& sourceFile)
{
    if (!Node::init())
        return false;
    const int total = d.at("maxParticles").asInt();
    // The limit guards the reserve below as well as the simulation, since both are sized by this
    // number.
    if (total <= 0 || total > MAX_PARTICLES) {
        logError(kModule, "'%s': maxParticles %d is not a number from 1 to %d", sourceFile.c_str(), total,
                 MAX_PARTICLES);
        return false;
    }
    m_totalParticles = static_cast<unsigned>(total);
    NumberReader number(d);
    m_duration = number("duration");
    // Type 1 selects radius mode and any other number gravity mode. The settings of both modes are
    // read regardless, so a non-finite number in the unused mode also refuses the file.
    m_mode = d.at("emitterType").asInt() == 1 ? Mode::RADIUS : Mode::GRAVITY;

    m_life = number("particleLifespan");
    m_lifeVar = number("particleLifespanVariance");
    // At this rate a full set is emitted in one mean lifetime: 100 particles living 2 seconds give
    // 50 per second. A lifespan of zero or less gives rate 0, and update then emits nothing.
    m_emissionRate = m_life > 0 ? static_cast<float>(m_totalParticles) / m_life : 0;
    m_startSize = number("startParticleSize");
    m_startSizeVar = number("startParticleSizeVariance");
    m_endSize = number("finishParticleSize");
    m_endSizeVar = number("finishParticleSizeVariance");
    m_startColor = number.colour("startColor");
    m_startColorVar = number.colour("startColorVariance");
    m_endColor = number.colour("finishColor");
    m_endColorVar = number.colour("finishColorVariance");
    m_startSpin = number("rotationStart");
    m_startSpinVar = number("rotationStartVariance");
    m_endSpin = number("rotationEnd");
    m_endSpinVar = number("rotationEndVariance");
    m_positionVar = Vec2(number("sourcePositionVariancex"), number("sourcePositionVariancey"));
    m_angle = number("angle");
    m_angleVar = number("angleVariance");

    m_gravity = Vec2(number("gravityx"), number("gravityy"));
    m_speed = number("speed");
    m_speedVar = number("speedVariance");
    m_radialAccel = number("radialAcceleration");
    m_radialAccelVar = number("radialAccelVariance");
    m_tangentialAccel = number("tangentialAcceleration");
    m_tangentialAccelVar = number("tangentialAccelVariance");

    // Particles start at the file's maximum radius and move towards its minimum over their life.
    m_startRadius = number("maxRadius");
    m_startRadiusVar = number("maxRadiusVariance");
    m_endRadius = number("minRadius");
    m_endRadiusVar = number("minRadiusVariance");
    m_rotatePerSecond = number("rotatePerSecond");
    m_rotatePerSecondVar = number("rotatePerSecondVariance");

    const Vec2 position(number("sourcePositionx"), number("sourcePositiony"));
    // Must come after the last number is read, or a bad value in a later key would go unnoticed.
    if (!number.badKey().empty()) {
        logError(kModule, "'%s': %s is not a finite number", sourceFile.c_str(), number.badKey().c_str());
        return false;
    }
    m_particles.reserve(m_totalParticles);
    setPosition(position);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);

    // Both keys are needed; one alone leaves the blend function as it was. A source of 770
    // (0x0302) is stored as 1, while the destination is kept unchanged.
    if (d.count("blendFuncSource") && d.count("blendFuncDestination")) {
        std::uint32_t source = static_cast<std::uint32_t>(d.at("blendFuncSource").asInt());
        const std::uint32_t destination = static_cast<std::uint32_t>(d.at("blendFuncDestination").asInt());
        // Textures and vertex colours are premultiplied: the source factor is already in them.
        if (source == GL_SRC_ALPHA_ENUM)
            source = GL_ONE_ENUM;
        m_blend = BlendFunc{source, destination};
    }
    // The result is not checked: a missing texture is logged, but the system still initialises and
    // runs.
    loadTexture(d, sourceFile);
    scheduleUpdate();
    return true;
}

// Tries the named file beside the property list first, then the name through the general file
// lookup, and last the embedded image. The embedded data is used only when no file is found: a
// file that exists but does not load ends the search with false.
bool ParticleSystem::loadTexture(const ValueMap& d, const std::string& sourceFile)
{
    FileUtils& files = FileUtils::getInstance();
    const std::string name = d.at("textureFileName").asString();
    if (!name.empty()) {
        std::string path = files.fullPathForFilename(files.getDirectoryOf(files.fullPathForFilename(sourceFile)) + name);
        if (path.empty())
            path = files.fullPathForFilename(name);
        if (!path.empty()) {
            if (Texture2D* texture = TextureCache::getInstance().addImage(path)) {
                setTexture(texture);
                return true;
            }
            return false;
        }
    }
    const std::string data = d.at("textureImageData").asString();
    if (!data.empty()) {
        std::string error;
        // The suffix gives the embedded texture a name of its own, derived from the property list
        // it came from.
        if (Texture2D* texture = EmbeddedImage::decode(data, sourceFile + "#textureImageData", error)) {
            setTexture(texture);
            return true;
        }
        logError(kModule, "'%s': textureImageData: %s", sourceFile.c_str(), error.c_str());
        return false;
    }
    logError(kModule, "'%s': texture '%s' not found (textureFileName), and no textureImageData", sourceFile.c_str(),
             name.c_str());
    return false;
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    assignRetained(m_texture, texture);
}

// Ends emission only. Particles already alive go on until their time runs out, and only then can
// update remove the node.
void ParticleSystem::stopSystem()
{
    m_active = false;
    m_elapsed = m_duration;
    m_emissionOwed = 0;
}

void ParticleSystem::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    m_emissionOwed = 0;
    // Clearing keeps the reserved capacity, so a restarted system refills without allocating
    // again.
    m_particles.clear();
}

void ParticleSystem::update(float deltaSeconds)
{
    if (m_active && m_emissionRate > 0) {
        if (!isFull()) {
            // Carries the fraction of a particle over to the next tick: at 50 per second and 0.05
            // second ticks, 2.5 are owed, 2 are emitted and 0.5 stays, so the next tick emits 3.
            // Nothing accrues while the system is full, which prevents a burst once places become
            // free.
            m_emissionOwed += static_cast<double>(deltaSeconds) * m_emissionRate;
            // A hair of tolerance, so that rate × tick = 1 emits one per tick despite rounding.
            const double due = std::floor(m_emissionOwed + 1e-6);
            // The tolerance can round up to one more than is owed, which would leave a tiny
            // negative debt without the clamp.
            m_emissionOwed = std::max(0.0, m_emissionOwed - due);
            // Particles that find no room are dropped, not postponed, because their share has
            // already been subtracted.
            for (double i = 0; i < due && !isFull(); ++i)
                emitParticle();
        }
        m_elapsed += deltaSeconds;
        // Tested after emission, so the tick that passes the duration still emits its particles.
        if (m_duration != DURATION_INFINITY && m_elapsed > m_duration)
            stopSystem();
    }

    // The index moves on only when the particle survives. A dead one is overwritten by the last,
    // which has not been aged yet and must be visited at the same index. With five particles, if
    // number 1 dies, number 4 takes its place and is handled next. The order of particles is
    // therefore not kept.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.timeToLive -= deltaSeconds;
        if (particle.timeToLive > 0) {
            advanceParticle(particle, deltaSeconds);
            ++i;
        } else {
            particle = m_particles.back();
            m_particles.pop_back();
        }
    }

    // Waits for the last particle to die, so a stopped effect fades out before its node goes.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish && getParent()) {
        unscheduleUpdate();
        // Last: the parent may hold the only reference.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::emitParticle()
{
    ParticleRandom& r = m_random;
    Particle p;
    // A mean of 2 with a variance of 0.5 gives lifetimes from 1.5 up to, but not including, 2.5. A
    // result below zero becomes 0.
    p.timeToLive = std::max(0.0f, m_life + m_lifeVar * r.minusOneToOne());
    p.pos = Vec2(m_positionVar.x * r.minusOneToOne(), m_positionVar.y * r.minusOneToOne());
    // Records where the origin was in the world at birth. The value does not follow the system
    // when it moves later, while p.pos stays relative to the origin.
    p.startPos = convertToWorldSpace(Vec2::ZERO);

    // Each channel is drawn in its own statement, because the evaluation order of arguments is
    // unspecified and would change which random number goes to which channel.
    const auto vary = [&](const Color4F& mean, const Color4F& spread) {
        const float red = clampUnit(mean.r + spread.r * r.minusOneToOne());
        const float green = clampUnit(mean.g + spread.g * r.minusOneToOne());
        const float blue = clampUnit(mean.b + spread.b * r.minusOneToOne());
        const float alpha = clampUnit(mean.a + spread.a * r.minusOneToOne());
        return Color4F(red, green, blue, alpha);
    };
    p.color = vary(m_startColor, m_startColorVar);
    const Color4F end = vary(m_endColor, m_endColorVar);
    // A particle with no lifetime would divide by zero below. Any divisor will do for it, since
    // the ageing loop of the same update removes it.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                           (end.a - p.color.a) / life);

    p.size = std::max(0.0f, m_startSize + m_startSizeVar * r.minusOneToOne());
    // The sentinel means that the size stays constant: no end size is drawn and p.deltaSize keeps
    // its initial value. Otherwise a change from 10 to 30 over 2 seconds gives 10 per second.
    if (m_endSize != START_SIZE_EQUAL_TO_END_SIZE) {
        const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * r.minusOneToOne());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = m_startSpin + m_startSpinVar * r.minusOneToOne();
    const float endRotation = m_endSpin + m_endSpinVar * r.minusOneToOne();
    p.deltaRotation = (endRotation - p.rotation) / life;

    const float angle = (m_angle + m_angleVar * r.minusOneToOne()) * kRadiansPerDegree;
    if (m_mode == Mode::GRAVITY) {
        const float speed = m_speed + m_speedVar * r.minusOneToOne();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * r.minusOneToOne();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * r.minusOneToOne();
    } else {
        p.radius = m_startRadius + m_startRadiusVar * r.minusOneToOne();
        const float endRadius = m_endRadius + m_endRadiusVar * r.minusOneToOne();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // The field holds radians per second, in step with p.angle, so advanceParticle can add it
        // directly: 90 in the file becomes about 1.571.
        p.degreesPerSecond = (m_rotatePerSecond + m_rotatePerSecondVar * r.minusOneToOne()) * kRadiansPerDegree;
        // Radius mode places particles on their circle from the start.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    m_particles.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, float dt) const
{
    if (m_mode == Mode::GRAVITY) {
        Vec2 radial;
        const float distance = p.pos.length();
        // A particle exactly at the origin has no outward direction. Skipping the division avoids
        // NaN, which would stay in its position for good, and leaves gravity to act.
        if (distance > 0)
            radial = p.pos / distance;
        // The outward direction turned a quarter turn anticlockwise: (1, 0) gives (0, 1), so
        // positive tangential acceleration pushes that way round the origin.
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_gravity;
        // Velocity changes first and the position uses the new value: from rest, gravity of -100
        // over 0.1 seconds gives a speed of -10 and a move of -1.
        p.direction += acceleration * dt;
        p.pos += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is recomputed from angle and radius on every step, so no error builds up in
        // it. The minus signs match emitParticle; changing only one place would make particles
        // jump across the origin on their first step.
        p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    // The clamps absorb rounding that would carry a channel slightly outside 0 to 1, or the size
    // below zero, near the end of a life.
    p.color.r = clampUnit(p.color.r + p.deltaColor.r * dt);
    p.color.g = clampUnit(p.color.g + p.deltaColor.g * dt);
    p.color.b = clampUnit(p.color.b + p.deltaColor.b * dt);
    p.color.a = clampUnit(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

} // namespace engine
