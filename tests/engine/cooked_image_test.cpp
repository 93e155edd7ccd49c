// Cooked pictures: what the cooker writes reads back as the PNG decodes, and the
// reader refuses every file it did not write in that shape, with the reason,
// without reading past the bytes it is given (the sanitize build checks that).

#include "engine/platform/FileUtils.h"
#include "engine/sprites/CookedImage.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::CookedImage;
using engine::Image;
using Bytes = std::vector<std::uint8_t>;

const std::string kFixtures = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/";

// A file that cannot be opened gives an empty vector rather than a failure, so the comparison made
// with the result is what reports it.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Overwrites four bytes in place, lowest byte first, whatever the byte order of the machine: 4097
// (0x1001) becomes 01 10 00 00. The buffer must already reach at + 4, since nothing here grows it
// or checks the range.
void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The low half goes first, which keeps all eight bytes in the same lowest-first order as put32.
void put64(Bytes& bytes, std::size_t at, std::uint64_t value)
{
    put32(bytes, at, static_cast<std::uint32_t>(value));
    put32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// The inverse of put64: it walks from the highest byte, at + 7, down to the lowest, moving what it
// has up by 8 bits each time. The shift binds tighter than the `|`, so no parentheses are needed.
std::uint64_t read64(const Bytes& bytes, std::size_t at)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[at + i];
    return value;
}

// Each test gets a scratch folder named after the process id, so test processes running side by
// side do not write over each other's files.
class CookedImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here leaves SetUp before m_dir is set, and the test body does not run. TearDown
        // still does, so it has to cope with an empty path.
        if (!CookedImage::isAvailable())
            GTEST_SKIP() << "this build has no Zstandard: it reads no cooked pictures";
        m_dir = fs::temp_directory_path() / ("shyglimpse-cooked-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The largest side is shared by the whole process and one test lowers it. Restoring it
        // here, not at the end of that test, also covers a test that an assertion ends early.
        Image::setMaxSide(Image::DEFAULT_MAX_SIDE);
        // With an error code remove_all reports trouble instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // 3 x 2 pixels, each byte different, so that a shifted row or channel shows.
    static Bytes picture()
    {
        // 24 bytes, running 3, 14, 25 and so on. The last, 23 * 11 + 3 = 256, wraps to 0, which no
        // other byte has, so all of them stay different.
        Bytes pixels(3 * 2 * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint8_t>(i * 11 + 3);
        return pixels;
    }
    // The well-formed 3 x 2 file that the damaged ones are made from. The check is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value; on failure the
    // caller gets an empty file and goes on.
    static Bytes cookedPicture()
    {
        std::string error;
        const Bytes pixels = picture();
        Bytes file = CookedImage::encode(pixels.data(), 3, 2, 3, error);
        EXPECT_FALSE(file.empty()) << error;
        return file;
    }

    fs::path m_dir;
};

TEST_F(CookedImages, CookedPngsReadBackAsThePngDecodes)
{
    for (const char* png : {"images/straight_alpha.png", "render/quadrants.png", "sprites/sheet.png"}) {
        SCOPED_TRACE(png);
        Image decoded;
        std::string error;
        ASSERT_TRUE(decoded.decodePng(kFixtures + png, error)) << error;
        // The same name serves every picture of the loop, so from the second one on the write must
        // also replace a file that is already there.
        const std::string cooked = (m_dir / "picture.ktx2").string();
        ASSERT_TRUE(CookedImage::writeFile(cooked, decoded.getPixels().data(), decoded.getWidth(), decoded.getHeight(),
                                           3, error))
            << error;
        // The finished write may leave no ".part" file beside the picture.
        EXPECT_FALSE(fs::exists(cooked + ".part"));

        // The size is asked for separately from the pixels, and both ways must agree with the PNG.
        engine::ImageSize size;
        ASSERT_TRUE(CookedImage::readSize(cooked, size, error)) << error;
        EXPECT_EQ(size.width, decoded.getWidth());
        EXPECT_EQ(size.height, decoded.getHeight());
        CookedImage image;
        ASSERT_TRUE(image.decode(cooked, error)) << error;
        EXPECT_EQ(image.getWidth(), decoded.getWidth());
        EXPECT_EQ(image.getHeight(), decoded.getHeight());
        EXPECT_EQ(image.getPixels(), decoded.getPixels());
    }
    // The committed fuzz seed is what the writer makes today.
    Image straight;
    std::string error;
    // The comparison below is byte for byte, so a change in the writer or in the bytes the
    // Zstandard library produces fails it until the seed is made again, even if the pixels still
    // read back correctly.
    ASSERT_TRUE(straight.decodePng(kFixtures + "images/straight_alpha.png", error));
    EXPECT_EQ(readBytes(kFixtures + "cooked/straight_alpha.ktx2"),
              CookedImage::encode(straight.getPixels().data(), 4, 1, 3, error));
}

TEST_F(CookedImages, TheBuildsCookedPicturesHoldTheirPngsPixels)
{
    const std::string cookedRoot = SHYGLIMPSE_COOKED_DIR;
    if (cookedRoot.empty() || !fs::is_directory(cookedRoot))
        GTEST_SKIP() << "the pictures are not cooked yet (target cooked_pictures)";
    std::size_t checked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(cookedRoot)) {
        if (entry.path().extension() != ".ktx2")
            continue;
        SCOPED_TRACE(entry.path().string());
        // The cooked tree mirrors the resource tree: a/b.ktx2 under the cooked root is compared
        // with a/b.png under the resource folder. A cooked file whose PNG is gone therefore fails
        // at decodePng.
        const fs::path png = fs::path(SHYGLIMPSE_RESOURCE_DIR)
                             / fs::path(entry.path()).lexically_relative(cookedRoot).replace_extension(".png");
        Image decoded;
        CookedImage cooked;
        std::string error;
        ASSERT_TRUE(decoded.decodePng(png.string(), error)) << error;
        ASSERT_TRUE(cooked.decode(entry.path().string(), error)) << error;
        EXPECT_EQ(cooked.getWidth(), decoded.getWidth());
        EXPECT_EQ(cooked.getPixels(), decoded.getPixels());
        ++checked;
    }
    // Without a lower bound a folder with no cooked pictures in it would pass, the loop having
    // compared nothing.
    EXPECT_GE(checked, 7u);
}

TEST_F(CookedImages, FilesOfAnotherShapeAreRefusedWithTheReason)
{
    const Bytes good = cookedPicture();
    // Where the level starts is read from the file itself, at byte 80, so the cases that damage
    // the frame need no fixed position for it.
    const std::size_t dataAt = static_cast<std::size_t>(read64(good, 80));
    struct Case {
        const char* fault;
        std::function<void(Bytes&)> make;
        // Only a part of the message, looked for anywhere in it, so that the wording around it may
        // change.
        const char* reason;
    };
    // Each case spoils one thing in an otherwise good file, so the reason names that check and not
    // an earlier one. The level's offset, length and uncompressed length sit at bytes 80, 88 and
    // 96. The frame starts with a four-byte magic number; the byte after it, at dataAt + 4, holds
    // the checksum flag that one case clears.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a KTX 2 file"},
        {"a KTX 1 identifier", [](Bytes& b) { b[5] = '1'; }, "not a KTX 2 file"},
        {"cut inside the header", [](Bytes& b) { b.resize(100); }, "ends inside its header"},
        {"sRGB pixels", [](Bytes& b) { put32(b, 12, 43); }, "Vulkan format 43"},
        {"two levels", [](Bytes& b) { put32(b, 40, 2); }, "one 2D picture of one level"},
        {"six faces", [](Bytes& b) { put32(b, 36, 6); }, "one 2D picture of one level"},
        {"no supercompression", [](Bytes& b) { put32(b, 44, 0); }, "scheme 0, not Zstandard"},
        {"a side beyond the largest", [](Bytes& b) { put32(b, 20, 4097); }, "4097 x 2 pixels, beyond 4096"},
        {"a side of 0", [](Bytes& b) { put32(b, 24, 0); }, "3 x 0 pixels"},
        {"straight alpha", [](Bytes& b) { b[104 + 15] = 0; }, "not premultiplied 8-bit RGBA"},
        {"a key/value entry longer than its block", [](Bytes& b) { put32(b, 196, 4000); }, "key/value data"},
        {"key/value data beyond the file", [](Bytes& b) { put32(b, 60, 1024); }, "key/value data"},
        {"another first key", [](Bytes& b) { b[200] = 'Q'; }, "key/value data"},
        {"global data", [](Bytes& b) { put64(b, 72, 8); }, "global data"},
        {"the level elsewhere", [&](Bytes& b) { put64(b, 80, dataAt + 8); }, "does not fill the file"},
        {"the level longer than the file", [](Bytes& b) { put64(b, 88, read64(b, 88) + 1); }, "does not fill"},
        {"the file cut inside the level", [](Bytes& b) { b.pop_back(); }, "does not fill the file"},
        {"bytes after the level", [](Bytes& b) { b.push_back(0); }, "does not fill the file"},
        {"another uncompressed length", [](Bytes& b) { put64(b, 96, 28); }, "28 bytes uncompressed, not 3 x 2 x 4"},
        // The header agrees with itself; the frame holds the 24 bytes of 3 x 2 pixels.
        {"a frame of another size",
         [](Bytes& b) {
             // 2 x 2 x 4 = 16, so the width and the level's uncompressed length still agree, and
             // only the size stored in the frame can give the fault away.
             put32(b, 20, 2);
             put64(b, 96, 16);
         },
         "frame says 24 bytes, the level 16"},
        {"no Zstandard frame", [&](Bytes& b) { b[dataAt] ^= 0xFF; }, "no Zstandard frame"},
        {"a frame without checksum", [&](Bytes& b) { b[dataAt + 4] &= ~0x04; }, "no checksum"},
        {"pixels that rotted", [](Bytes& b) { b[b.size() - 6] ^= 0x01; }, "Zstandard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy for each case, so that faults do not add up.
        Bytes bytes = good;
        c.make(bytes);
        CookedImage image;
        std::string error;
        EXPECT_FALSE(image.decodeData(bytes.data(), bytes.size(), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file must leave the image as empty as it was, with no half-read pixels or
        // size.
        EXPECT_TRUE(image.getPixels().empty());
        EXPECT_EQ(image.getWidth(), 0);
    }
    // The unspoiled bytes must still decode; otherwise the cases above could be refused for a
    // reason they all share.
    CookedImage image;
    std::string error;
    ASSERT_TRUE(image.decodeData(good.data(), good.size(), error)) << error;
    EXPECT_EQ(image.getPixels(), picture());
}

TEST_F(CookedImages, EveryCutOfAGoodFileIsRefusedAndReadsNothingPastIt)
{
    const Bytes good = cookedPicture();
    // The full length is left out because that file is good. At size 0 the vector's data() may be
    // null, so the reader has to check the length before it looks at a byte.
    for (std::size_t size = 0; size < good.size(); ++size) {
        SCOPED_TRACE(size);
        // A buffer of exactly the cut's length: the sanitizers see a read past it.
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        CookedImage image;
        std::string error;
        EXPECT_FALSE(image.decodeData(cut.data(), cut.size(), error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(CookedImages, RowsReadAFewAtATimeAreThePicturesRowsAndTheLastChecksTheFrame)
{
    Image decoded;
    std::string error;
    ASSERT_TRUE(decoded.decodePng(kFixtures + "sprites/sheet.png", error)) << error; // 128 x 160
    const std::string cooked = (m_dir / "sheet.ktx2").string();
    ASSERT_TRUE(CookedImage::writeFile(cooked, decoded.getPixels().data(), 128, 160, 3, error)) << error;

    CookedImage image;
    ASSERT_TRUE(image.openRows(cooked, error)) << error;
    EXPECT_EQ(image.getWidth(), 128);
    EXPECT_EQ(image.getHeight(), 160);
    Bytes rows;
    // 160 rows in strips of 7 make 22 full strips and a last one of 6.
    for (int row = 0; row < 160; row += 7) {
        const int count = std::min(7, 160 - row); // the last strip is short
        // The strip has room for exactly the rows asked for, so the sanitizers also notice a row
        // written too many.
        Bytes strip(static_cast<std::size_t>(count) * 128 * 4);
        ASSERT_TRUE(image.readRows(strip.data(), count, error)) << row << ": " << error;
        rows.insert(rows.end(), strip.begin(), strip.end());
    }
    EXPECT_EQ(rows, decoded.getPixels());
    Bytes more(128 * 4);
    // All 160 rows have been handed out, so even one more is refused, with a message of its own.
    EXPECT_FALSE(image.readRows(more.data(), 1, error));
    EXPECT_EQ(error, "no such rows are left to read");

    // A container that checks out over pixels that rotted: the rows tell, at the latest the last.
    Bytes bytes = readBytes(cooked);
    // The frame ends with the file and its last four bytes are the checksum, so the sixth byte
    // from the end lies in the compressed data just before it.
    bytes[bytes.size() - 6] ^= 0x01;
    // The stream is a temporary: it is closed, and its bytes are flushed, at the end of this
    // statement, before openRows reads the file.
    std::ofstream(cooked, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<std::streamsize>(bytes.size()));
    // Opening succeeds because the header and lengths are untouched, and the image used above can
    // be opened again after its rows ran out.
    ASSERT_TRUE(image.openRows(cooked, error)) << error;
    Bytes all(128 * 160 * 4);
    EXPECT_FALSE(image.readRows(all.data(), 160, error));
    EXPECT_NE(error.find("Zstandard"), std::string::npos) << error;
    EXPECT_FALSE(image.readRows(all.data(), 1, error)) << "a broken stream reads no further";
}

TEST_F(CookedImages, APictureBeyondTheLargestSideIsRefusedFromItsHeaderAlone)
{
    // The smallest file that claims 1,000,000 x 1,000,000 pixels: nothing is allocated for them.
    const std::string path = kFixtures + "hostile/cooked_million_side.ktx2";
    std::string error;
    engine::ImageSize size;
    EXPECT_FALSE(CookedImage::readSize(path, size, error));
    EXPECT_NE(error.find("1000000 x 1000000 pixels, beyond 4096 on a side"), std::string::npos) << error;
    CookedImage image;
    EXPECT_FALSE(image.decode(path, error));
    EXPECT_TRUE(image.getPixels().empty());
    // A file that is not there gives a reason as well, not just false.
    EXPECT_FALSE(CookedImage::readSize(kFixtures + "cooked/missing.ktx2", size, error));
    EXPECT_EQ(error, "cannot open the file");
    // A renderer that holds less lowers the bound for cooked pictures too.
    const Bytes good = cookedPicture();
    // The good picture is 3 pixels wide, one more than this bound. TearDown puts the default back.
    Image::setMaxSide(2);
    EXPECT_FALSE(image.decodeData(good.data(), good.size(), error));
    EXPECT_NE(error.find("beyond 2 on a side"), std::string::npos) << error;
}

} // namespace
