#include "engine/particles/EmbeddedImage.h"

#include "engine/sprites/Texture2D.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>

#include <cstdint>
#include <vector>

namespace engine {

namespace {

// Largest inflated image accepted: a bad file must not exhaust memory.
constexpr std::size_t kMaxInflatedBytes = 64u << 20;

bool decodeBase64(const std::string& text, std::vector<unsigned char>& out)
{
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return false;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFF));
        }
    }
    return !out.empty();
}

// gzip or zlib, told apart by their headers.
bool inflateAll(const std::vector<unsigned char>& packed, std::vector<unsigned char>& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        if (out.size() > kMaxInflatedBytes) {
            status = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

bool isPng(const std::vector<unsigned char>& bytes)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() > 8 && std::equal(signature, signature + 8, bytes.begin());
}

} // namespace

Texture2D* EmbeddedImage::decode(const std::string& base64Text, const std::string& name, std::string& error)
{
    std::vector<unsigned char> bytes;
    if (!decodeBase64(base64Text, bytes)) {
        error = "not base64";
        return nullptr;
    }
    if (!isPng(bytes)) {
        std::vector<unsigned char> inflated;
        if (!inflateAll(bytes, inflated)) {
            error = "neither a PNG nor compressed data";
            return nullptr;
        }
        bytes.swap(inflated);
    }
    if (!isPng(bytes)) {
        error = "the data is not a PNG image";
        return nullptr;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>(pixels[i + c] * alpha / 255);
    }
    Texture2D* texture = Texture2D::create(name, static_cast<int>(image.width), static_cast<int>(image.height));
    texture->setPixels(std::move(pixels));
    return texture;
}

} // namespace engine
