/*
 * Keeps the installed backend parts and an install counter as file-level state that the getters
 * read. The parts are plain pointers, so whoever installs them must install others, or none,
 * before destroying them.
 */
#include "engine/renderer/RenderBackend.h"

#include "engine/audio/AudioEngine.h"
#include "engine/renderer/ScreenCapture.h"

namespace engine {

namespace {

BackendParts s_parts;
std::uint64_t s_install = 0;

} // namespace

void installBackend(const BackendParts& parts, std::unique_ptr<AudioBackend> audio)
{
    s_parts = parts;
    ++s_install;
    if (audio) {
        AudioEngine& engine = AudioEngine::getInstance();
        audio->setMusicVolume(engine.getBackgroundMusicVolume());
        audio->setEffectsVolume(engine.getEffectsVolume());
        engine.setBackend(std::move(audio));
    }
    // Comes last because backendChanged() asks getRenderBackend() for the new part.
    ScreenCapture::getInstance().backendChanged();
}

RenderBackend* getRenderBackend()
{
    return s_parts.render;
}

TextureLoader* getTextureLoader()
{
    return s_parts.textures;
}

ProgramLinker* getProgramLinker()
{
    return s_parts.programs;
}

std::uint64_t getBackendInstall()
{
    return s_install;
}

} // namespace engine
