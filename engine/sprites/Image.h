#pragma once
// PNG images: their size from the header alone, or their pixels decoded to RGBA.
// Files and bytes in memory go through the same decoder and come out alike:
// 8-bit RGBA rows, top row first, alpha premultiplied into the colour.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngReader;

struct ImageSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

class Image {
public:
    // Wider or taller images are refused from their header, before a pixel buffer is
    // allocated: the renderer could not hold them, and a hostile header could claim
    // anything. The bound is the renderer's largest texture side, DEFAULT_MAX_SIDE
    // until a renderer says less, never more than LARGEST_MAX_SIDE.
    static constexpr int DEFAULT_MAX_SIDE = 4096;  // pixels
    static constexpr int LARGEST_MAX_SIDE = 16384; // pixels
    static int getMaxSide();
    // Clamped to 1..LARGEST_MAX_SIDE.
    static void setMaxSide(int pixels);
    // True when a picture of these sides can be held; otherwise false, with `error`
    // naming the sides and the bound.
    static bool sidesFit(std::uint32_t width, std::uint32_t height, std::string& error);

    // Whether the bytes start with the PNG signature.
    static bool isPngData(const std::uint8_t* data, std::size_t size);
    // Reads only the header. False (with `error` set) when the file is not a PNG or
    // its sides are beyond getMaxSide().
    static bool readPngSize(const std::string& path, ImageSize& size, std::string& error);
    // False (with `error` set) when the file cannot be read or is not a PNG.
    bool decodePng(const std::string& path, std::string& error);
    // The same from the bytes of a PNG file held in memory.
    bool decodePngData(const std::uint8_t* data, std::size_t size, std::string& error);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::vector<std::uint8_t> takePixels() { return std::move(m_pixels); }

private:
    bool decode(const PngReader& reader, std::string& error);

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
