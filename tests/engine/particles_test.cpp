/*
 * Builds particle systems from plist files or an in-memory map, runs them in the fixture's scene,
 * and checks particle counts, positions and the quads they produce. SetUp points file lookup at
 * the test data and sends log lines into errors, so a test can ask for silence or for exactly one
 * line. Counts follow from stepping a known number of 1/60 s ticks. draw() refills the shared
 * list, so references into it hold until the next call.
 */
#include "EngineFixture.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/particles.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer.h"
#include "engine/sprites/Texture2D.h"

#include <string>
#include <vector>

using namespace engine;

class ParticlesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        FileUtils::getInstance().setSearchPaths({}); // textures must be found beside their plist
        // The lambda captures this and fills errors, so it must not stay installed longer than the
        // fixture lives.
        previousSink = setLogSink([this](const std::string& line) { errors.push_back(line); });
    }
    void TearDown() override
    {
        // Put back before the base class tears down: lines logged from then on go to the earlier
        // sink and not into this fixture.
        setLogSink(previousSink);
        EngineTest::TearDown();
    }
    const DrawList& draw()
    {
        // Emptied first so that the list describes one drawing and command counts do not add up
        // over calls.
        list.clear();
        drawScene(*scene, list);
        return list;
    }
    std::vector<std::string> errors;
    LogSink previousSink;
    DrawList list;
};

// burst.plist: 30 particles living 1 s (so 30 a second, one every second tick at
// 1/60 s), emitting for 0.46 s: ticks 2, 4, ..., 28 emit, 14 particles in all.
TEST_F(ParticlesTest, EmitsAtMaxParticlesPerLifespanStopsAfterItsDurationAndRemovesItself)
{
    // Held by a RefPtr because the system removes itself from the scene and is still queried
    // afterwards.
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create("particles/burst.plist");
    ASSERT_NE(system.get(), nullptr);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 30);
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system.get());
    ParticleSystemQuad* unheld = ParticleSystemQuad::create("particles/burst.plist"); // only its parent holds it
    unheld->setAutoRemoveOnFinish(true);
    scene->addChild(unheld);

    // Ticks 2, 4, 6, 8 and 10 have each emitted one.
    runner->step(10);
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(system->isActive());
    // Tick 40 is past the 0.46 s of emission, but no particle is 60 ticks old yet, so all 14 are
    // alive.
    runner->step(30);
    EXPECT_EQ(system->getParticleCount(), 14u);
    EXPECT_FALSE(system->isActive());
    // Being inactive is not enough for auto-removal: the system stays attached while particles are
    // still alive.
    EXPECT_EQ(system->getParent(), scene);
    runner->step(60); // the last particle, from tick 28, has lived its second
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    // Zero children also covers unheld, which must not be touched through its pointer once the
    // scene has dropped it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticlesTest, WithoutAutoRemoveAStoppedSystemStaysAndResetStartsItOver)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/burst.plist");
    ASSERT_NE(system, nullptr);
    scene->addChild(system);
    runner->step(4);
    system->stopSystem();
    // 100 ticks outlast the one-second life of the particles emitted before the stop.
    runner->step(100);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene);

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // One tick at this rate asks for about 166 particles, while the file allows 30.
    system->setEmissionRate(10000); // far more than fit: the system fills and no more
    runner->step(1);
    EXPECT_EQ(system->getParticleCount(), system->getTotalParticles());
}

TEST_F(ParticlesTest, TwoSystemsOfOneFileAreAlikeAndASeedChangesThem)
{
    ParticleSystemQuad* systems[3];
    for (ParticleSystemQuad*& system : systems) {
        system = ParticleSystemQuad::create("particles/burst.plist");
        ASSERT_NE(system, nullptr);
        scene->addChild(system);
    }
    // Seeded before the first step, so that its very first particle already differs.
    systems[2]->setRandomSeed(7);
    runner->step(20);
    std::vector<Vec2> positions[3];
    for (int s = 0; s < 3; ++s)
        for (const auto& particle : systems[s]->getParticles())
            positions[s].push_back(particle.pos);
    // Twenty ticks give ten particles; the assertion also keeps the comparison below from passing
    // on empty vectors.
    ASSERT_EQ(positions[0].size(), 10u);
    // The systems are stepped side by side, so drawing from one shared random sequence would make
    // them differ.
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_NE(positions[0], positions[2]);
}

TEST_F(ParticlesTest, DrawsItsParticlesInOneAllocationWhereTheyWereEmitted)
{
    // still.plist: particles of 8 units that do not move, at the emitter, blend 770/771.
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/still.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->getTexture(), nullptr);
    // Searched for as a part of the path, since the resource root stands in front of it.
    EXPECT_NE(system->getTexture()->getPath().find("particles/spark.png"), std::string::npos);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED); // SRC_ALPHA: premultiplied already
    scene->addChild(system);
    runner->step(30); // 4 a second: two by now
    ASSERT_EQ(system->getParticleCount(), 2u);
    system->setPosition(260, 240); // moving the emitter leaves its particles where they are

    draw();
    // Both particles use the same texture and blending, so they must share a single command.
    ASSERT_EQ(list.getCommands().size(), 1u);
    EXPECT_EQ(list.getCommands()[0].texture, system->getTexture());
    EXPECT_EQ(list.getCommands()[0].quadCount, 2u);
    const Quad& quad = list.getQuads()[0];
    // An 8-unit square around (160, 240) runs from 156 to 164 and from 236 to 244. Corner 0 is the
    // lower left and corner 3 the upper right. Had the particles followed the emitter, x would
    // start at 256.
    EXPECT_FLOAT_EQ(quad.corners[0].x, 156);
    EXPECT_FLOAT_EQ(quad.corners[0].y, 236);
    EXPECT_FLOAT_EQ(quad.corners[3].x, 164);
    EXPECT_FLOAT_EQ(quad.corners[3].y, 244);
    // The lower corner has v = 1, so v grows downwards while y grows upwards.
    EXPECT_FLOAT_EQ(quad.corners[0].v, 1);
    EXPECT_EQ(quad.corners[0].color, Color4B(255, 255, 255, 255));
}

TEST_F(ParticlesTest, ParticlesStayWhereTheyWereEmittedWhenAScaledParentsEmitterMoves)
{
    Node* parent = Node::create();
    parent->setScale(2);
    scene->addChild(parent);
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/still.plist");
    ASSERT_NE(system, nullptr);
    system->setPosition(80, 120); // (160, 240) in the world
    parent->addChild(system);
    runner->step(30);
    ASSERT_EQ(system->getParticleCount(), 2u);
    // The 50 units added here are doubled by the parent's scale.
    system->setPosition(130, 120); // 100 world units to the right

    draw();
    // The half side of 4 units doubles to 8, which gives 160 - 8 = 152 and 160 + 8 = 168 across,
    // 232 and 248 upwards.
    const Quad& quad = list.getQuads()[0];
    // 8 units at twice the size, still around (160, 240).
    EXPECT_FLOAT_EQ(quad.corners[0].x, 152);
    EXPECT_FLOAT_EQ(quad.corners[0].y, 232);
    EXPECT_FLOAT_EQ(quad.corners[3].x, 168);
    EXPECT_FLOAT_EQ(quad.corners[3].y, 248);
}

TEST_F(ParticlesTest, AnEmbeddedTextureIsUnpackedAndRadiusModeKeepsItsParticlesOnTheirCircles)
{
    ParticleSystemQuad* system = ParticleSystemQuad::create("particles/embedded.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    Texture2D* texture = system->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 2);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    // Two by three pixels at four bytes each, 24 in all.
    ASSERT_EQ(texture->getPixels().size(), 2u * 3 * 4);
    EXPECT_EQ(texture->getPixels()[0], 128); // red at half alpha, premultiplied
    EXPECT_EQ(texture->getPixels()[3], 128);
    scene->addChild(system);
    runner->step(60);
    // Without a living particle the loop below would check nothing and pass.
    ASSERT_GT(system->getParticleCount(), 0u);
    // The circles are centred on the origin of pos, so its length is the radius; the extra 0.001
    // allows for float rounding.
    for (const auto& particle : system->getParticles())
        EXPECT_LE(particle.pos.length(), 60.001f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ParticlesTest, AFileThatCannotMakeASystemGivesNullAndOneLine)
{
    // Each file is paired with a word its error must contain: the absent key where the file can be
    // read, otherwise the file's own name.
    const std::pair<std::string, std::string> cases[] = {
        {"particles/empty.plist", "maxParticles"},
        {"particles/nowhere.plist", "nowhere.plist"},
        {"particles/spark.png", "spark.png"},
    };
    for (const auto& [file, word] : cases) {
        // The count below must be exactly one, so lines from the previous file have to go.
        errors.clear();
        EXPECT_EQ(ParticleSystemQuad::create(file), nullptr) << file;
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_NE(errors[0].find(word), std::string::npos) << errors[0];
    }

    // Without its texture a system still runs, and draws nothing.
    errors.clear();
    // Missing maxParticles makes creation fail, but a missing texture must not: it costs one log
    // line and the system is still returned.
    ValueMap noTexture;
    noTexture.insert_or_assign("maxParticles", Value(5));
    noTexture.insert_or_assign("particleLifespan", Value(1.0f));
    noTexture.insert_or_assign("duration", Value(-1.0f));
    noTexture.insert_or_assign("textureFileName", Value("nowhere.png"));
    ParticleSystemQuad* system = ParticleSystemQuad::create(noTexture, "inline.plist");
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere.png"), std::string::npos) << errors[0];
    scene->addChild(system);
    // Five particles over a one-second life make five a second, so about two exist after half a
    // second.
    runner->step(30);
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(draw().getQuadCount(), 0u);
}
