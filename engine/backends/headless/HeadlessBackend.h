#pragma once
// The headless render backend: every tick it walks the running scene into a draw
// list, as a drawing backend does before it draws, so that every node's draw code
// runs in tests and scripted runs (in debug builds it also looks at every texture
// the list draws with, as a drawing backend reads them to upload them). It
// rasterises nothing: it reads no frames, textures need nothing beyond their size,
// and programs are checked but not compiled.
//
// The list keeps its memory from frame to frame: a steady scene allocates nothing.

#include "engine/renderer/DrawList.h"
#include "engine/renderer/RenderBackend.h"

#include <cstdint>

namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    void drawFrame(const Scene& scene) override;
    bool readsFrames() const override { return false; }
    bool readFrame(FramePixels& frame, std::string& error) override;
    bool loadTexture(Texture2D& texture, std::string& error) override;
    bool linkProgram(const GLProgram& program, std::uint32_t& handle, std::string& error) override;
    void useProgram(const GLProgram&) override {}
    void destroyProgram(std::uint32_t) override {}

    // The last frame's draw calls and quads.
    const DrawList& getDrawList() const { return m_drawList; }
    std::uint64_t getFrameCount() const { return m_frames; }

private:
    DrawList m_drawList;
    std::uint64_t m_frames = 0;
};

} // namespace engine
