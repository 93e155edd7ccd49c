/*
 * Holds the engine's own record of the music track and of each effect, and passes to the backend
 * the calls that need sound. A play call stores the new state first, then traces it, then drives
 * the backend, which reports nothing back. The effect methods share one map keyed by id, and an
 * entry stays there until its effect is stopped, its file is unloaded or the engine is reset.
 * Queries start from this record and ask the backend only whether a sound has ended by itself.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Trace.h"

#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace engine {

AudioEngine& AudioEngine::getInstance()
{
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>())
{
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // Null becomes a silent backend, so m_backend always points to something and the other methods
    // use it without a check.
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioEngine::reset()
{
    m_backend = std::make_unique<SilentAudioBackend>();
    m_musicFile.clear();
    m_musicState = MusicState::STOPPED;
    m_musicVolume = 1;
    m_effectsVolume = 1;
    // Numbering starts over, so an id obtained before the reset must not be used after it: it may
    // name a new effect.
    m_nextEffectId = 1;
    m_effects.clear();
}

void AudioEngine::preloadBackgroundMusic(const char* file)
{
    if (!file)
        return;
    m_backend->preloadMusic(file);
}

void AudioEngine::playBackgroundMusic(const char* file, bool loop)
{
    if (!file)
        return;
    m_musicFile = file;
    m_musicState = MusicState::PLAYING;
    trace("music-started", {TraceField::text("file", m_musicFile.c_str()), TraceField::flag("loop", loop)});
    m_backend->playMusic(m_musicFile, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    // Only a playing or paused track is traced as stopped, but the backend is called in every
    // state, so that releaseData also reaches it for a track stopped earlier. The file name is
    // kept.
    if (m_musicState != MusicState::STOPPED)
        trace("music-stopped", {TraceField::text("file", m_musicFile.c_str())});
    m_musicState = MusicState::STOPPED;
    m_backend->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic()
{
    // The state stays PLAYING when a track ends by itself, so a pause after that still reaches the
    // backend.
    if (m_musicState != MusicState::PLAYING)
        return;
    m_musicState = MusicState::PAUSED;
    m_backend->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    if (m_musicState != MusicState::PAUSED)
        return;
    m_musicState = MusicState::PLAYING;
    m_backend->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    // A track that has ended, or whose file could not be played, is not playing.
    return m_musicState == MusicState::PLAYING && m_backend->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    // A volume of 1.5 is stored and sent as 1, and -0.2 as 0; the getter returns the clamped
    // value.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->setMusicVolume(m_musicVolume);
}

unsigned int AudioEngine::playEffect(const char* file, bool loop, float pitch, float pan, float gain)
{
    if (!file)
        return 0;
    // The id is used up whether or not the backend can play the file. The first effect gets 1, the
    // next 2, and 0 is left to mean a null file.
    const unsigned int id = m_nextEffectId++;
    m_effects[id] = EffectState{file, loop, false};
    trace("sound-started", {TraceField::text("file", file), TraceField::integer("id", id), TraceField::flag("loop", loop)});
    m_backend->playEffect(id, file, loop, pitch, pan, gain);
    return id;
}

void AudioEngine::pauseEffect(unsigned int id)
{
    auto it = m_effects.find(id);
    if (it == m_effects.end() || it->second.paused)
        return;
    it->second.paused = true;
    m_backend->pauseEffect(id);
}

void AudioEngine::pauseAllEffects()
{
    for (auto& [id, effect] : m_effects)
        if (!effect.paused) {
            effect.paused = true;
            m_backend->pauseEffect(id);
        }
}

void AudioEngine::resumeEffect(unsigned int id)
{
    auto it = m_effects.find(id);
    if (it == m_effects.end() || !it->second.paused)
        return;
    it->second.paused = false;
    m_backend->resumeEffect(id);
}

void AudioEngine::resumeAllEffects()
{
    for (auto& [id, effect] : m_effects)
        if (effect.paused) {
            effect.paused = false;
            m_backend->resumeEffect(id);
        }
}

void AudioEngine::stopEffect(unsigned int id)
{
    auto it = m_effects.find(id);
    if (it == m_effects.end())
        return;
    trace("sound-stopped", {TraceField::text("file", it->second.file.c_str()), TraceField::integer("id", id)});
    // A one-shot that ended by itself is traced as stopped but not sent to the backend. Its entry
    // goes either way, so a second stop with the same id does nothing.
    if (isSounding(id, it->second))
        m_backend->stopEffect(id);
    m_effects.erase(it);
}

void AudioEngine::stopAllEffects()
{
    for (const auto& [id, effect] : m_effects) {
        trace("sound-stopped", {TraceField::text("file", effect.file.c_str()), TraceField::integer("id", id)});
        if (isSounding(id, effect))
            m_backend->stopEffect(id);
    }
    // Cleared only after the loop, because erasing entries inside it would invalidate the iterator
    // it runs on.
    m_effects.clear();
}

void AudioEngine::preloadEffect(const char* file)
{
    if (!file)
        return;
    m_backend->preloadEffect(file);
}

// Drops all effects of the file, paused and looping ones included, by comparing the text of the
// names. Their ids become unknown, and no stop is traced for them.
void AudioEngine::unloadEffect(const char* file)
{
    if (!file)
        return;
    m_backend->unloadEffect(file);
    // The backend has stopped whatever played the file.
    for (auto it = m_effects.begin(); it != m_effects.end();)
        it = it->second.file == file ? m_effects.erase(it) : std::next(it);
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    m_backend->setEffectsVolume(m_effectsVolume);
}

bool AudioEngine::isEffectActive(unsigned int id) const
{
    auto it = m_effects.find(id);
    return it != m_effects.end() && isSounding(id, it->second);
}

bool AudioEngine::isSounding(unsigned int id, const EffectState& effect) const
{
    // The order matters: the backend is asked only about a one-shot that is not paused.
    return effect.loop || effect.paused || m_backend->isEffectPlaying(id);
}

bool AudioEngine::isEffectPaused(unsigned int id) const
{
    auto it = m_effects.find(id);
    return it != m_effects.end() && it->second.paused;
}

} // namespace engine
