#pragma once
// The one gate between the game and the audio engine. It holds the player's
// switches for sound effects and background music (and one for vibration that
// nothing acts on), keeps them in the settings store under "sound_state",
// "music_state" and "vibrate_state" (true means off), and applies them: while
// effects are off no effect starts, while music is off no track starts or resumes.
//
// It remembers the id of the effect started last from each file, so that an
// effect can be stopped by its file name. The switches are read once, when the
// instance is created; afterwards memory is the truth and each change is
// written and flushed at once.

#include <map>
#include <string>

class SoundManager {
public:
    // Created and initialised on first use.
    static SoundManager* getInstance();
    // Deletes the instance; the next getInstance() reads the switches again.
    static void destroyInstance();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Reads the three switches from the store (absent = on). Always true.
    bool init();

    // Effects. pitch 1.0 is unchanged, pan -1 (left) .. 1 (right), gain 0..1.
    // Returns the effect id, or 0 when effects are off.
    unsigned int playSound(const char* file, bool loop, float pitch, float pan, float gain);
    // Stops the effect started last from the file (nothing while effects are off).
    void stopSound(const char* file);
    // Stops the effect whatever the switch, and forgets it.
    void stopSound(int id);
    // Stops every effect; the remembered ids are kept.
    void stopAllSound();
    void pauseAllSound();
    // Nothing while effects are off.
    void resumeAllSound();
    void preLoadSound(const char* file);
    // 0..1.
    void setSoundVolume(float volume);
    bool isSoundEnable() const;
    // Switching off also stops every effect.
    void setSoundEnable(bool enable);

    // Background music: one track at a time.
    void preLoadBackgroundMusic(const char* file);
    // Loops.
    void playBackgroundMusic(const char* file);
    // Replaces the current track; nothing while music is off.
    void playBackgroundMusic(const char* file, bool loop);
    void pauseBackgroundMusic();
    // Nothing while music is off.
    void resumeBackgroundMusic();
    // The track's data stays loaded.
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0..1.
    void setBackgroundMusicVolume(float volume);
    bool isBackgroundMusicEnable() const;
    // Off pauses a playing track and returns false; on resumes the track and
    // returns whether one is playing.
    bool setBackgroundMusicEnable(bool enable);

    // For going to the background and back; each resume respects its switch.
    void pauseAll();
    void resumeAll();
    void stopAll();

    // Vibration is stored and restored but not wired to the device.
    void vibrate();
    void setVibrateEnable(bool enable);

    void saveSoundState();
    void saveBackgroundMusicState();
    void saveVibrateState();

private:
    SoundManager() = default;
    virtual ~SoundManager();

    void forgetEffectsOf(const std::string& file);

    bool musicOff = false;
    bool soundOff = false;
    bool vibrateOff = false;
    // The effect started last from each file: after a playSound a file has at most one entry.
    std::multimap<std::string, int> effectIds;
};
