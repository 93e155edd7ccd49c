#pragma once
// PNG files: their size from the header alone, or their pixels decoded to RGBA.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImageSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

class Image {
public:
    // Reads only the header. False (with `error` set) when the file is not a PNG.
    static bool readPngSize(const std::string& path, ImageSize& size, std::string& error);
    // Decodes to 8-bit RGBA rows, top row first, alpha premultiplied into the colour.
    bool decodePng(const std::string& path, std::string& error);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    std::vector<std::uint8_t> takePixels() { return std::move(m_pixels); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace engine
