#pragma once
// The vertex buffers a frame's quads are drawn from. Sending vertices to the driver is
// most of what a frame of many small sprites costs (in a browser, every byte goes to
// another process), and from one frame to the next most quads move while their
// colours and texture coordinates stay. So the vertices go out as two streams:
// positions (8 bytes a vertex), sent whole every frame, and each corner's colour and
// texture coordinates (12 bytes), compared with what the buffer already holds and sent
// only for the quads that differ, or not at all.
//
// Frames in flight each have their own pair of buffers: writing into one that a queued
// frame still reads would make the driver wait for that frame. Each pair keeps a copy
// of the colours and texture coordinates it holds to compare with. Once the quad count
// stops growing, an upload allocates nothing.

#include "engine/backends/desktop/GLFunctions.h"
#include "engine/renderer/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class QuadBuffers {
public:
    // Frames whose quads may be in the driver's queue at once.
    static constexpr std::size_t FRAMES_IN_FLIGHT = 3;
    // Changed quads fewer than this many apart go out in one upload, the unchanged ones
    // between them included: another call costs more than the bytes.
    static constexpr std::size_t MERGED_GAP = 64;

    // Makes the buffers in the current GL context, which must stay current for the lifetime.
    explicit QuadBuffers(const GLFunctions& gl);
    QuadBuffers(const QuadBuffers&) = delete;
    QuadBuffers& operator=(const QuadBuffers&) = delete;
    ~QuadBuffers();

    // Puts a frame's quads into the next pair of buffers; returns the bytes it sent.
    std::size_t upload(const Quad* quads, std::size_t count);
    // Whether any of the last upload's quads [first, first + count) has a corner whose colour
    // is not opaque white.
    bool anyTinted(std::size_t first, std::size_t count) const
    {
        return m_tintedBefore[first + count] != m_tintedBefore[first];
    }
    // Points the standard attributes at the last upload's quads from `firstQuad` on.
    // Leaves GL_ARRAY_BUFFER bound to one of them.
    void pointAt(std::size_t firstQuad) const;
    // The same for drawing the quads from `firstQuad` on as points, one a quad: the standard
    // attributes read each quad's bottom-left corner, SpritePrograms' opposite ones its
    // top-right corner.
    void pointAtSquares(std::size_t firstQuad) const;

private:
    struct Corner {
        float x, y;
    };
    struct QuadPosition {
        Corner corners[4];
    };
    struct Look {
        Color4B color;
        float u, v;
    };
    struct QuadLook {
        Look corners[4];
    };
    static_assert(sizeof(QuadPosition) == 32 && sizeof(QuadLook) == 48,
                  "the strides the attribute pointers describe, with no padding to compare");
    struct Pair {
        GLuint positions = 0;
        GLuint looks = 0;
        std::size_t capacity = 0;   // quads both have room for
        std::vector<QuadLook> held; // what `looks` holds: its first `heldCount` quads
        std::size_t heldCount = 0;
    };
    struct QuadRange {
        std::size_t first, end;
    };

    // The standard attributes from the last upload's quad `firstQuad` on, a vertex every
    // `positionStride` and `lookStride` bytes; leaves `looks` bound.
    void pointStandardAttributes(std::size_t firstQuad, GLsizei positionStride, GLsizei lookStride) const;
    // Grows both buffers to hold `count` quads; what they held is gone.
    void reserve(Pair& pair, std::size_t count);

    const GLFunctions& m_gl;
    Pair m_pairs[FRAMES_IN_FLIGHT];
    std::size_t m_current = 0;
    std::vector<QuadPosition> m_positions; // the frame's positions as they are sent
    std::vector<QuadRange> m_changed;      // the frame's quads whose looks are sent
    std::vector<std::uint32_t> m_tintedBefore; // [i]: the tinted quads before quad i, as uploaded
};

} // namespace engine
