/*
 * Cuts a window icon out of a sprite sheet on the CPU. The frame cache gives the sheet's path and
 * the frame's rectangle, the sheet is decoded from its PNG, and the clipped rectangle is averaged
 * down or repeated up into a square RGBA buffer.
 */
#include "WindowIcon.h"

#include "engine/sprites/Image.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <cmath>

std::vector<std::uint8_t> makeIconPixels(const std::string& frameName, int side, std::string& error)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame || !frame->getTexture()) {
        error = "no frame '" + frameName + "' for the window's icon";
        return {};
    }
    if (frame->isRotated()) {
        error = "the icon's frame '" + frameName + "' is rotated in its sheet";
        return {};
    }
    // The texture gave its pixels to the GPU; the sheet is read again, once.
    engine::Image sheet;
    if (!sheet.decodePng(frame->getTexture()->getPath(), error))
        return {};
    const engine::Rect& rect = frame->getRectInPixels();
    const int left = static_cast<int>(rect.origin.x), top = static_cast<int>(rect.origin.y);
    // Clipped to the sheet's right edge; a frame starting beyond it gets a width of 0 or less,
    // which the check below refuses.
    const int width = std::min(static_cast<int>(rect.size.width), sheet.getWidth() - left);
    // A standing figure shows head and shoulders: the top square of a tall frame.
    const int height = std::min(std::min(static_cast<int>(rect.size.height), std::max(width, 1)),
                                sheet.getHeight() - top);
    // This must come before the scale, which divides by the longer side, and before the buffer is
    // sized from side.
    if (side <= 0 || left < 0 || top < 0 || width <= 0 || height <= 0) {
        error = "the icon's frame '" + frameName + "' lies outside its sheet";
        return {};
    }
    // The longer side fills the icon and the other is padded equally: 100 x 50 at side 64 gives 64
    // x 32 with padY 16. A very thin frame still keeps one pixel.
    const double scale = static_cast<double>(side) / std::max(width, height);
    const int shownWidth = std::max(1, static_cast<int>(std::lround(width * scale)));
    const int shownHeight = std::max(1, static_cast<int>(std::lround(height * scale)));
    const int padX = (side - shownWidth) / 2, padY = (side - shownHeight) / 2;
    const std::vector<std::uint8_t>& source = sheet.getPixels();
    std::vector<std::uint8_t> icon(static_cast<std::size_t>(side) * side * 4, 0);
    // Each icon pixel averages the sheet pixels under it; the sheet is premultiplied,
    // which makes the average right at transparent edges.
    for (int y = 0; y < shownHeight; ++y) {
        const int y0 = top + y * height / shownHeight;
        // At least one row is taken even when enlarging, so count is never 0. With 32 rows shown
        // as 64, y = 0 would span rows 0 to 0 without the max. The last row ends at top + height,
        // inside the sheet.
        const int y1 = std::max(y0 + 1, top + (y + 1) * height / shownHeight);
        for (int x = 0; x < shownWidth; ++x) {
            const int x0 = left + x * width / shownWidth;
            const int x1 = std::max(x0 + 1, left + (x + 1) * width / shownWidth);
            unsigned long sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += source[(static_cast<std::size_t>(sy) * sheet.getWidth() + sx) * 4 + c];
            const unsigned long count = static_cast<unsigned long>(y1 - y0) * static_cast<unsigned long>(x1 - x0);
            std::uint8_t* out = &icon[(static_cast<std::size_t>(padY + y) * side + padX + x) * 4];
            const unsigned long alpha = sum[3] / count;
            out[3] = static_cast<std::uint8_t>(alpha);
            // Divides the alpha back out: an average of 64 at alpha 128 becomes 127. Alpha 0 would
            // divide by zero, so such a pixel is plain black.
            for (int c = 0; c < 3; ++c)
                out[c] = alpha ? static_cast<std::uint8_t>(std::min(255ul, (sum[c] / count) * 255 / alpha)) : 0;
        }
    }
    return icon;
}
