#pragma once
// What the engine runs on, installed in one call: a render backend draws every
// tick's frame, loads the textures the cache makes, reads drawn frames back and
// compiles shader programs; the audio backend that comes with it plays the sound.
//
// The headless backend (engine/backends/headless) walks the scene into a draw list
// every tick and reads no pixels; the desktop one (engine/backends/desktop) draws
// with OpenGL ES 2. Their runners install them for their lifetime. With nothing
// installed, nothing is drawn, textures are only measured and programs only
// checked, as headless.
//
// Handles a backend gives out (linked programs) are good for one install: a
// program linked by a backend that has since been replaced has no handle.

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GLProgram;
class Scene;
class Texture2D;

// A drawn picture as 8-bit RGBA rows, top row first; the size in pixels.
struct FramePixels {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // -- Frame drawing ---------------------------------------------------------------------
    // Once per tick, after the tick's actions and callbacks (also while the director is
    // paused): draws the running scene as this tick's frame.
    virtual void drawFrame(const Scene& scene) = 0;

    // -- Screen reading --------------------------------------------------------------------
    // Whether drawn frames have pixels to read; headless they have none, and screen
    // captures fail without waiting for a frame.
    virtual bool readsFrames() const = 0;
    // The frame last drawn; false with `error` set when it cannot be read.
    virtual bool readFrame(FramePixels& frame, std::string& error) = 0;

    // -- Texture loading -------------------------------------------------------------------
    // Once for every texture the cache makes (its full path and the size in its PNG
    // header are set); false, with `error` set, rejects the file.
    virtual bool loadTexture(Texture2D& texture, std::string& error) = 0;

    // -- Shader compiling ------------------------------------------------------------------
    // Compiles and links the program's sources with its attribute bindings: true with the
    // backend's handle for it in `handle` (0 for a backend that keeps none), or false with
    // `error` set to the compiler's message.
    virtual bool linkProgram(const GLProgram& program, std::uint32_t& handle, std::string& error) = 0;
    // Makes a program this backend linked the current one and applies its uniform values.
    virtual void useProgram(const GLProgram& program) = 0;
    // Frees a handle this backend gave out, for a program destroyed or linked again.
    virtual void destroyProgram(std::uint32_t handle) = 0;
};

// Makes `render` (not owned; null for none) the engine's render backend and, when
// `audio` is given, the audio engine's backend, at the audio engine's volumes.
// Screen captures waiting for a frame fail on the next tick when the new backend
// reads none.
void installBackend(RenderBackend* render, std::unique_ptr<AudioBackend> audio = nullptr);
// The installed render backend, or null.
RenderBackend* getRenderBackend();
// Grows by one with every install, so that a handle can tell which install it is from.
std::uint64_t getBackendInstall();

} // namespace engine
