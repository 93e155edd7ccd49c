#pragma once
// The audio engine: one music track and many sound effects.
//
// It keeps the state the game can ask about (the track, whether it plays or is
// paused, effect ids, volumes) and drives an AudioBackend that makes the sound;
// until a backend is installed it is silent. Calls that change nothing (pausing a
// track that does not play, stopping an effect that has ended) stay here; the
// backend hears only what it must act on. Tests read the calls through a
// recording backend of their own.
// Effect ids start at 1 and are never reused; 0 is never a valid id. A looping
// effect is never counted as finished: it sounds until it is stopped or unloaded.

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Replaces the backend; the state the engine keeps is not changed.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *m_backend; }
    // Forgets every track, effect and volume, and goes silent.
    void reset();

    void preloadBackgroundMusic(const char* file);
    // Replaces the current track.
    void playBackgroundMusic(const char* file, bool loop = false);
    // Stops the track and keeps its data loaded unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& getBackgroundMusicFile() const { return m_musicFile; }
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // pitch 1.0 is unchanged, pan -1 (left) .. 1 (right), gain 0..1. Returns the new id.
    unsigned int playEffect(const char* file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void pauseEffect(unsigned int id);
    void pauseAllEffects();
    void resumeEffect(unsigned int id);
    void resumeAllEffects();
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void preloadEffect(const char* file);
    void unloadEffect(const char* file);
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

    // Effects that have been started and not stopped, less the one-shots that the
    // backend reports ended. An ended one-shot is still the game's until it stops
    // it (or all effects): its stop is traced whatever the device did, so a run
    // traces the same with a sound card, without one and headless.
    bool isEffectActive(unsigned int id) const;
    bool isEffectPaused(unsigned int id) const;

private:
    AudioEngine();
    enum class MusicState { STOPPED, PLAYING, PAUSED };
    struct EffectState {
        std::string file;
        bool loop;
        bool paused;
    };
    // Whether the backend still sounds it: loops and paused effects never end by themselves.
    bool isSounding(unsigned int id, const EffectState& effect) const;

    std::unique_ptr<AudioBackend> m_backend;
    std::string m_musicFile;
    MusicState m_musicState = MusicState::STOPPED;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned int m_nextEffectId = 1;
    std::map<unsigned int, EffectState> m_effects;
};

} // namespace engine
