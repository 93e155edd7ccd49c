// Bytes carried as text and images decoded from files or from memory: every
// reader goes through one base64 decoder and one PNG decoder, so they accept the
// same texts and premultiply alike.
#include "EngineFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/data.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;

namespace {

// 4 x 1 pixels of straight (not premultiplied) RGBA: (1, 130, 77, 128), (130, 255, 0, 200),
// opaque white and a transparent (10, 20, 30, 0).
const std::string kStraightPng = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/images/straight_alpha.png";
// Must match the pixels of the PNG above. The last one has colour but no opacity, so its colour
// has to vanish when premultiplied.
const std::uint8_t kStraight[4][4] = {{1, 130, 77, 128}, {130, 255, 0, 200}, {255, 255, 255, 255}, {10, 20, 30, 0}};

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string base64Of(const std::string& bytes)
{
    std::string text;
    appendBase64(text, bytes);
    return text;
}

std::string plistWithData(const std::string& text)
{
    // The data element is the root value, so the outcome of parsing depends on the base64 text
    // alone.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><data>" + text + "</data></plist>";
}

// The pixels, premultiplied with rounding to the nearest.
std::vector<std::uint8_t> premultiplied()
{
    std::vector<std::uint8_t> out;
    for (const auto& pixel : kStraight) {
        // Adding 127 before dividing rounds to the nearest. A colour of 1 at alpha 128 gives (128
        // + 127) / 255 = 1, where plain division gives 0, and 77 gives 39 rather than 38. Alpha
        // itself is copied as it is.
        for (int c = 0; c < 3; ++c)
            out.push_back(static_cast<std::uint8_t>((pixel[c] * pixel[3] + 127) / 255));
        out.push_back(pixel[3]);
    }
    return out;
}

} // namespace

// A running engine, whose autorelease pool takes the decoded textures back.
using ImageDecoding = EngineTest;

TEST(Base64, DecodesPaddingAndBlanksAndRefusesDigitsAfterThePadding)
{
    struct Case {
        const char* text;
        bool valid;
        const char* bytes;
    };
    // Four digits carry three bytes, and each "=" takes one away. Blanks are skipped and an empty
    // text is valid. The last two rows are refused because digits follow the padding, even though
    // "TQ==" is valid by itself.
    const Case cases[] = {
        {"TWFu", true, "Man"},
        {"TWE=", true, "Ma"},
        {"TQ==", true, "M"},
        {" T W\nF\tu\r\n", true, "Man"},
        {"", true, ""},
        {"TW!u", false, ""},
        {"TQ==TQ==", false, ""},
        {"TWE=u", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string bytes;
        EXPECT_EQ(decodeBase64(c.text, bytes), c.valid);
        // The output is compared for valid texts only, so what a refused text leaves in bytes is
        // not fixed here.
        if (c.valid) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    // The explicit length keeps the leading zero byte. The 13 bytes are one more than a multiple
    // of three, so the round trip also covers padding.
    const std::string all = std::string("\0\x01\xFE\xFF", 4) + "any bytes";
    std::string back;
    ASSERT_TRUE(decodeBase64(base64Of(all), back));
    EXPECT_EQ(back, all);
}

TEST_F(ImageDecoding, PropertyListsAndEmbeddedImagesAcceptTheSameBase64)
{
    const std::string png = base64Of(readBytes(kStraightPng));
    // readBytes gives an empty string for a missing file, and the comparisons below would then say
    // nothing about pictures.
    ASSERT_FALSE(png.empty());
    for (const std::string& text : {png, png + "\n", png + "=QUFB"}) {
        SCOPED_TRACE(text);
        Value value;
        std::string plistError, imageError;
        const bool plistReads = parsePlist(plistWithData(text), value, plistError);
        RefPtr<Texture2D> texture(EmbeddedImage::decode(text, "inline", imageError));
        // Checks that the two readers agree, not which answer they give. The third text carries
        // digits after a padding sign, the case where a second decoder could easily differ.
        EXPECT_EQ(texture.get() != nullptr, plistReads) << plistError << " / " << imageError;
    }
}

TEST_F(ImageDecoding, FilesMemoryAndEmbeddedImagesPremultiplyAlikeWithRounding)
{
    Image fromFile;
    std::string error;
    ASSERT_TRUE(fromFile.decodePng(kStraightPng, error)) << error;
    // The expected pixels are computed in this file from the straight ones, so the three routes
    // are held to one independent result and not just to each other.
    EXPECT_EQ(fromFile.getPixels(), premultiplied());

    const std::string bytes = readBytes(kStraightPng);
    Image fromMemory;
    ASSERT_TRUE(fromMemory.decodePngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error))
        << error;
    EXPECT_EQ(fromMemory.getWidth(), 4);
    EXPECT_EQ(fromMemory.getHeight(), 1);
    EXPECT_EQ(fromMemory.getPixels(), premultiplied());

    RefPtr<Texture2D> embedded(EmbeddedImage::decode(base64Of(bytes), "inline", error));
    ASSERT_NE(embedded.get(), nullptr) << error;
    EXPECT_EQ(embedded->getPixels(), premultiplied());
}

TEST_F(ImageDecoding, BytesThatAreNoWholePngAreRefusedWithAReason)
{
    const std::string bytes = readBytes(kStraightPng);
    // Nothing at all, plain text, the eight signature bytes with nothing after them, and a file
    // cut in half: each stops the decoder at a different depth.
    for (const std::string& broken : {std::string(), std::string("not a png at all"), bytes.substr(0, 8),
                                      bytes.substr(0, bytes.size() / 2)}) {
        // Traces the length, since the contents may be binary and would garble the test output.
        SCOPED_TRACE(broken.size());
        Image image;
        std::string error;
        EXPECT_FALSE(image.decodePngData(reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size(), error));
        // The string is new in each round, so a reason found here comes from this call.
        EXPECT_FALSE(error.empty());
    }
}
