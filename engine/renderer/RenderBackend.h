#pragma once
// What the engine runs on, installed in one call: a render backend renders the
// draw list the director makes of every tick's frame and reads drawn frames back;
// beside it come the backend's texture loader and program linker (each its own
// small interface, null where the backend needs none) and the audio backend that
// plays the sound.
//
// The headless backend (engine/backends/headless) takes the draw list and reads no
// pixels; the desktop one (engine/backends/desktop) draws it with OpenGL ES 2.
// Their runners install them for their lifetime. With nothing installed, nothing
// is drawn (the director walks no scene), textures are only measured and programs
// only checked, as headless.
//
// Handles a linker gives out are good for one install: a program linked by a
// linker that has since been replaced has no handle.

#include "engine/audio/AudioBackend.h"
#include "engine/renderer/ProgramLinker.h"
#include "engine/renderer/TextureLoader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DrawList;

// A drawn picture as 8-bit RGBA rows, top row first; the size in pixels.
struct FramePixels {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Once per tick, after the tick's actions and callbacks (also while the director is
    // paused): renders the running scene's draw list as this tick's frame. The list is
    // the director's, good until the next frame is walked.
    virtual void render(const DrawList& list) = 0;

    // Whether rendered frames have pixels to read; headless they have none, and screen
    // captures fail without waiting for a frame.
    virtual bool readsFrames() const = 0;
    // The frame last rendered; false with `error` set when it cannot be read.
    virtual bool readFrame(FramePixels& frame, std::string& error) = 0;
};

// The parts of one backend besides its audio; any may be null. A render backend
// alone converts to it, for backends that load and compile nothing.
struct BackendParts {
    BackendParts(RenderBackend* render = nullptr, TextureLoader* textures = nullptr,
                 ProgramLinker* programs = nullptr)
        : render(render), textures(textures), programs(programs)
    {
    }
    RenderBackend* render;
    TextureLoader* textures;
    ProgramLinker* programs;
};

// Makes the parts (not owned) the engine's backend and, when `audio` is given, the
// audio engine's backend, at the audio engine's volumes. Screen captures waiting
// for a frame fail on the next tick when the new backend reads none.
void installBackend(const BackendParts& parts, std::unique_ptr<AudioBackend> audio = nullptr);
// The installed parts, or null.
RenderBackend* getRenderBackend();
TextureLoader* getTextureLoader();
ProgramLinker* getProgramLinker();
// Grows by one with every install, so that a handle can tell which install it is from.
std::uint64_t getBackendInstall();

} // namespace engine
