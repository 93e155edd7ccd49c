#pragma once
// An image the renderer can draw from. The headless engine knows only its size;
// a drawing backend attaches its own handle (and the pixels until they are uploaded).

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/sprites/TextureOpacity.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Texture2D : public Ref {
public:
    static Texture2D* create(const std::string& path, int pixelsWide, int pixelsHigh);

    const std::string& getPath() const { return m_path; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    // Size in design units (pixels / content scale factor).
    Size getContentSize() const;

    // Decoded RGBA pixels (premultiplied), kept only until a backend uploads them.
    void setPixels(std::vector<std::uint8_t> pixels) { m_pixels = std::move(pixels); }
    const std::vector<std::uint8_t>& getPixels() const { return m_pixels; }
    void releasePixels() { std::vector<std::uint8_t>().swap(m_pixels); }

    // Sampling between texels: smooth (the default, for scaled art) or nearest texel (pixel art).
    void setAntiAliasTexParameters() { setAntiAliased(true); }
    void setAliasTexParameters() { setAntiAliased(false); }
    bool isAntiAliased() const { return m_antiAliased; }
    // For the backend: true once after the sampling changed, so it re-applies it to its handle.
    bool takeSamplingChange() { return std::exchange(m_samplingChanged, false); }

    // For the backend, as it uploads pixels: `rowCount` rows of 8-bit RGBA from `firstRow` of a
    // `width` x `height` picture. Until all rows are measured, nothing of it counts as opaque.
    void measureOpacity(const std::uint8_t* rgba, int width, int height, int firstRow, int rowCount);
    // Whether the texels of columns [left, right) and rows [top, bottom) (pixels, top row 0,
    // clipped to the texture) are all opaque, as far as the uploaded pixels tell.
    bool isOpaque(int left, int top, int right, int bottom) const { return m_opacity.isOpaque(left, top, right, bottom); }
    // The part of that rectangle whose texels are not clear (all four bytes 0), empty when none
    // is; false while the pixels are not all known.
    bool findVisibleBounds(int left, int top, int right, int bottom, TextureOpacity::Bounds& bounds) const
    {
        return m_opacity.findVisibleBounds(left, top, right, bottom, bounds);
    }

    // The drawing backend's name for this texture; 0 while it has none.
    void setBackendHandle(std::uint32_t handle) { m_backendHandle = handle; }
    std::uint32_t getBackendHandle() const { return m_backendHandle; }

private:
    void setAntiAliased(bool antiAliased);

    Texture2D(std::string path, int pixelsWide, int pixelsHigh);

    std::string m_path;
    int m_pixelsWide;
    int m_pixelsHigh;
    std::vector<std::uint8_t> m_pixels;
    std::uint32_t m_backendHandle = 0;
    TextureOpacity m_opacity;
    int m_opacityWidth = 0;
    int m_opacityHeight = 0;
    bool m_antiAliased = true;
    bool m_samplingChanged = false;
};

} // namespace engine
