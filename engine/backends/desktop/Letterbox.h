#pragma once
// Where the game's picture goes in a window of another shape than the device's
// frame: the largest rectangle of the frame's proportions, centred, with bars on
// the two other sides. The drawing's viewport and the touch mapping share it, so
// that a touch lands where it is drawn.

#include "engine/base/Geometry.h"

namespace engine {

// In `area`'s units, origin top left; the whole area when either size is empty.
Rect letterbox(const Size& frame, const Size& area);

} // namespace engine
