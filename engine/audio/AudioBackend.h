#pragma once
// What the audio engine drives: something that makes the sound. The audio engine
// keeps every id and state itself and only tells the backend what to do, so the
// game sees the same ids and states whether a backend plays, fails or records.
// Files are the names the game passed; a backend resolves them itself.

#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Stops the track; its data stays loaded unless `releaseData`.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void setMusicVolume(float volume) = 0; // 0..1
    // Whether the track is sounding: it may have ended, or never have loaded.
    virtual bool isMusicPlaying() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    // `id` is the engine's id for this playing effect; pitch 1 is unchanged, pan -1..1, gain 0..1.
    virtual void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void setEffectsVolume(float volume) = 0; // 0..1
    // Whether the effect is still sounding. A backend that plays nothing says true
    // until the effect is stopped: no sound time passes without a device. The
    // engine asks only about one-shots; a looping effect never ends by itself.
    virtual bool isEffectPlaying(unsigned int id) const = 0;
};

} // namespace engine
