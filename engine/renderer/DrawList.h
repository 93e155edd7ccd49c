#pragma once
// The frame as a list of draw calls: quads gathered from the scene walk, with
// consecutive quads of the same texture, program and blend function merged into one
// call. Its storage is kept between frames, so a steady scene allocates nothing.

#include "engine/renderer/RenderQueue.h"

#include <vector>

namespace engine {

class DrawList : public RenderQueue {
public:
    struct Command {
        const Texture2D* texture;
        const GLProgram* program;
        BlendFunc blend;
        std::size_t firstQuad;
        std::size_t quadCount;
    };

    // Forgets the last frame's commands, keeps the memory.
    void clear();
    Quad* allocateQuads(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                        std::size_t count) override;

    const std::vector<Command>& getCommands() const { return m_commands; }
    const Quad* getQuads() const { return m_quads.data(); }
    std::size_t getQuadCount() const { return m_quadCount; }

private:
    std::vector<Quad> m_quads;
    std::size_t m_quadCount = 0;
    std::vector<Command> m_commands;
};

} // namespace engine
