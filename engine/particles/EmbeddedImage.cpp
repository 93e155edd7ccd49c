/*
 * Turns base64 text into a texture in stages: decode the text, inflate the bytes unless they are
 * already a PNG, decode the PNG, then upload its pixels. Each stage that fails sets the error text
 * and returns null, so no texture is created before the image has decoded.
 */
#include "engine/particles/EmbeddedImage.h"

#include "engine/data/Base64.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <zlib.h>

#include <cstdint>

namespace engine {

namespace {

// Largest inflated image accepted: a bad file must not exhaust memory.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

// gzip or zlib, told apart by their headers.
bool inflateAll(const std::string& packed, std::string& out)
{
    // Zeroed fields make zlib use its own allocator. In the next call 15 is the largest window
    // size and the added 32 turns on header detection.
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // Truncated input ends here, when inflate can make no more progress and reports an error.
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.append(reinterpret_cast<const char*>(chunk), sizeof chunk - stream.avail_out);
        // Checked after each chunk, so the output passes the limit by at most 16384 bytes before
        // it is refused.
        if (out.size() > kMaxInflatedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

bool isPng(const std::string& bytes)
{
    return Image::isPngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

Texture2D* EmbeddedImage::decode(const std::string& base64Text, const std::string& name, std::string& error)
{
    std::string bytes;
    if (!decodeBase64(base64Text, bytes) || bytes.empty()) {
        error = "not base64";
        return nullptr;
    }
    // One layer of compression is removed at most; what comes out must itself decode as a PNG.
    if (!isPng(bytes)) {
        std::string inflated;
        if (!inflateAll(bytes, inflated)) {
            error = "neither a PNG nor compressed data";
            return nullptr;
        }
        bytes.swap(inflated);
    }
    Image image;
    if (!image.decodePngData(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error))
        return nullptr;
    Texture2D* texture = Texture2D::create(name, image.getWidth(), image.getHeight());
    texture->setPixels(image.takePixels());
    return texture;
}

} // namespace engine
