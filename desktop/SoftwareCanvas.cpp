/*
 * Allocates a pixel buffer, writes solid colours into it, reads single pixels back and saves the
 * result. allocate comes first, since it sets the size that later bounds checks rely on. Drawing
 * through fill, setPixel and strokeRect ends in fillSpan, which clips to the canvas and overwrites
 * without blending.
 */
#include "SoftwareCanvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>

bool SoftwareCanvas::allocate(int width, int height, std::string& error)
{
    // Both limits are needed: 16384 x 16384 passes the side test but has four times the allowed
    // pixels, while 8192 x 8192 is exactly the most allowed. The sides are tested first, so the
    // product is formed only from small positive numbers.
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE
        || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MAX_PIXELS) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height)
                + " pixels is beyond the bounds (1 to " + std::to_string(MAX_SIDE) + " on a side, at most "
                + std::to_string(MAX_PIXELS) + " pixels)";
        return false;
    }
    m_pixels.width = width;
    m_pixels.height = height;
    // assign also clears the old contents when a canvas is allocated again.
    m_pixels.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return true;
}

void SoftwareCanvas::fill(const engine::Color4B& premultiplied)
{
    fillSpan(0, 0, m_pixels.width, m_pixels.height, premultiplied);
}

engine::Color4B SoftwareCanvas::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_pixels.width || y >= m_pixels.height)
        return engine::Color4B(0, 0, 0, 0);
    // Four bytes a pixel, row after row: on a canvas 10 wide, pixel (2, 1) starts at byte (10 + 2)
    // * 4 = 48.
    const std::uint8_t* p = m_pixels.rgba.data() + (static_cast<std::size_t>(y) * m_pixels.width + x) * 4;
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

void SoftwareCanvas::setPixel(int x, int y, const engine::Color4B& premultiplied)
{
    fillSpan(x, y, x + 1, y + 1, premultiplied);
}

// Fills the pixels from (left, top) up to, not including, (right, bottom), clipped to the canvas.
void SoftwareCanvas::fillSpan(int left, int top, int right, int bottom, const engine::Color4B& colour)
{
    // A span from -3 to 2 becomes 0 to 2 and fills two columns. One wholly outside ends with its
    // start at or past its end, so the loops write nothing.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_pixels.width);
    bottom = std::min(bottom, m_pixels.height);
    for (int y = top; y < bottom; ++y) {
        std::uint8_t* p = m_pixels.rgba.data() + (static_cast<std::size_t>(y) * m_pixels.width + left) * 4;
        for (int x = left; x < right; ++x, p += 4) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    }
}

void SoftwareCanvas::strokeRect(const engine::Rect& rectInPixels, int thickness, const engine::Color4B& premultiplied)
{
    if (thickness < 1 || !std::isfinite(rectInPixels.getMinX()) || !std::isfinite(rectInPixels.getMaxX())
        || !std::isfinite(rectInPixels.getMinY()) || !std::isfinite(rectInPixels.getMaxY()))
        return;
    // Far outside the canvas nothing is drawn; clamping first keeps the conversions in range.
    auto pixelOf = [](float coordinate) {
        const float limit = static_cast<float>(MAX_SIDE) * 2;
        // floor, not a bare cast, which would pull -0.5 to column 0 instead of -1.
        return static_cast<int>(std::floor(std::clamp(coordinate, -limit, limit)));
    };
    // The line is always an odd number of pixels wide: thickness 3 and 4 both give a half of 1 and
    // so 3 pixels.
    const int half = (thickness - 1) / 2;
    // min and max put the edges in order for a rectangle of negative size.
    const int left = pixelOf(std::min(rectInPixels.getMinX(), rectInPixels.getMaxX()));
    const int right = pixelOf(std::max(rectInPixels.getMinX(), rectInPixels.getMaxX()));
    const int top = pixelOf(std::min(rectInPixels.getMinY(), rectInPixels.getMaxY()));
    const int bottom = pixelOf(std::max(rectInPixels.getMinY(), rectInPixels.getMaxY()));
    // The + 1 is there because fillSpan excludes its end. With edges at 10 and 20 and a half of 1,
    // the outline spans columns 9 to 21.
    const int outerLeft = left - half, outerRight = right + half + 1;
    const int outerTop = top - half, outerBottom = bottom + half + 1;
    // The four bands overlap at the corners, which does no harm even with a translucent colour, as
    // fillSpan replaces pixels.
    fillSpan(outerLeft, outerTop, outerRight, top + half + 1, premultiplied);
    fillSpan(outerLeft, bottom - half, outerRight, outerBottom, premultiplied);
    fillSpan(outerLeft, outerTop, left + half + 1, outerBottom, premultiplied);
    fillSpan(right - half, outerTop, outerRight, outerBottom, premultiplied);
}

bool SoftwareCanvas::writePng(const std::string& path, std::string& error) const
{
    std::string png;
    // Encoding comes before opening, so a failure here does not truncate an existing file.
    if (!engine::ScreenCapture::encodePng(m_pixels, png, error))
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out || !out.flush()) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

