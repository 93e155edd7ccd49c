#pragma once
// An audio backend for tests: it plays nothing, answers as the silent backend
// does, and writes down every call the audio engine makes to it, one line each:
//   "preloadMusic BGM_Title.mp3", "playMusic BGM_Title.mp3 loop=1", "pauseMusic",
//   "resumeMusic", "stopMusic release=0", "setMusicVolume 0.25",
//   "preloadEffect SE_Enter.mp3", "unloadEffect SE_Enter.mp3",
//   "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=3", "pauseEffect 3",
//   "resumeEffect 3", "stopEffect 3", "setEffectsVolume 0.5".
// What the engine settles itself (pausing a track that is not playing, stopping an
// effect it has already forgotten) never reaches a backend, so it is not written.
// The lines go to a journal the test holds, which outlives the backend: the engine
// drops its backend whenever it is reset.

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class RecordingAudioBackend : public engine::SilentAudioBackend {
public:
    using Journal = std::vector<std::string>;

    // Puts a new recorder in the audio engine and returns its journal.
    static std::shared_ptr<Journal> install()
    {
        auto journal = std::make_shared<Journal>();
        engine::AudioEngine::getInstance().setBackend(std::make_unique<RecordingAudioBackend>(journal));
        return journal;
    }

    explicit RecordingAudioBackend(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}

    void preloadMusic(const std::string& file) override { note("preloadMusic " + file); }
    void playMusic(const std::string& file, bool loop) override
    {
        note("playMusic " + file + " loop=" + flag(loop));
    }
    void pauseMusic() override { note("pauseMusic"); }
    void resumeMusic() override { note("resumeMusic"); }
    void stopMusic(bool releaseData) override { note(std::string("stopMusic release=") + flag(releaseData)); }
    void setMusicVolume(float volume) override { note(engine::formatString("setMusicVolume %g", volume)); }

    void preloadEffect(const std::string& file) override { note("preloadEffect " + file); }
    void unloadEffect(const std::string& file) override { note("unloadEffect " + file); }
    void playEffect(unsigned int id, const std::string& file, bool loop, float pitch, float pan, float gain) override
    {
        note(engine::formatString("playEffect %s loop=%s pitch=%g pan=%g gain=%g id=%u", file.c_str(), flag(loop),
                                  pitch, pan, gain, id));
    }
    void pauseEffect(unsigned int id) override { note("pauseEffect " + std::to_string(id)); }
    void resumeEffect(unsigned int id) override { note("resumeEffect " + std::to_string(id)); }
    void stopEffect(unsigned int id) override { note("stopEffect " + std::to_string(id)); }
    void setEffectsVolume(float volume) override { note(engine::formatString("setEffectsVolume %g", volume)); }

private:
    static const char* flag(bool value) { return value ? "1" : "0"; }
    void note(std::string line) { m_journal->push_back(std::move(line)); }

    std::shared_ptr<Journal> m_journal;
};
