#pragma once
// The stage preview's picture, drawn in memory without a window or GL: 8-bit RGBA rows, top row
// first, colours premultiplied by their alpha as SoftwareRenderer blends them.
// Pixel coordinates: x to the right, y down, pixel (x, y) covering the square
// from (x, y) to (x + 1, y + 1), so its centre is at (x + 0.5, y + 0.5).
//
// The size is checked before anything is allocated: at most MAX_SIDE pixels on
// a side and MAX_PIXELS in all (256 MB of pixels), whatever a file asks for.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/renderer/ScreenCapture.h"

#include <cstddef>
#include <cstdint>
#include <string>

class SoftwareCanvas {
public:
    static constexpr int MAX_SIDE = 16384;
    static constexpr std::size_t MAX_PIXELS = std::size_t(64) * 1024 * 1024;

    // A canvas of width x height pixels, all transparent black. False, with
    // `error` set and the canvas left as it was, when a side is below 1 or the
    // size is beyond the bounds.
    bool allocate(int width, int height, std::string& error);

    int getWidth() const { return m_pixels.width; }
    int getHeight() const { return m_pixels.height; }
    const engine::FramePixels& getPixels() const { return m_pixels; }
    // The first byte of row y, for a renderer drawing in place; y must lie on the canvas.
    std::uint8_t* getRow(int y) { return m_pixels.rgba.data() + static_cast<std::size_t>(y) * m_pixels.width * 4; }

    void fill(const engine::Color4B& premultiplied);
    // Transparent black outside the canvas.
    engine::Color4B getPixel(int x, int y) const;
    // Ignored outside the canvas.
    void setPixel(int x, int y, const engine::Color4B& premultiplied);

    // Outlines a rectangle given in pixel coordinates: each edge is the pixel
    // column or row it lies in (floor of its coordinate), widened by
    // (thickness - 1) / 2 pixels on both sides; corners are filled. Whatever
    // falls outside the canvas is left out.
    void strokeRect(const engine::Rect& rectInPixels, int thickness, const engine::Color4B& premultiplied);

    // Writes the canvas as an opaque PNG (the alpha channel is dropped, so what
    // is not opaque shows as if over black) to `path`, which may be anywhere.
    // False with `error` naming the file when it cannot be written.
    bool writePng(const std::string& path, std::string& error) const;

private:
    void fillSpan(int left, int top, int right, int bottom, const engine::Color4B& colour);

    engine::FramePixels m_pixels;
};

