/*
 * Drives the engine headless and checks how frames, textures, sound volumes and screen captures
 * reach whichever backend is installed. A step of the runner ticks the director, which walks the
 * scene into its draw list and hands that list to the render backend; a waiting capture is
 * answered in a later step. The director, texture cache, audio engine, file paths and log sink are
 * shared by the whole process. Tests that install a local backend therefore need the runner's own
 * put back, which the fixture does while its runner exists.
 */
#include "EngineFixture.h"
#include "support/StillFrameBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/sprites.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested here, while Clang answers through __has_feature. That query sits in
// a nested #if because a compiler without it could not parse the call.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A square of the node's texture; counts its draws. It takes its texture
// coordinates from the texture's size, as sprites do, or hands the texture over
// untouched, as labels hand over their font's pages.
class TexturedSquare : public Node {
public:
    static TexturedSquare* create(Texture2D* texture, bool holdsTexture, bool readsTexture = true)
    {
        auto* square = new TexturedSquare(texture, holdsTexture, readsTexture);
        square->autorelease();
        return square;
    }
    ~TexturedSquare() override
    {
        // Gives back only the reference the constructor took; a square that holds none must leave
        // the count alone.
        if (m_holds)
            m_texture->release();
    }
    void draw(RenderQueue& queue, const AffineTransform& world) const override
    {
        // The draw method is const, so the counter has to be mutable.
        ++draws;
        Quad& quad = *queue.allocateQuads(m_texture, nullptr, BlendFunc::ALPHA_PREMULTIPLIED, 1);
        // Asking for the width reads the texture object, which is what touches freed memory when
        // nobody holds it. With m_reads false, u is a plain 1 and this node never looks inside the
        // texture.
        const float u = m_reads ? 8.0f / static_cast<float>(m_texture->getPixelsWide()) : 1.0f;
        const Vec2 corners[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 at = world.apply(corners[i]);
            // Odd corners are the right edge and take u; the first two are the lower edge and take
            // v = 1. So corner 1 at (10, 0) gets (u, 1) and corner 2 at (0, 10) gets (0, 0).
            quad.corners[i] = Vertex{at.x, at.y, Color4B(255, 255, 255, 255), i % 2 ? u : 0, i < 2 ? 1.0f : 0.0f};
        }
    }
    mutable int draws = 0;

private:
    // Holding no reference of its own is the fault: the cache may let the texture go.
    TexturedSquare(Texture2D* texture, bool holdsTexture, bool readsTexture)
        : m_texture(texture), m_holds(holdsTexture), m_reads(readsTexture)
    {
        if (m_holds)
            m_texture->retain();
    }
    Texture2D* m_texture;
    bool m_holds;
    bool m_reads;
};


// Both setters append to one vector, so a test sees the values and also their order. The vector is
// borrowed: it must outlive the backend's last volume call.
struct VolumeBackend : SilentAudioBackend {
    explicit VolumeBackend(std::vector<float>& volumes) : volumes(volumes) {}
    void setMusicVolume(float volume) override { volumes.push_back(volume); }
    void setEffectsVolume(float volume) override { volumes.push_back(volume); }
    std::vector<float>& volumes;
};

// Counting the calls lets a test tell "not answered yet" from "answered with a failure", which the
// flag alone could not.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
};

class BackendTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        // One folder per process: the suite's tests run side by side.
        dir = std::filesystem::path(testing::TempDir()) / ("shyglimpse_backend_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise bring its files
        // into this test.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        FileUtils::getInstance().setWritablePath(dir.string());
        // The sink captures the fixture, so teardown must put the previous one back before the
        // fixture is destroyed.
        previousSink = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override
    {
        // Tests install backends that live on their own stack, so the runner's takes their place
        // before the runner itself goes. The runner is null when a test has already destroyed it.
        if (runner)
            installBackend(&runner->getBackend());
        setLogSink(previousSink);
        EngineTest::TearDown();
        // With an error code, a failed clean-up does not throw out of the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The callback keeps a reference to the outcome, which must live until the capture is answered
    // or dropped.
    static CaptureCallback recordInto(Outcome& outcome)
    {
        return [&outcome](bool succeeded, const std::string&) {
            ++outcome.calls;
            outcome.succeeded = succeeded;
        };
    }
    std::vector<std::string> lines;
    LogSink previousSink;
    std::filesystem::path dir;
};

TEST_F(BackendTest, HeadlessEveryTickDrawsTheRunningSceneAlsoWhilePausedButNotWhileStopped)
{
    Texture2D* texture = TextureCache::getInstance().addImage("render/white.png");
    ASSERT_NE(texture, nullptr);
    TexturedSquare* square = TexturedSquare::create(texture, true);
    square->setPosition(20, 30);
    scene->addChild(square);
    runner->step(3);
    EXPECT_EQ(square->draws, 3);
    const DrawList& list = Director::getInstance()->getDrawList();
    ASSERT_EQ(list.getQuadCount(), 1u) << "a frame holds the last tick alone";
    EXPECT_EQ(list.getCommands()[0].texture, texture);
    // Corner 3 is (10, 10) in the node, and the node stands at (20, 30), which gives (30, 40).
    EXPECT_EQ(Vec2(list.getQuads()[0].corners[3].x, list.getQuads()[0].corners[3].y), Vec2(30, 40));

    // The pause menu over a paused game must show; a stopped loop draws nothing.
    Director::getInstance()->pause();
    runner->step();
    EXPECT_EQ(square->draws, 4);
    Director::getInstance()->resume();
    Director::getInstance()->stopAnimation();
    runner->step(5);
    EXPECT_EQ(square->draws, 4);
    // Three running ticks and one paused tick make four frames; the five steps of the stopped loop
    // add none.
    EXPECT_EQ(runner->getBackend().getFrameCount(), 4u);
}

// A backend that only looks at what it is handed.
struct ListRecorder : HeadlessBackend {
    void render(const DrawList& list) override
    {
        HeadlessBackend::render(list);
        // The address shows that each frame hands over the same list object. The quad count is
        // copied at once, since the next frame refills that list.
        lists.push_back(&list);
        quads.push_back(list.getQuadCount());
    }
    std::vector<const DrawList*> lists;
    std::vector<std::size_t> quads;
};

TEST_F(BackendTest, TheDirectorWalksTheSceneOnceAFrameAndTheBackendRendersItsList)
{
    Texture2D* texture = TextureCache::getInstance().addImage("render/white.png");
    TexturedSquare* square = TexturedSquare::create(texture, true);
    scene->addChild(square);
    ListRecorder recorder;
    installBackend(&recorder);
    runner->step(2);
    EXPECT_EQ(square->draws, 2);
    const DrawList* directors = &Director::getInstance()->getDrawList();
    EXPECT_EQ(recorder.lists, (std::vector<const DrawList*>{directors, directors}));
    EXPECT_EQ(recorder.quads, (std::vector<std::size_t>{1, 1}));

    // Nothing to render to: no walk at all.
    installBackend(nullptr);
    runner->step();
    EXPECT_EQ(square->draws, 2);
    // A screenshot of the state a tick left walks it again, into the same list.
    installBackend(&recorder);
    Director::getInstance()->drawFrame();
    EXPECT_EQ(square->draws, 3);
    EXPECT_EQ(recorder.lists.size(), 3u);
}

// A loader that takes some files and refuses the others, counting what it is given.
struct PickyLoader : TextureLoader {
    bool loadTexture(Texture2D& texture, std::string& error) override
    {
        // Noted before the decision, so refused files are counted too. A path containing "white"
        // is refused and any other is accepted without being read.
        loaded.push_back(texture.getPath());
        if (texture.getPath().find("white") == std::string::npos)
            return true;
        error = "refused";
        return false;
    }
    std::vector<std::string> loaded;
};

TEST_F(BackendTest, TheInstalledLoaderGetsEveryNewTextureOnceAndMayRefuseIt)
{
    PickyLoader loader;
    installBackend({&runner->getBackend(), &loader});
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* kept = cache.addImage("render/quadrants.png");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(cache.addImage("render/quadrants.png"), kept);
    ASSERT_EQ(loader.loaded.size(), 1u) << "a cached texture is not loaded again";
    EXPECT_EQ(loader.loaded[0], kept->getPath());

    EXPECT_EQ(cache.addImage("render/white.png"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("render/white.png"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    // A refused file is not kept: the next ask tries again.
    EXPECT_EQ(cache.addImage("render/white.png"), nullptr);
    // One load for quadrants.png, whose second request came from the cache, and two for white.png,
    // refused both times.
    EXPECT_EQ(loader.loaded.size(), 3u);
}

// Uses no fixture: the statement that must die builds its own runner, scene and texture, all
// inside the child process.
TEST(HeadlessDrawing, ADrawFromATextureTheNodeDoesNotHoldIsCaughtHeadless)
{
    if (!kAddressSanitizer)
        GTEST_SKIP() << "the read of freed memory shows under AddressSanitizer (-DSHYGLIMPSE_SANITIZE=ON)";
    // In this style the child runs the test binary anew up to the statement, instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Read by the node's own draw, or only by the backend, as a window's would to upload it.
    for (const bool readsTexture : {true, false}) {
        EXPECT_DEATH(
            {
                HeadlessRunner runner(Size(640, 960));
                runner.installView(320, 480);
                FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
                Scene* scene = Scene::create();
                Director::getInstance()->runWithScene(scene);
                Texture2D* texture = TextureCache::getInstance().addImage("render/white.png");
                scene->addChild(TexturedSquare::create(texture, false, readsTexture));
                runner.step();
                // A screen that unloads its pictures while one of its nodes still shows.
                TextureCache::getInstance().removeTextureForKey("render/white.png");
                runner.step();
            },
            "heap-use-after-free")
            << (readsTexture ? "read by the draw" : "read by the backend");
    }
}

// The volumes are set before the install, and the new audio backend must be told both at once,
// music first: 0.25, then 0.5. Later changes go straight to it.
TEST_F(BackendTest, OneInstallBringsTheAudioAtTheEnginesVolumes)
{
    AudioEngine& audio = AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(0.25f);
    audio.setEffectsVolume(0.5f);
    std::vector<float> volumes;
    StillFrameBackend render;
    installBackend(&render, std::make_unique<VolumeBackend>(volumes));
    EXPECT_EQ(getRenderBackend(), &render);
    EXPECT_EQ(volumes, (std::vector<float>{0.25f, 0.5f}));
    audio.setEffectsVolume(1);
    EXPECT_EQ(volumes.back(), 1) << "the audio engine plays through the installed backend";

    // Without audio, an install leaves the sound alone.
    installBackend(&runner->getBackend());
    audio.setEffectsVolume(0.75f);
    EXPECT_EQ(volumes.back(), 0.75f);
    // The volume backend refers to the local vector, so the engine lets go of it before the test
    // returns.
    audio.setBackend(nullptr);
}

TEST_F(BackendTest, ACaptureIsServedByTheNextFrameOrFailsWhenItsBackendGoes)
{
    StillFrameBackend picture;
    installBackend(&picture);
    Outcome served;
    captureScreen(recordInto(served), "served.png");
    // Asking only queues the request; the frame drawn by the next step answers it.
    EXPECT_EQ(served.calls, 0);
    runner->step();
    EXPECT_EQ(served.calls, 1);
    EXPECT_TRUE(served.succeeded);
    EXPECT_TRUE(std::filesystem::exists(FileUtils::getInstance().getWritablePath() + "/served.png"));

    Outcome orphaned;
    captureScreen(recordInto(orphaned), "orphaned.png");
    // Changing the backend with a request still waiting turns that request into a failure. The
    // callback must not run inside the install, only in the step that follows.
    installBackend(&runner->getBackend());
    EXPECT_EQ(orphaned.calls, 0) << "the answer comes on the next tick, as always";
    runner->step();
    EXPECT_EQ(orphaned.calls, 1);
    EXPECT_FALSE(orphaned.succeeded);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("orphaned.png"), std::string::npos) << lines[0];
}

TEST_F(BackendTest, ACaptureWaitingWhenTheDirectorGoesIsDroppedWithIt)
{
    StillFrameBackend picture;
    installBackend(&picture);
    Outcome outcome;
    captureScreen(recordInto(outcome), "late.png");
    // Destroying the runner takes the director along, and the waiting request must vanish without
    // a callback. The fixture's teardown finds a null runner afterwards and skips its install.
    runner.reset();
    EXPECT_FALSE(ScreenCapture::getInstance().hasPendingRequests());
    EXPECT_EQ(Director::getInstanceIfAlive(), nullptr) << "no director is made to fail it";

    HeadlessRunner next;
    next.installView(320, 480);
    Director::getInstance()->runWithScene(Scene::create());
    // The same picture backend goes into the second run, so a request that had survived would be
    // answered by the step below.
    installBackend(&picture);
    next.step();
    EXPECT_EQ(outcome.calls, 0) << "a later run never answers for an earlier one";
    // The teardown will not do this here, as the fixture's runner is gone, and the picture backend
    // is a local of this test.
    installBackend(&next.getBackend());
}

TEST_F(BackendTest, RunGoesOnUntilAQuitIsAsked)
{
    int ticks = 0;
    scene->schedule(
        [&](float) {
            if (++ticks == 5)
                runner->requestQuit();
        },
        "quit");
    // No tick limit is given, so the run ends through the quit asked for in the fifth tick. That
    // tick is still completed and counted.
    runner->run(std::nullopt);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(runner->getTicks(), 5u);
    runner->step(3);
    EXPECT_EQ(ticks, 5) << "a runner asked to quit runs no more";
}

} // namespace
