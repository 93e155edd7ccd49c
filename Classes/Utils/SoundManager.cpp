/*
 * Forwards the game's audio calls to the engine, with the switches deciding which ones pass.
 * Starting and resuming are gated, while pausing, preloading, volume changes and stopping by id go
 * through whatever the switches say. The switches live in members that init() loads and the save
 * methods write back. A second piece of state, effectIds, links a file name to the id needed to
 * stop its effect.
 */
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/UserDefault.h"

namespace {

const char* const kSoundState = "sound_state";
const char* const kMusicState = "music_state";
const char* const kVibrateState = "vibrate_state";

SoundManager* s_instance = nullptr;

engine::AudioEngine& audio()
{
    return engine::AudioEngine::getInstance();
}

// Flushes after each change, so a switch does not wait for some later write to reach storage.
void saveSwitch(const char* key, bool off)
{
    engine::UserDefault& store = engine::UserDefault::getInstance();
    store.setBoolForKey(key, off);
    store.flush();
}

} // namespace

SoundManager* SoundManager::getInstance()
{
    if (!s_instance) {
        s_instance = new SoundManager();
        s_instance->init();
    }
    return s_instance;
}

// Pointers obtained from getInstance() earlier dangle after this. The remembered ids go with the
// instance, and no audio is stopped here.
void SoundManager::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

SoundManager::~SoundManager() = default;

bool SoundManager::init()
{
    engine::UserDefault& store = engine::UserDefault::getInstance();
    soundOff = store.getBoolForKey(kSoundState, false);
    musicOff = store.getBoolForKey(kMusicState, false);
    vibrateOff = store.getBoolForKey(kVibrateState, false);
    return true;
}

unsigned int SoundManager::playSound(const char* file, bool loop, float pitch, float pan, float gain)
{
    if (soundOff || !file)
        return 0;
    const unsigned int id = audio().playEffect(file, loop, pitch, pan, gain);
    // The old entry goes first: a multimap would keep both ids, and stopSound(file) could then
    // find the older one.
    forgetEffectsOf(file);
    effectIds.emplace(file, static_cast<int>(id));
    return id;
}

void SoundManager::stopSound(const char* file)
{
    if (soundOff || !file)
        return;
    const auto entry = effectIds.find(file);
    if (entry == effectIds.end())
        return;
    // The id is copied before the erase below, which invalidates entry.
    const int id = entry->second;
    forgetEffectsOf(file);
    audio().stopEffect(static_cast<unsigned int>(id));
}

void SoundManager::stopSound(int id)
{
    audio().stopEffect(static_cast<unsigned int>(id));
    // Entries are keyed by file, so finding an id means scanning them all; erase returns the next
    // valid iterator, which lets the loop go on after a removal.
    for (auto entry = effectIds.begin(); entry != effectIds.end();) {
        if (entry->second == id)
            entry = effectIds.erase(entry);
        else
            ++entry;
    }
}

void SoundManager::forgetEffectsOf(const std::string& file)
{
    effectIds.erase(file);
}

void SoundManager::stopAllSound()
{
    audio().stopAllEffects();
}

void SoundManager::pauseAllSound()
{
    audio().pauseAllEffects();
}

void SoundManager::resumeAllSound()
{
    if (soundOff)
        return;
    audio().resumeAllEffects();
}

void SoundManager::preLoadSound(const char* file)
{
    audio().preloadEffect(file);
}

void SoundManager::setSoundVolume(float volume)
{
    audio().setEffectsVolume(volume);
}

bool SoundManager::isSoundEnable() const
{
    return !soundOff;
}

void SoundManager::setSoundEnable(bool enable)
{
    soundOff = !enable;
    saveSoundState();
    // Switching on restarts nothing: effects stopped earlier have to be played again.
    if (soundOff)
        stopAllSound();
}

void SoundManager::preLoadBackgroundMusic(const char* file)
{
    audio().preloadBackgroundMusic(file);
}

void SoundManager::playBackgroundMusic(const char* file)
{
    playBackgroundMusic(file, true);
}

void SoundManager::playBackgroundMusic(const char* file, bool loop)
{
    if (musicOff)
        return;
    audio().playBackgroundMusic(file, loop);
}

void SoundManager::pauseBackgroundMusic()
{
    audio().pauseBackgroundMusic();
}

void SoundManager::resumeBackgroundMusic()
{
    if (musicOff)
        return;
    audio().resumeBackgroundMusic();
}

void SoundManager::stopBackgroundMusic()
{
    audio().stopBackgroundMusic(false);
}

bool SoundManager::isBackgroundMusicPlaying() const
{
    return audio().isBackgroundMusicPlaying();
}

void SoundManager::setBackgroundMusicVolume(float volume)
{
    audio().setBackgroundMusicVolume(volume);
}

bool SoundManager::isBackgroundMusicEnable() const
{
    return !musicOff;
}

bool SoundManager::setBackgroundMusicEnable(bool enable)
{
    // The flag is set first because resumeBackgroundMusic() tests it; with the old value still in
    // place, switching on would return without resuming.
    musicOff = !enable;
    saveBackgroundMusicState();
    if (musicOff) {
        if (isBackgroundMusicPlaying())
            pauseBackgroundMusic();
        return false;
    }
    resumeBackgroundMusic();
    return isBackgroundMusicPlaying();
}

void SoundManager::pauseAll()
{
    pauseBackgroundMusic();
    pauseAllSound();
}

void SoundManager::resumeAll()
{
    resumeAllSound();
    resumeBackgroundMusic();
}

void SoundManager::stopAll()
{
    stopAllSound();
    stopBackgroundMusic();
}

void SoundManager::vibrate()
{
}

void SoundManager::setVibrateEnable(bool enable)
{
    vibrateOff = !enable;
    saveVibrateState();
}

// Writes the member as it stands, so the flag must be changed before the call; the same holds for
// the two save methods below.
void SoundManager::saveSoundState()
{
    saveSwitch(kSoundState, soundOff);
}

void SoundManager::saveBackgroundMusicState()
{
    saveSwitch(kMusicState, musicOff);
}

void SoundManager::saveVibrateState()
{
    saveSwitch(kVibrateState, vibrateOff);
}
