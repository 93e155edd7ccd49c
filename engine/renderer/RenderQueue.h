#pragma once
// Where nodes put what they draw while the renderer walks the scene. Consecutive
// quads of one texture, program and blend function are drawn in one call, so a
// node should hand over all of its quads at once.

#include "engine/renderer/RenderTypes.h"

#include <cstddef>

namespace engine {

class GLProgram;
class Texture2D;

class RenderQueue {
public:
    virtual ~RenderQueue() = default;
    // Room for `count` quads, for the caller to fill at once; the memory is the queue's
    // own and is kept from frame to frame. `texture` null draws untextured (solid
    // colour) quads; `program` null is the default program.
    virtual Quad* allocateQuads(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                                std::size_t count) = 0;
    // Hands back the last `count` quads of the last allocation, left unfilled: a node that
    // finds out what it draws as it fills takes room for the most and returns the rest.
    virtual void giveBackQuads(std::size_t count) = 0;
};

} // namespace engine
