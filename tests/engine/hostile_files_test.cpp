// Broken and hostile data files, each the smallest that shows its fault: one error
// line naming the file, the file treated as missing, and nothing allocated for what
// the file merely claims.

#include "SpriteDataFixture.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include "support/LogCapture.h"

#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

namespace fs = std::filesystem;
using engine::Image;

const std::string kHostile = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/hostile/";

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string, not an error. Binary mode keeps the
    // bytes unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The size bound and both caches are shared by the whole process. TearDown resets them, so a
// lowered bound or a cached texture cannot leak into the next test.
class HostileFiles : public SpriteDataTest {
protected:
    void TearDown() override
    {
        Image::setMaxSide(Image::DEFAULT_MAX_SIDE);
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        SpriteDataTest::TearDown();
    }
};

TEST_F(HostileFiles, PicturesBeyondTheLargestSideAreRefusedFromTheirHeader)
{
    for (const char* name : {"png_million_side.png", "png_30000_side.png"}) {
        SCOPED_TRACE(name);
        const std::string path = kHostile + name;
        const std::string bytes = readFile(path);
        std::string error;
        engine::ImageSize size;
        EXPECT_FALSE(Image::readPngSize(path, size, error));
        // The bound in force here is 4096, taken from the message. Reading the size alone,
        // decoding the file and decoding the same bytes from memory must each refuse the picture.
        EXPECT_NE(error.find("pixels, beyond 4096 on a side"), std::string::npos) << error;
        Image image;
        EXPECT_FALSE(image.decodePng(path, error));
        EXPECT_FALSE(image.decodePngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error));
        EXPECT_TRUE(image.getPixels().empty());

        LogCapture log;
        // The cache adds the log line that the Image calls leave to their callers: they hand back
        // the reason in error.
        EXPECT_EQ(engine::TextureCache::getInstance().addImage(path), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
    std::string error;
    engine::ImageSize size;
    ASSERT_TRUE(Image::readPngSize(kHostile + "sheet.png", size, error)) << error;
    // A renderer that holds less lowers the bound; none raises it past the largest.
    Image::setMaxSide(size.width - 1);
    // With the bound one pixel below the sheet's own width, a picture accepted a moment ago is
    // refused.
    EXPECT_FALSE(Image::readPngSize(kHostile + "sheet.png", size, error));
    // 1 << 20 is 1048576, far past the limit, so the setter clamps it to LARGEST_MAX_SIDE instead
    // of taking it.
    Image::setMaxSide(1 << 20);
    EXPECT_EQ(Image::getMaxSide(), Image::LARGEST_MAX_SIDE);
}

TEST_F(HostileFiles, ParticleFilesThatClaimTooMuchOrHoldNoNumbersGiveOneLineNamingTheValue)
{
    struct Case {
        const char* file;
        bool makesASystem; // a file whose only fault is its picture draws nothing
        // Text the log line must contain besides the file name: the offending value or field.
        const char* named;
    };
    // The first two files have unusable settings and yield no system. The other two fail only in
    // their embedded picture, so the system exists but has no texture.
    const Case cases[] = {
        {"particle_max_particles.plist", false, "maxParticles 2147483647"},
        {"particle_nan_speed.plist", false, "speed is not a finite number"},
        {"particle_embedded_32000_side.plist", true, "32000 x 32000 pixels"},
        {"particle_embedded_million_side.plist", true, "1000000 x 1000000 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Created anew for each file, so the count of one line belongs to that file alone.
        LogCapture log;
        engine::ParticleSystemQuad* system = engine::ParticleSystemQuad::create(kHostile + c.file);
        EXPECT_EQ(system != nullptr, c.makesASystem);
        if (system) {
            EXPECT_EQ(system->getTexture(), nullptr);
        }
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_NE(log.lines[0].find(c.file), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
    }
}

TEST_F(HostileFiles, SheetRectanglesThatAreNoFiniteNumbersAreRefusedEachWithALine)
{
    LogCapture log;
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile(kHostile + "sheet_nan_rect.plist");
    EXPECT_EQ(cache.getSpriteFrameCount(), 0u);
    // Both frames are refused, each with its own line. The checks search the joined text because
    // they do not depend on which frame is read first.
    ASSERT_EQ(log.lines.size(), 2u) << log.text();
    EXPECT_NE(log.text().find("sheet_nan_rect.plist: frames/inf.png/frame is malformed"), std::string::npos);
    EXPECT_NE(log.text().find("sheet_nan_rect.plist: frames/nan.png/frame is malformed"), std::string::npos);
}

TEST_F(HostileFiles, UnloadingASheetKeepsAFrameItNoLongerOwns)
{
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("sheet.plist"));
    // The very object the sheet made, put back by someone else: the same address as
    // a freed frame handed out again to a newer one.
    engine::SpriteFrame* frame = cache.findSpriteFrame("mob.png");
    ASSERT_NE(frame, nullptr);
    // Keeps the frame alive between its removal from the cache and its return. It can be released
    // once the cache has it again.
    frame->retain();
    cache.removeSpriteFrameByName("mob.png");
    cache.addSpriteFrame(frame, "mob.png");
    frame->release();

    // Unloading goes by who added the entry, not by name or address: small.png still belongs to
    // the sheet and goes, while mob.png was added again separately and stays.
    cache.removeSpriteFramesFromFile("sheet.plist");
    EXPECT_EQ(cache.findSpriteFrame("mob.png"), frame);
    EXPECT_EQ(cache.findSpriteFrame("small.png"), nullptr);
}

TEST_F(HostileFiles, TheSceneDumpWritesNumbersThatAreNotFiniteAsNull)
{
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(10, 10));
    // The size stays a finite 10 by 10, yet the bad position turns all four numbers of the box
    // into null.
    node->setPosition(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity());
    scene->addChild(node);
    // A clamp lets NaN through: a gauge fed one by a broken file still dumps as JSON.
    engine::ProgressTimer* gauge = engine::ProgressTimer::create(engine::Sprite::create());
    // Comparisons with NaN are false, so a clamp made of them finds nothing to correct and the
    // value reaches the dump.
    gauge->setPercentage(std::numeric_limits<float>::quiet_NaN());
    node->addChild(gauge);
    const std::string dump = engine::dumpSceneTree(*node);
    EXPECT_NE(dump.find("\"box\": [null, null, null, null]"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"percentage\": null"), std::string::npos) << dump;
    // Searches the whole dump for the usual printed forms of such numbers. A node type or name
    // containing "nan" or "inf" would trip these checks too.
    EXPECT_EQ(dump.find("nan"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("inf"), std::string::npos) << dump;
}

class HostileSettings : public StoreFixture {
protected:
    // Tests use it to reread the settings file, as a new run of the program would.
    static engine::UserDefault& restart() { return restartStore(); }
};

TEST_F(HostileSettings, ASettingsFileThatIsADirectoryIsSetAsideAndTheStoreStartsEmpty)
{
    const std::string path = engine::UserDefault::getFilePath();
    // The directory must stand in the file's place before restart(), which is the call that meets
    // it and logs the line.
    fs::create_directory(path);
    LogCapture log;
    engine::UserDefault& store = restart();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path + ": it is a directory; set aside as " + path + ".broken"), std::string::npos)
        << log.lines[0];
    EXPECT_TRUE(fs::is_directory(path + ".broken"));
    // Setting the directory aside has freed the path, so flush() can write a real file there and
    // the value survives another restart.
    store.setIntegerForKey("stage", 3);
    store.flush();
    EXPECT_EQ(restart().getIntegerForKey("stage"), 3);
}

TEST_F(HostileSettings, StringsAreKeptByteForByteAndOnlyThoseWithAZeroByteAreEncoded)
{
    struct Case {
        const char* key;
        std::string value;
        bool encoded;
    };
    // The first value needs its explicit length: built from the literal alone it would stop at the
    // first zero byte and hold just "k". The last one is not valid UTF-8, yet it is still stored
    // unencoded.
    const Case cases[] = {
        {"xorred", std::string("k\0e\0y", 5), true},
        {"zeroOnly", std::string(1, '\0'), true},
        {"controls", "\x01\x02\x1f\r\n\t<&>\"'", false},
        {"blanks", "  ", false},
        {"high", "\xff\xfe\x80 \xe3\x81\x82", false},
    };
    engine::UserDefault& store = engine::UserDefault::getInstance();
    for (const Case& c : cases)
        store.setStringForKey(c.key, c.value);
    store.flush();
    // Read before restart(), so the text checked below is what flush() wrote.
    const std::string file = readFile(engine::UserDefault::getFilePath());
    LogCapture log;
    engine::UserDefault& reloaded = restart();
    EXPECT_TRUE(log.lines.empty()) << log.text();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(reloaded.getStringForKey(c.key), c.value);
        // Relies on the encoding attribute following the key directly, one space apart. Writing
        // the attributes in another order would break this search.
        const bool marked = file.find("key=\"" + std::string(c.key) + "\" encoding=\"base64\"") != std::string::npos;
        EXPECT_EQ(marked, c.encoded) << file;
    }
}

} // namespace
