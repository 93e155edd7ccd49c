#pragma once
// What nodes hand to a renderer: quads of four vertices in window coordinates
// (design units), premultiplied colours and texture coordinates (0..1, v down from
// the top of the image), grouped by texture, shader program and blend function.

#include "engine/base/Color.h"

#include <cstdint>

namespace engine {

struct Vertex {
    float x, y;   // window coordinates, design units
    Color4B color; // premultiplied by its alpha
    float u, v;   // texture coordinates
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex corners[4];
};

// GL blend factors, as the GL enums (GL_ONE = 1, GL_ONE_MINUS_SRC_ALPHA = 0x0303...).
struct BlendFunc {
    std::uint32_t source;
    std::uint32_t destination;

    bool operator==(const BlendFunc& o) const { return source == o.source && destination == o.destination; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc ALPHA_PREMULTIPLIED; // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;            // SRC_ALPHA, ONE
    static const BlendFunc NONE;                // ONE, ZERO: the source as it is; drawn with blending off
};

} // namespace engine
