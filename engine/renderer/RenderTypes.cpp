/*
 * Defines the shared blend functions, each as source factor, then destination.
 */
#include "engine/renderer/RenderTypes.h"

namespace engine {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{1, 0x0303};
const BlendFunc BlendFunc::ADDITIVE{0x0302, 1};
const BlendFunc BlendFunc::NONE{1, 0};

} // namespace engine
