/*
 * Scales a frame uniformly until it fits an area and centres it there.
 */
#include "engine/backends/desktop/Letterbox.h"

#include <algorithm>

namespace engine {

Rect letterbox(const Size& frame, const Size& area)
{
    if (frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0)
        return {0, 0, area.width, area.height};
    // A 480x320 frame in 1200x640 gives min(2.5, 2) = 2: 960x640 at x = 120.
    const float scale = std::min(area.width / frame.width, area.height / frame.height);
    const float width = frame.width * scale, height = frame.height * scale;
    return {(area.width - width) * 0.5f, (area.height - height) * 0.5f, width, height};
}

} // namespace engine
