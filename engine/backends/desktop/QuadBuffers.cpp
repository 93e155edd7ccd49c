/*
 * Streams a frame's quads into GL buffers and points the vertex attributes at them. An upload
 * moves on to the next pair, splits the vertices into positions and looks, compares the looks with
 * the pair's own copy and sends what differs. It also builds the running tint count that anyTinted
 * reads. pointAt and pointAtSquares describe the pair the last upload chose, so they have to come
 * after it.
 */
#include "engine/backends/desktop/QuadBuffers.h"

#include "engine/backends/desktop/SpritePrograms.h"
#include "engine/renderer/GLProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// While a buffer is bound to GL_ARRAY_BUFFER, VertexAttribPointer takes its pointer argument as a
// byte offset into that buffer.
const void* byteOffset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

// Bit for bit, word by word: in WebAssembly memcmp stays a call, once a quad.
template <typename T>
bool sameBits(const T& a, const T& b)
{
    static_assert(sizeof(T) % sizeof(std::uint64_t) == 0, "whole words");
    std::uint64_t wordsA[sizeof(T) / sizeof(std::uint64_t)];
    std::uint64_t wordsB[sizeof(T) / sizeof(std::uint64_t)];
    std::memcpy(wordsA, &a, sizeof(T));
    std::memcpy(wordsB, &b, sizeof(T));
    // Bits count here, not values: 0.0 and -0.0 differ, which costs only a needless upload.
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < sizeof(T) / sizeof(std::uint64_t); ++i)
        differ |= wordsA[i] ^ wordsB[i];
    return differ == 0;
}

} // namespace

QuadBuffers::QuadBuffers(const GLFunctions& gl) : m_gl(gl)
{
    for (Pair& pair : m_pairs) {
        m_gl.GenBuffers(1, &pair.positions);
        m_gl.GenBuffers(1, &pair.looks);
    }
}

QuadBuffers::~QuadBuffers()
{
    for (Pair& pair : m_pairs) {
        m_gl.DeleteBuffers(1, &pair.positions);
        m_gl.DeleteBuffers(1, &pair.looks);
    }
}

void QuadBuffers::reserve(Pair& pair, std::size_t count)
{
    // At least doubling keeps regrowth rare: a capacity of 100 asked for 120 quads becomes 200.
    pair.capacity = std::max(count, pair.capacity * 2);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.positions);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pair.capacity * sizeof(QuadPosition)), nullptr,
                    GL_DYNAMIC_DRAW);
    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.looks);
    m_gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pair.capacity * sizeof(QuadLook)), nullptr,
                    GL_DYNAMIC_DRAW);
    pair.held.resize(pair.capacity);
    // BufferData with null leaves the new storage undefined, so nothing in held may pass for sent;
    // the comparison in upload then sends each look again.
    pair.heldCount = 0;
}

std::size_t QuadBuffers::upload(const Quad* quads, std::size_t count)
{
    // A pair comes round every third upload and is compared with what it held then, so a look that
    // changes once goes out three times, once for each pair.
    m_current = (m_current + 1) % FRAMES_IN_FLIGHT;
    Pair& pair = m_pairs[m_current];
    if (count > pair.capacity)
        reserve(pair, count);
    if (m_positions.size() < count)
        m_positions.resize(pair.capacity);
    if (m_tintedBefore.size() < count + 1)
        m_tintedBefore.resize(pair.capacity + 1);

    m_changed.clear();
    std::uint32_t tinted = 0;
    // A running count, one entry longer than the quads: white, red, white gives 0, 0, 1, 1.
    // anyTinted(1, 1) then compares 1 with 0 and finds the red one.
    m_tintedBefore[0] = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex* corners = quads[i].corners;
        QuadPosition& position = m_positions[i];
        QuadLook look;
        bool white = true;
        for (int c = 0; c < 4; ++c) {
            position.corners[c] = {corners[c].x, corners[c].y};
            look.corners[c] = {corners[c].color, corners[c].u, corners[c].v};
            white &= corners[c].color == Color4B::WHITE;
        }
        tinted += white ? 0 : 1;
        m_tintedBefore[i + 1] = tinted;
        // What the buffer holds is what the vertices say, or it is sent.
        QuadLook& held = pair.held[i];
        if (i < pair.heldCount && sameBits(look, held))
            continue;
        held = look;
        // With quads 10, 50 and 200 changed, 10 opens the range [10, 11); 50 - 11 = 39 is below
        // the gap, so it grows to [10, 51); 200 - 51 = 149 starts another. The unchanged quads
        // swept in match the buffer already, so sending them from held alters nothing.
        if (!m_changed.empty() && i - m_changed.back().end < MERGED_GAP)
            m_changed.back().end = i + 1;
        else
            m_changed.push_back({i, i + 1});
    }
    // Quads past this frame's count stay as they were sent, for a later frame to compare with.
    pair.heldCount = std::max(pair.heldCount, count);

    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.positions);
    const std::size_t positionBytes = count * sizeof(QuadPosition);
    m_gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), m_positions.data());
    std::size_t sent = positionBytes;
    if (!m_changed.empty())
        m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.looks);
    for (const QuadRange& range : m_changed) {
        const std::size_t bytes = (range.end - range.first) * sizeof(QuadLook);
        m_gl.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(range.first * sizeof(QuadLook)),
                           static_cast<GLsizeiptr>(bytes), &pair.held[range.first]);
        sent += bytes;
    }
    return sent;
}

void QuadBuffers::pointStandardAttributes(std::size_t firstQuad, GLsizei positionStride, GLsizei lookStride) const
{
    const Pair& pair = m_pairs[m_current];
    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.positions);
    // The attribute remembers the buffer bound at this call, so each bind has to precede its
    // pointers. The colour's GL_TRUE below maps bytes 0 to 255 onto 0.0 to 1.0.
    m_gl.VertexAttribPointer(GLProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, positionStride,
                             byteOffset(firstQuad * sizeof(QuadPosition)));
    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.looks);
    const std::size_t looks = firstQuad * sizeof(QuadLook);
    m_gl.VertexAttribPointer(GLProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, lookStride,
                             byteOffset(looks + offsetof(Look, color)));
    m_gl.VertexAttribPointer(GLProgram::ATTRIBUTE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, lookStride,
                             byteOffset(looks + offsetof(Look, u)));
}

void QuadBuffers::pointAt(std::size_t firstQuad) const
{
    // Strides of one corner, 8 and 12 bytes, make each corner a vertex, four to a quad.
    pointStandardAttributes(firstQuad, sizeof(Corner), sizeof(Look));
}

void QuadBuffers::pointAtSquares(std::size_t firstQuad) const
{
    // A corner a quad: the bottom-left one for the standard attributes, the top-right one beside it.
    constexpr std::size_t topRight = 3;
    pointStandardAttributes(firstQuad, sizeof(QuadPosition), sizeof(QuadLook));
    const Pair& pair = m_pairs[m_current];
    // Relies on the looks buffer still being bound by the call above. Within a quad the offset is
    // 3 * 12 + 4 = 40 bytes, past three looks and the fourth one's colour.
    m_gl.VertexAttribPointer(SpritePrograms::ATTRIBUTE_OPPOSITE_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(QuadLook),
                             byteOffset(firstQuad * sizeof(QuadLook) + topRight * sizeof(Look) + offsetof(Look, u)));
    m_gl.BindBuffer(GL_ARRAY_BUFFER, pair.positions);
    m_gl.VertexAttribPointer(SpritePrograms::ATTRIBUTE_OPPOSITE_CORNER, 2, GL_FLOAT, GL_FALSE, sizeof(QuadPosition),
                             byteOffset(firstQuad * sizeof(QuadPosition) + topRight * sizeof(Corner)));
}

} // namespace engine
