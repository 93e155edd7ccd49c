#pragma once
// The headless audio backend: plays nothing. The track and the effects count as
// sounding until they are stopped, since no sound time passes without a device
// (the answer AudioBackend asks of every backend that plays nothing).

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void stopMusic(bool) override {}
    void setMusicVolume(float) override {}
    bool isMusicPlaying() const override { return true; }
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void playEffect(unsigned int, const std::string&, bool, float, float, float) override {}
    void pauseEffect(unsigned int) override {}
    void resumeEffect(unsigned int) override {}
    void stopEffect(unsigned int) override {}
    void setEffectsVolume(float) override {}
    bool isEffectPlaying(unsigned int) const override { return true; }
};

} // namespace engine
