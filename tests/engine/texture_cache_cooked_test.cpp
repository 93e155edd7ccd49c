// The texture cache picks a picture's cooked file only when it is there, not older
// than its PNG, sound and of the PNG's size; otherwise one error line names the
// cooked file and why, and the PNG is read. File times are set, never waited for.

#include "EngineFixture.h"

#include "engine/platform/FileUtils.h"
#include "engine/sprites/CookedImage.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"
#include "engine/sprites/TextureCache.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::CookedImage;
using engine::Image;
using engine::TextureCache;

const std::string kFixtures = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/";
// 128 x 160 pixels.
const std::string kPicture = kFixtures + "sprites/sheet.png";
// 4 x 1 pixels.
const std::string kOtherPicture = kFixtures + "images/straight_alpha.png";

// Writes the decoded pixels of a PNG as a cooked file, making its folder first. The ASSERT macros
// need a void function and return from this helper alone, not from the test that calls it.
void cook(const std::string& png, const fs::path& cooked)
{
    Image image;
    std::string error;
    ASSERT_TRUE(image.decodePng(png, error)) << error;
    fs::create_directories(cooked.parent_path());
    ASSERT_TRUE(
        CookedImage::writeFile(cooked.string(), image.getPixels().data(), image.getWidth(), image.getHeight(), 3, error))
        << error;
}

// A resource root holding sub/pic.png, and a cooked root beside it.
class CookedTextures : public EngineTest {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp before the base class is set up and while m_dir is still empty;
        // TearDown takes the empty path as its sign that there is nothing to undo.
        if (!CookedImage::isAvailable())
            GTEST_SKIP() << "this build has no Zstandard: it reads no cooked pictures";
        EngineTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        m_previousRoot = files.getResourceRoot();
        m_previousSearchPaths = files.getSearchPaths();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("shyglimpse-cooked-cache-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "resources/sub");
        fs::copy_file(kPicture, png(), fs::copy_options::overwrite_existing);
        files.setResourceRoot((m_dir / "resources").string());
        // With no search paths, "sub/pic.png" is looked up straight below the resource root.
        files.setSearchPaths({});
        TextureCache::getInstance().setCookedRoot((m_dir / "cooked").string());
    }
    void TearDown() override
    {
        if (m_dir.empty())
            return;
        // The cache is shared by all tests in the process, so its textures and cooked root are
        // cleared before the next one runs.
        TextureCache::getInstance().removeAllTextures();
        TextureCache::getInstance().setCookedRoot("");
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(m_previousRoot);
        files.setSearchPaths(m_previousSearchPaths);
        EngineTest::TearDown();
        // The overload with an error code doesn't throw, so a folder that can't be removed won't
        // fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    fs::path png() const { return m_dir / "resources/sub/pic.png"; }
    // A cooked file has the same relative path as its PNG, below the cooked root and with the
    // extension ktx2.
    fs::path cooked() const { return m_dir / "cooked/sub/pic.ktx2"; }
    // The cooked file's time set `seconds` after (or before) its PNG's.
    void ageCooked(int seconds) const
    {
        // Both files must exist. With -10 the cooked file becomes ten seconds older than its PNG,
        // whatever the clock says.
        fs::last_write_time(cooked(), fs::last_write_time(png()) + std::chrono::seconds(seconds));
    }

    fs::path m_dir;
    std::string m_previousRoot;
    std::vector<std::string> m_previousSearchPaths;
};

TEST_F(CookedTextures, TheCookedFileIsReadOnlyWhenItIsThereFreshSoundAndOfThePngsSize)
{
    enum class Cooked { None, OfThePng, OfAnotherSize, Garbage };
    struct Case {
        const char* what;
        Cooked cooked;
        int secondsAfterThePng;
        bool chosen;
        const char* logged; // nullptr: silent
    };
    // Equal times count as fresh, so only the -10 case is too old. A missing cooked file is an
    // ordinary state and stays silent, while one that is present but rejected is logged with its
    // reason.
    const Case cases[] = {
        {"newer than its PNG", Cooked::OfThePng, 10, true, nullptr},
        {"as new as its PNG", Cooked::OfThePng, 0, true, nullptr},
        {"older than its PNG", Cooked::OfThePng, -10, false, "older than its PNG"},
        {"no cooked picture at all", Cooked::Garbage, 10, false, "not a KTX 2 file"},
        {"of another size", Cooked::OfAnotherSize, 10, false, "4 x 1 pixels, its PNG 128 x 160"},
        {"missing", Cooked::None, 0, false, nullptr},
    };
    TextureCache& cache = TextureCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Removes what the case before left, which the "missing" case depends on.
        fs::remove_all(m_dir / "cooked", ignored);
        // For another size the 4 x 1 picture is cooked under the name that belongs to the 128 x
        // 160 one.
        if (c.cooked == Cooked::OfThePng || c.cooked == Cooked::OfAnotherSize)
            cook(c.cooked == Cooked::OfThePng ? png().string() : kOtherPicture, cooked());
        if (c.cooked == Cooked::Garbage) {
            fs::create_directories(cooked().parent_path());
            std::ofstream(cooked()) << "a PNG renamed, say";
        }
        // Without a cooked file there is no time to set, and last_write_time would throw.
        if (c.cooked != Cooked::None)
            ageCooked(c.secondsAfterThePng);

        LogCapture log;
        engine::Texture2D* texture = cache.addImage("sub/pic.png");
        ASSERT_NE(texture, nullptr);
        // The width is 128 by either route, since a cooked file of another size is refused; the
        // next check tells which route was taken.
        EXPECT_EQ(texture->getPixelsWide(), 128);
        EXPECT_EQ(cache.getCookedFile(*texture), c.chosen ? cooked().string() : std::string());
        if (c.logged) {
            ASSERT_EQ(log.lines.size(), 1u) << log.text();
            EXPECT_NE(log.lines[0].find("'" + cooked().string() + "'"), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find("reading its PNG"), std::string::npos) << log.lines[0];
        } else {
            EXPECT_TRUE(log.lines.empty()) << log.text();
        }
        // The choice is made once, with the texture.
        EXPECT_EQ(cache.addImage("sub/pic.png"), texture);
        // The second request was answered with the same texture and added no line.
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u);
        // Without this the next case would get the texture already in the cache and no new choice
        // would be made.
        cache.removeAllTextures();
    }
}

TEST_F(CookedTextures, WithoutACookedRootOrOffTheBuiltInResourceRootOnlyPngsAreRead)
{
    // This cooked file is sound and fresh, so only the empty cooked root set below can keep it
    // from being chosen.
    cook(png().string(), cooked());
    ageCooked(10);
    TextureCache& cache = TextureCache::getInstance();
    cache.setCookedRoot("");
    LogCapture log;
    engine::Texture2D* texture = cache.addImage("sub/pic.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.getCookedFile(*texture), "");
    EXPECT_TRUE(log.lines.empty()) << log.text();
}

TEST_F(CookedTextures, PixelsComeFromTheCookedFileOrFromThePngWhenItTurnsOutBroken)
{
    Image decoded;
    std::string error;
    ASSERT_TRUE(decoded.decodePng(png().string(), error)) << error;
    cook(png().string(), cooked());

    // Hands both paths over directly, so the reading is tested apart from the choice that addImage
    // makes.
    const engine::TexturePixels fromCooked = TextureCache::readPixels(png().string(), cooked().string());
    EXPECT_TRUE(fromCooked.error.empty()) << fromCooked.error;
    EXPECT_TRUE(fromCooked.cookedError.empty()) << fromCooked.cookedError;
    EXPECT_EQ(fromCooked.width, 128);
    EXPECT_EQ(fromCooked.height, 160);
    // The cooked copy is lossless: its pixels equal the decoded PNG byte for byte.
    EXPECT_EQ(fromCooked.rgba, decoded.getPixels());

    // A header that passes the cache's check over pixels that rotted: found only by the decode.
    {
        // The inner scope closes the stream, so the changed byte is in the file before it is read
        // again.
        std::fstream file(cooked(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekg(-6, std::ios::end);
        const char byte = static_cast<char>(file.get() ^ 0x01);
        // Reading the byte moved the position past it, and a file stream needs a seek between a
        // read and a write anyway.
        file.seekp(-6, std::ios::end);
        file.put(byte);
    }
    engine::ImageSize size;
    // The damage lies near the end of the file, so the size in the header still reads well.
    ASSERT_TRUE(CookedImage::readSize(cooked().string(), size, error)) << error;
    const engine::TexturePixels fallback = TextureCache::readPixels(png().string(), cooked().string());
    EXPECT_TRUE(fallback.error.empty()) << fallback.error;
    EXPECT_EQ(fallback.rgba, decoded.getPixels());
    // The two error fields are separate: error stays empty because the PNG supplied the pixels,
    // while cookedError tells why the cooked file was passed over.
    EXPECT_NE(fallback.cookedError.find("'" + cooked().string() + "'"), std::string::npos) << fallback.cookedError;
    EXPECT_NE(fallback.cookedError.find("Zstandard"), std::string::npos) << fallback.cookedError;
    EXPECT_NE(fallback.cookedError.find("reading its PNG"), std::string::npos) << fallback.cookedError;

    // With no cooked path and no PNG nothing is left to fall back on, so error is set and the
    // pixels stay empty.
    const engine::TexturePixels none = TextureCache::readPixels((m_dir / "missing.png").string(), "");
    EXPECT_FALSE(none.error.empty());
    EXPECT_TRUE(none.rgba.empty());
}

} // namespace
