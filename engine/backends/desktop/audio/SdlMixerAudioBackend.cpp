/*
 * Plays music and effects through SDL_mixer, keeping the loaded sounds and the links between
 * effect ids and channels in one Mixer object. open() brings up SDL audio, the mixer and the
 * device in that order, and the Mixer destructor takes them down in reverse. A play call resolves
 * the name to a full path, takes the sound from the cache or loads it, then starts it. Later calls
 * on an effect turn its id back into a channel through channelOf(), which answers -1 once the id
 * no longer owns one.
 */
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace engine {

namespace {

constexpr const char* kModule = "audio";
constexpr int kFirstChannelCount = 16;

// Clamps to 0..1 and scales to the mixer's 0..128; adding 0.5 before the cast rounds to the
// nearest step, so 0.7 gives 89.6 + 0.5 and becomes 90.
int mixerVolume(float volume)
{
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

} // namespace

struct SdlMixerAudioBackend::Mixer {
    std::map<std::string, Mix_Chunk*> chunks; // by full path
    std::map<std::string, Mix_Music*> tracks; // by full path
    Mix_Music* currentTrack = nullptr;
    std::string currentTrackPath;
    // An entry outlives an effect that ends by itself, until stopEffect() or the next effect on
    // that channel removes it, so read it through channelOf().
    std::map<unsigned int, int> channelOfEffect;
    std::vector<unsigned int> effectOnChannel; // 0: none
    // Kept without the effects volume mixed in, so that setEffectsVolume() can work out the
    // product anew.
    std::vector<float> gainOnChannel;
    float effectsVolume = 1;
    std::set<std::string> reported; // files already logged as missing or unreadable

    // Playback stops before anything is freed, since the mixer would otherwise still read the
    // samples.
    ~Mixer()
    {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks)
            Mix_FreeChunk(chunk);
        for (auto& [path, track] : tracks)
            Mix_FreeMusic(track);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Gives an empty path when the lookup fails; insert().second is true only the first time, so a
    // missing file asked for repeatedly is logged once.
    std::string resolve(const std::string& file)
    {
        const std::string path = FileUtils::getInstance().fullPathForFilename(file);
        if (path.empty() && reported.insert(file).second)
            logError(kModule, "sound '%s' not found", file.c_str());
        return path;
    }

    // Two names that resolve to one file share a chunk. A failed load is not cached: the next call
    // tries again, without another log line.
    Mix_Chunk* chunkFor(const std::string& file)
    {
        const std::string path = resolve(file);
        if (path.empty())
            return nullptr;
        auto it = chunks.find(path);
        if (it != chunks.end())
            return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            if (reported.insert(file).second)
                logError(kModule, "sound '%s' cannot be decoded: %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        chunks[path] = chunk;
        return chunk;
    }

    Mix_Music* trackFor(const std::string& file, std::string& path)
    {
        path = resolve(file);
        if (path.empty())
            return nullptr;
        auto it = tracks.find(path);
        if (it != tracks.end())
            return it->second;
        Mix_Music* track = Mix_LoadMUS(path.c_str());
        if (!track) {
            if (reported.insert(file).second)
                logError(kModule, "music '%s' cannot be decoded: %s", file.c_str(), Mix_GetError());
            return nullptr;
        }
        tracks[path] = track;
        return track;
    }

    int channelOf(unsigned int id) const
    {
        auto it = channelOfEffect.find(id);
        if (it == channelOfEffect.end())
            return -1;
        // The channel may have been handed to a newer effect after this one ended.
        return effectOnChannel[static_cast<std::size_t>(it->second)] == id ? it->second : -1;
    }

    // The slot is cleared only while it still names `id`; otherwise a newer effect on the same
    // channel would lose its link.
    void forget(unsigned int id)
    {
        const int channel = channelOf(id);
        if (channel >= 0)
            effectOnChannel[static_cast<std::size_t>(channel)] = 0;
        channelOfEffect.erase(id);
    }

    // Channel -1 asks for the first free one. If that fails the channel count doubles, 16 to 32
    // and so on, and the second try can take a new channel; a negative result means that this
    // failed too.
    int startOnFreeChannel(Mix_Chunk* chunk, bool loop)
    {
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            const int count = Mix_AllocateChannels(-1);
            Mix_AllocateChannels(std::max(kFirstChannelCount, count * 2));
            channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        }
        const std::size_t channels = static_cast<std::size_t>(Mix_AllocateChannels(-1));
        // Both vectors are indexed by channel and must be as long as the mixer's channel count;
        // resizing keeps the slots of effects already running.
        effectOnChannel.resize(channels, 0);
        gainOnChannel.resize(channels, 1);
        return channel;
    }
};

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Created only now because its destructor closes the device; the failure paths above undo
    // their own steps.
    auto mixer = std::make_unique<Mixer>();
    Mix_AllocateChannels(kFirstChannelCount);
    mixer->effectOnChannel.assign(kFirstChannelCount, 0);
    mixer->gainOnChannel.assign(kFirstChannelCount, 1);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(std::move(mixer)));
}

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::openDefault()
{
    std::string error;
    std::unique_ptr<SdlMixerAudioBackend> backend = open(error);
    if (!backend)
        log("audio: no audio device opens (%s); sound stays off", error.c_str());
    return backend;
}

SdlMixerAudioBackend::SdlMixerAudioBackend(std::unique_ptr<Mixer> mixer) : m_mixer(std::move(mixer))
{
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() = default;

void SdlMixerAudioBackend::preloadMusic(const std::string& file)
{
    std::string path;
    m_mixer->trackFor(file, path);
}

// The new track is loaded before the old one is halted. If loading fails the old music still
// stops, and the null currentTrack leaves stopMusic() nothing to free.
void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop)
{
    std::string path;
    Mix_Music* track = m_mixer->trackFor(file, path);
    Mix_HaltMusic();
    m_mixer->currentTrack = track;
    m_mixer->currentTrackPath = path;
    if (track && Mix_PlayMusic(track, loop ? -1 : 0) != 0)
        logError(kModule, "music '%s' does not start: %s", file.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::pauseMusic()
{
    Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeMusic()
{
    Mix_ResumeMusic();
}

// Without `releaseData` the track stays current, so a later call can still free it. Its map entry
// must go with it, or trackFor() would hand out a freed pointer.
void SdlMixerAudioBackend::stopMusic(bool releaseData)
{
    Mix_HaltMusic();
    if (releaseData && m_mixer->currentTrack) {
        Mix_FreeMusic(m_mixer->currentTrack);
        m_mixer->tracks.erase(m_mixer->currentTrackPath);
        m_mixer->currentTrack = nullptr;
        m_mixer->currentTrackPath.clear();
    }
}

void SdlMixerAudioBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixerVolume(volume));
}

void SdlMixerAudioBackend::preloadEffect(const std::string& file)
{
    m_mixer->chunkFor(file);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file)
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    auto it = m_mixer->chunks.find(path);
    if (it == m_mixer->chunks.end())
        return;
    // A chunk must not be freed while a channel plays it.
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_GetChunk(channel) == it->second) {
            Mix_HaltChannel(channel);
            // The id stays in channelOfEffect, but with the slot at 0 channelOf() now answers -1
            // for it.
            m_mixer->effectOnChannel[static_cast<std::size_t>(channel)] = 0;
        }
    Mix_FreeChunk(it->second);
    m_mixer->chunks.erase(it);
}

void SdlMixerAudioBackend::playEffect(unsigned int id, const std::string& file, bool loop, float /*pitch*/,
                                      float pan, float gain)
{
    Mix_Chunk* chunk = m_mixer->chunkFor(file);
    if (!chunk)
        return;
    const int channel = m_mixer->startOnFreeChannel(chunk, loop);
    if (channel < 0) {
        logError(kModule, "effect '%s' finds no free channel: %s", file.c_str(), Mix_GetError());
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(channel);
    // The slot may still name an effect that has ended; its map entry goes before the new id is
    // written, which also works when both ids are equal.
    if (const unsigned int previous = m_mixer->effectOnChannel[slot])
        m_mixer->channelOfEffect.erase(previous);
    m_mixer->effectOnChannel[slot] = id;
    m_mixer->channelOfEffect[id] = channel;
    m_mixer->gainOnChannel[slot] = std::clamp(gain, 0.0f, 1.0f);
    // Set on each start because a channel keeps the volume of its last effect. Gain 0.5 at effects
    // volume 0.5 gives 0.25, mixer volume 32.
    Mix_Volume(channel, mixerVolume(m_mixer->gainOnChannel[slot] * m_mixer->effectsVolume));
    // Panning only lowers the far side: pan 0.5 gives left 127 and right 255, pan -1 gives left
    // 255 and right 0.
    const float side = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(side > 0 ? 255 * (1 - side) : 255);
    const auto right = static_cast<Uint8>(side < 0 ? 255 * (1 + side) : 255);
    Mix_SetPanning(channel, left, right);
}

void SdlMixerAudioBackend::pauseEffect(unsigned int id)
{
    const int channel = m_mixer->channelOf(id);
    if (channel >= 0)
        Mix_Pause(channel);
}

void SdlMixerAudioBackend::resumeEffect(unsigned int id)
{
    const int channel = m_mixer->channelOf(id);
    if (channel >= 0)
        Mix_Resume(channel);
}

void SdlMixerAudioBackend::stopEffect(unsigned int id)
{
    const int channel = m_mixer->channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
    m_mixer->forget(id);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume)
{
    m_mixer->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const auto& [id, channel] : m_mixer->channelOfEffect)
        if (m_mixer->channelOf(id) == channel)
            Mix_Volume(channel, mixerVolume(m_mixer->gainOnChannel[static_cast<std::size_t>(channel)]
                                            * m_mixer->effectsVolume));
}

// A paused effect still counts as playing here, unlike music in isMusicPlaying(), because
// Mix_Playing() does not look at the pause state.
bool SdlMixerAudioBackend::isEffectPlaying(unsigned int id) const
{
    const int channel = m_mixer->channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool SdlMixerAudioBackend::isMusicPlaying() const
{
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

// Mix_PausedMusic() alone is not enough, as it does not tell whether the music was halted after
// the pause.
bool SdlMixerAudioBackend::isMusicPaused() const
{
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
}

bool SdlMixerAudioBackend::isEffectPaused(unsigned int id) const
{
    const int channel = m_mixer->channelOf(id);
    return channel >= 0 && Mix_Paused(channel) != 0;
}

int SdlMixerAudioBackend::getChannelOfEffect(unsigned int id) const
{
    return m_mixer->channelOf(id);
}

int SdlMixerAudioBackend::getChannelCount() const
{
    return Mix_AllocateChannels(-1);
}

std::size_t SdlMixerAudioBackend::getLoadedEffectCount() const
{
    return m_mixer->chunks.size();
}

std::size_t SdlMixerAudioBackend::getLoadedMusicCount() const
{
    return m_mixer->tracks.size();
}

} // namespace engine
