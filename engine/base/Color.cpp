/*
 * Defines the named colours and premultiplies RGBA pixels in place.
 */
#include "engine/base/Color.h"

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::GRAY{166, 166, 166};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};

void premultiplyPixels(std::uint8_t* rgba, std::size_t pixelCount)
{
    for (std::uint8_t* pixel = rgba; pixel != rgba + pixelCount * 4; pixel += 4) {
        const std::uint8_t alpha = pixel[3];
        // An opaque pixel would come out unchanged: (200 * 255 + 127) / 255 is 200.
        if (alpha == 255)
            continue;
        // Only the colour channels change, alpha stays: 200 at alpha 128 becomes (25600 + 127) /
        // 255 = 100.
        pixel[0] = premultiplyAlpha(pixel[0], alpha);
        pixel[1] = premultiplyAlpha(pixel[1], alpha);
        pixel[2] = premultiplyAlpha(pixel[2], alpha);
    }
}

} // namespace engine
