// Cooked pictures in the window: the strip decoder hands out a picture's rows in
// order, a strip at a time; the uploader draws what the cooked file holds, placed
// strip by strip, and a cooked file that turns out broken is one error line and
// its PNG drawn. A frame that comes to a texture still being decoded waits for it
// there: it draws what it would have drawn with everything uploaded, and atlases
// dropped while they are decoded leave nothing behind.

#include "RenderFixture.h"

#include "engine/backends/desktop/StripDecoder.h"
#include "engine/backends/desktop/TextureUploader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/sprites.h"
#include "engine/sprites/CookedImage.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Progress = StripDecoder::Progress;

fs::path scratchDir()
{
    const fs::path dir = fs::temp_directory_path() / ("shyglimpse-cooked-render-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void writeCooked(const fs::path& path, const Bytes& pixels, int width, int height)
{
    fs::create_directories(path.parent_path());
    std::string error;
    ASSERT_TRUE(CookedImage::writeFile(path.string(), pixels.data(), width, height, 3, error)) << error;
}

Bytes decodedPng(const std::string& path)
{
    Image image;
    std::string error;
    EXPECT_TRUE(image.decodePng(path, error)) << error;
    return image.takePixels();
}

// Flips a byte in the cooked pixels, near the end of the frame: its container still checks out.
void rot(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    bytes[bytes.size() - 6] ^= 0x01;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(StripDecoder, HandsOutEveryRowOnceInOrderAStripAtATime)
{
    if (!CookedImage::isAvailable())
        GTEST_SKIP() << "this build has no Zstandard: it reads no cooked pictures";
    // 1024 pixels a row: 64 rows a strip, so 300 rows are four strips and a short one,
    // more than the ring holds: the worker waits for strips to come back.
    constexpr int kWidth = 1024;
    constexpr int kHeight = 300;
    Bytes pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    const fs::path cooked = scratchDir() / "strips.ktx2";
    writeCooked(cooked, pixels, kWidth, kHeight);

    StripDecoder strips(cooked.string());
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_EQ(strips.size(width, height, error, true), Progress::Ready) << error;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    Bytes rows;
    std::vector<int> firstRows;
    StripDecoder::Strip strip;
    while (strips.take(strip, error, true) == Progress::Ready) {
        firstRows.push_back(strip.firstRow);
        rows.insert(rows.end(), strip.pixels, strip.pixels + static_cast<std::size_t>(strip.rows) * kWidth * 4);
    }
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(firstRows, (std::vector<int>{0, 64, 128, 192, 256}));
    EXPECT_EQ(rows, pixels);
    EXPECT_EQ(strips.take(strip, error, false), Progress::Finished) << "no strip after the last";
    fs::remove_all(cooked.parent_path());
}

TEST(StripDecoder, SaysWhyAFileIsMissingOrBrokenAndStopsWhenDroppedHalfWay)
{
    if (!CookedImage::isAvailable())
        GTEST_SKIP() << "this build has no Zstandard: it reads no cooked pictures";
    const fs::path dir = scratchDir();
    int width = 0;
    int height = 0;
    std::string error;
    StripDecoder::Strip strip;
    {
        StripDecoder missing((dir / "missing.ktx2").string());
        EXPECT_EQ(missing.size(width, height, error, true), Progress::Failed);
        EXPECT_EQ(error, "cannot open the file");
        EXPECT_EQ(missing.take(strip, error, true), Progress::Failed);
    }
    Bytes pixels(static_cast<std::size_t>(1024) * 300 * 4, 0x5A);
    writeCooked(dir / "rotten.ktx2", pixels, 1024, 300);
    rot(dir / "rotten.ktx2");
    {
        StripDecoder rotten((dir / "rotten.ktx2").string());
        ASSERT_EQ(rotten.size(width, height, error, true), Progress::Ready) << error;
        error.clear();
        StripDecoder::Progress progress;
        while ((progress = rotten.take(strip, error, true)) == Progress::Ready) {
        }
        EXPECT_EQ(progress, Progress::Failed);
        EXPECT_NE(error.find("Zstandard"), std::string::npos) << error;
    }
    writeCooked(dir / "good.ktx2", pixels, 1024, 300);
    {
        // Its ring fills and nobody takes a strip: going away must not wait for one.
        StripDecoder dropped((dir / "good.ktx2").string());
        ASSERT_EQ(dropped.size(width, height, error, true), Progress::Ready) << error;
        ASSERT_EQ(dropped.take(strip, error, true), Progress::Ready);
    }
    fs::remove_all(dir);
}

// The window's texture loading with a cooked root of the test's own.
class CookedRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        if (!CookedImage::isAvailable())
            GTEST_SKIP() << "this build has no Zstandard: it reads no cooked pictures";
        RenderTest::SetUp();
        m_cookedRoot = scratchDir();
        TextureCache::getInstance().setCookedRoot(m_cookedRoot.string());
    }
    void TearDown() override
    {
        TextureCache::getInstance().setCookedRoot("");
        RenderTest::TearDown();
        if (!m_cookedRoot.empty())
            fs::remove_all(m_cookedRoot);
    }

    Sprite* addSprite(const std::string& file, float scale = 1)
    {
        Sprite* sprite = Sprite::create(file);
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setScale(scale);
        scene->addChild(sprite);
        return sprite;
    }

    fs::path m_cookedRoot;
};

TEST_F(CookedRenderTest, WhatTheCookedFileHoldsIsDrawn)
{
    // quadrants.png mirrored left to right: drawn, the green corner is on the right.
    const std::string png = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/render/quadrants.png";
    Bytes pixels = decodedPng(png);
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 8; ++column)
            for (int channel = 0; channel < 4; ++channel)
                std::swap(pixels[(row * 16 + column) * 4 + channel], pixels[(row * 16 + 15 - column) * 4 + channel]);
    writeCooked(m_cookedRoot / "render/quadrants.ktx2", pixels, 16, 16);
    LogCapture log;
    addSprite("render/quadrants.png"); // 8 x 8 units from the origin
    draw();
    EXPECT_EQ(at(1, 7), BLUE);
    EXPECT_EQ(at(7, 7), GREEN);
    EXPECT_EQ(at(1, 1), RED);
    EXPECT_EQ(at(7, 1), WHITE);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CookedRenderTest, ABrokenCookedFileIsOneErrorLineAndItsPngIsDrawn)
{
    const std::string png = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/render/quadrants.png";
    const fs::path cooked = m_cookedRoot / "render/quadrants.ktx2";
    writeCooked(cooked, decodedPng(png), 16, 16);
    rot(cooked);
    LogCapture log;
    addSprite("render/quadrants.png");
    draw();
    EXPECT_EQ(at(1, 7), GREEN);
    EXPECT_EQ(at(7, 1), RED);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'" + cooked.string() + "'"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("reading its PNG"), std::string::npos) << log.lines[0];
}

TEST_F(CookedRenderTest, AnAtlasUploadedStripByStripDrawsTheFrameOfItsPng)
{
    // 1024 x 2048 pixels: 32 strips, each placed at its rows.
    FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
    const std::string atlas = "plist/title_gameimage.png";
    writeCooked(m_cookedRoot / "plist/title_gameimage.ktx2",
                decodedPng(std::string(SHYGLIMPSE_RESOURCE_DIR) + "/" + atlas), 1024, 2048);
    Sprite* fromCooked = addSprite(atlas, 0.4f); // 204.8 x 409.6 units: all of it in the frame
    ASSERT_FALSE(TextureCache::getInstance().getCookedFile(*fromCooked->getTexture()).empty());
    draw();
    const FramePixels cookedFrame = frame;

    fromCooked->removeFromParent();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().drain();
    TextureCache::getInstance().setCookedRoot("");
    addSprite(atlas, 0.4f);
    draw();
    EXPECT_TRUE(cookedFrame.rgba == frame.rgba) << "the cooked atlas draws another frame than its PNG";
}

// Atlases of the launch's size, their pictures made up, so that every texel shows
// which atlas and which strip it came from; their PNGs are copies of a real atlas
// (only the size in their header is read while the cooked file is good).
class CookedAtlasesTest : public CookedRenderTest {
protected:
    static constexpr int ATLAS_WIDTH = 1024;
    static constexpr int ATLAS_HEIGHT = 2048;

    void SetUp() override
    {
        CookedRenderTest::SetUp();
        if (IsSkipped())
            return;
        m_pictures = m_cookedRoot / "png";
        fs::create_directories(m_pictures);
        FileUtils::getInstance().setResourceRoot(m_pictures.string());
    }

    // `name`.png and its cooked file; premultiplied, partly transparent, different for every `seed`.
    void addAtlas(const std::string& name, int seed)
    {
        fs::copy_file(std::string(SHYGLIMPSE_RESOURCE_DIR) + "/plist/title_gameimage.png", m_pictures / (name + ".png"));
        Bytes pixels(static_cast<std::size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT * 4);
        for (int y = 0; y < ATLAS_HEIGHT; ++y)
            for (int x = 0; x < ATLAS_WIDTH; ++x) {
                std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * ATLAS_WIDTH + x) * 4];
                const int alpha = 96 + ((x / 8 + y / 8 + seed * 37) % 160);
                p[0] = static_cast<std::uint8_t>(alpha * ((x + seed * 50) % 256) / 255);
                p[1] = static_cast<std::uint8_t>(alpha * (y % 256) / 255);
                p[2] = static_cast<std::uint8_t>(alpha * ((seed * 90) % 256) / 255);
                p[3] = static_cast<std::uint8_t>(alpha);
            }
        writeCooked(m_cookedRoot / (name + ".ktx2"), pixels, ATLAS_WIDTH, ATLAS_HEIGHT);
    }

    Sprite* placeSprite(const std::string& name, float x, float y)
    {
        Sprite* sprite = addSprite(name + ".png");
        sprite->setPosition(Vec2(x, y));
        return sprite;
    }

    TextureUploader& uploader() { return renderer().getTextures(); }

    // Draws the scene as it is (its textures perhaps still decoding), then again once every
    // texture is uploaded: whether the two frames are the same.
    bool drawsWhatItDrawsOnceUploaded()
    {
        draw();
        const FramePixels first = frame;
        uploader().finishAll();
        draw();
        return first.rgba == frame.rgba;
    }

    fs::path m_pictures;
};

TEST_F(CookedAtlasesTest, AFirstFrameDrawnWhileItsAtlasesDecodeIsTheFrameDrawnOnceTheyAreUploaded)
{
    addAtlas("first", 1);
    addAtlas("second", 2);
    addAtlas("third", 3);
    // A broken cooked file whose PNG is broken too: waited for in the middle of the
    // frame, it draws nothing, and the draw after it still has its own texture bound.
    addAtlas("broken", 4);
    rot(m_cookedRoot / "broken.ktx2");
    fs::resize_file(m_pictures / "broken.png", 100);

    LogCapture log;
    placeSprite("first", -200, -900);
    placeSprite("broken", -100, -600);
    placeSprite("first", -300, -1000);
    placeSprite("second", -50, -700);
    placeSprite("third", -150, -800);
    EXPECT_TRUE(drawsWhatItDrawsOnceUploaded()) << "the first frame differs from the one drawn after the uploads";
    EXPECT_NE(at(100, 100), BLACK);
    ASSERT_EQ(log.lines.size(), 2u) << log.text();
    EXPECT_NE(log.lines[0].find("broken.ktx2"), std::string::npos) << log.text();
    EXPECT_NE(log.lines[1].find("broken.png"), std::string::npos) << log.text();
}

TEST_F(CookedAtlasesTest, WaitingForATextureInTheMiddleOfAFrameKeepsTheBoundTextureBound)
{
    // The frame's draws bind only on a change of texture: an upload in between must not
    // leave another texture bound under them.
    addAtlas("awaited", 1);
    addAtlas("alongside", 2);
    Texture2D* awaited = TextureCache::getInstance().addImage("awaited.png");
    ASSERT_NE(TextureCache::getInstance().addImage("alongside.png"), nullptr);
    ASSERT_NE(awaited, nullptr);
    ASSERT_EQ(awaited->getBackendHandle(), 0u);
    const GLFunctions& gl = runner->getWindow().gl();
    GLuint drawing = 0;
    gl.GenTextures(1, &drawing);
    gl.BindTexture(GL_TEXTURE_2D, drawing);

    const GLuint handle = uploader().drawableHandle(*awaited);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(handle, awaited->getBackendHandle());
    GLint bound = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), drawing);
    gl.DeleteTextures(1, &drawing);
}

TEST_F(CookedAtlasesTest, AtlasesDroppedWhileTheyDecodeAreDeletedOnceDoneAndTheNextSceneDrawsItsOwn)
{
    addAtlas("shown", 1);
    addAtlas("loaded", 2);
    Sprite* shown = placeSprite("shown", -100, -800);
    ASSERT_NE(TextureCache::getInstance().addImage("loaded.png"), nullptr);
    draw(); // waits for "shown" only; "loaded" may still be decoding

    // The next scene: everything dropped, then a new texture of the same file as one in flight.
    shown->removeFromParent();
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().drain();
    placeSprite("loaded", -200, -900);
    EXPECT_TRUE(drawsWhatItDrawsOnceUploaded()) << "the next scene's first frame differs from its later ones";
    EXPECT_EQ(uploader().getTextureCount(), 1u);
    EXPECT_EQ(uploader().getUploadedBytes(), static_cast<std::size_t>(ATLAS_WIDTH) * ATLAS_HEIGHT * 4);
}

} // namespace
