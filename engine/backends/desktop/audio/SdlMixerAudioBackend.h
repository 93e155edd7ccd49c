#pragma once
// The desktop audio backend: SDL2_mixer plays the music track (MP3 and whatever
// else the mixer decodes) and the effects, each effect on a mixer channel of its
// own. More channels are allocated when all are busy. Files are resolved through
// the file lookup; decoded effects and tracks are cached by full path until
// unloaded (a track stopped with `releaseData`), so replays cost nothing.
//
// SDL_mixer has no pitch control: the pitch of an effect is ignored. Pan (-1..1)
// and gain (0..1) are applied per channel; volumes are 0..1.
//
// With SDL_AUDIODRIVER=dummy it runs without a sound card. When no audio device
// opens at all, `openDefault()` says so in one line and gives nothing: the audio
// engine stays silent with the same ids and states.

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

class SdlMixerAudioBackend : public AudioBackend {
public:
    // Opens the default audio device; null (with `error` set) when none opens.
    static std::unique_ptr<SdlMixerAudioBackend> open(std::string& error);
    // Opens the default device for a run of the engine (the desktop runner installs it);
    // null, with one line saying that the sound stays off, when none opens.
    static std::unique_ptr<AudioBackend> openDefault();
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;
    ~SdlMixerAudioBackend() override;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic(bool releaseData) override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void setEffectsVolume(float volume) override;
    // From the mixer: whether the effect's channel still plays it.
    bool isEffectPlaying(unsigned int id) const override;

    // What the mixer itself reports, for tests and diagnostics.
    bool isMusicPlaying() const override; // started, not paused, not ended
    bool isMusicPaused() const;
    bool isEffectPaused(unsigned int id) const;
    // The channel playing the effect, or -1.
    int getChannelOfEffect(unsigned int id) const;
    int getChannelCount() const;
    std::size_t getLoadedEffectCount() const;
    std::size_t getLoadedMusicCount() const;

private:
    struct Mixer;
    explicit SdlMixerAudioBackend(std::unique_ptr<Mixer> mixer);
    std::unique_ptr<Mixer> m_mixer;
};

} // namespace engine
