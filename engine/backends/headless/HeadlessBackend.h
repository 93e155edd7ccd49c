#pragma once
// The headless render backend: every tick the director walks the running scene
// into its draw list and hands it here, as to a drawing backend, so that every
// node's draw code runs in tests and scripted runs (in debug builds it also looks
// at every texture the list draws with, as a drawing backend reads them to upload
// them). It rasterises nothing and reads no frames; it brings no texture loader
// (textures need nothing beyond their size) and no program linker (programs are
// checked but not compiled).

#include "engine/renderer/RenderBackend.h"

#include <cstdint>

namespace engine {

class HeadlessBackend : public RenderBackend {
public:
    void render(const DrawList& list) override;
    bool readsFrames() const override { return false; }
    bool readFrame(FramePixels& frame, std::string& error) override;

    std::uint64_t getFrameCount() const { return m_frames; }

private:
    std::uint64_t m_frames = 0;
};

} // namespace engine
