/*
 * Holds the one installed render backend and a count of installs, by which handles are matched to
 * the backend that made them. The count rises even when null or the same backend is installed.
 */
#include "engine/renderer/RenderBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/renderer/ScreenCapture.h"

namespace engine {

namespace {

RenderBackend* s_render = nullptr;
std::uint64_t s_install = 0;

} // namespace

void installBackend(RenderBackend* render, std::unique_ptr<AudioBackend> audio)
{
    s_render = render;
    ++s_install;
    if (audio) {
        AudioEngine& engine = AudioEngine::getInstance();
        // The volumes are passed on before the move, which leaves `audio` empty.
        audio->setMusicVolume(engine.getBackgroundMusicVolume());
        audio->setEffectsVolume(engine.getEffectsVolume());
        engine.setBackend(std::move(audio));
    }
    // Must come after s_render is set, because backendChanged() asks for the current backend.
    ScreenCapture::getInstance().backendChanged();
}

RenderBackend* getRenderBackend()
{
    return s_render;
}

std::uint64_t getBackendInstall()
{
    return s_install;
}

} // namespace engine
