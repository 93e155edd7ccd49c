/*
 * Drives the sound manager through its public calls and compares the text lines a recording
 * backend writes for whatever gets through the audio engine. The fixture gives a test a new engine
 * and journal, and taking the calls empties the journal, so an expectation covers just what
 * happened since the last take. Effect ids are part of the recorded text, so the number and order
 * of plays in a test matter. The manager reads its switches from the store when it is made, which
 * is why stored values must be written before a test first touches it.
 */
#include "support/StoreFixture.h"
#include "support/RecordingAudioBackend.h"

#include "Utils/CommonFunction.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// An audio engine over a recording backend, an empty store and no sound manager
// yet, as on a fresh install. The calls read are those that reach the backend.
class Sound : public StoreFixture {
protected:
    void SetUp() override
    {
        // The store comes first because the manager made later reads its switches from it.
        // Destroying a manager left by an earlier test keeps its switches and remembered ids out
        // of this one.
        StoreFixture::SetUp();
        SoundManager::destroyInstance();
        resetAudio();
    }
    void TearDown() override
    {
        // The manager and the engine go while the store they were set up on still stands; the
        // store is torn down last.
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        StoreFixture::TearDown();
    }
    static SoundManager& sound() { return *SoundManager::getInstance(); }
    // A fresh audio engine: no track, no effects, ids from 1 again.
    void resetAudio()
    {
        // The engine is emptied before the new journal is installed, so nothing the reset stops
        // can turn up in the calls a test reads.
        engine::AudioEngine::getInstance().reset();
        journal = RecordingAudioBackend::install();
    }
    // The calls recorded since the last time they were taken.
    Calls takeCalls() { return std::exchange(*journal, {}); }
    // A new launch: the store and the manager are read again from storage.
    static void relaunch()
    {
        // With the manager gone before the store is reopened, the next sound() has to build one
        // from what really reached storage, not from values still held in memory.
        SoundManager::destroyInstance();
        restartStore();
    }
    // Plays once at normal pitch, centred and at full gain. The result is the effect's id, or 0
    // when effects are switched off.
    static unsigned int playEnter() { return sound().playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f); }

    // Shared with the backend that writes to it. Taking the calls empties this same object instead
    // of replacing it, so the backend's later lines are still seen here.
    std::shared_ptr<RecordingAudioBackend::Journal> journal;
};

TEST_F(Sound, FreshInstallHasEverythingOn)
{
    // Two calls must give one object, or a switch set through one would not be seen through the
    // other.
    EXPECT_EQ(SoundManager::getInstance(), &sound());
    EXPECT_TRUE(sound().isSoundEnable());
    EXPECT_TRUE(sound().isBackgroundMusicEnable());
}

struct SwitchCase {
    const char* key;
    // The functions ask sound() for the manager at each call. A pointer kept here would dangle
    // after the first relaunch, which destroys the manager.
    std::function<void(bool)> set;
    std::function<bool()> isOn; // empty for vibration, which has no query
};

TEST_F(Sound, EachSwitchIsStoredUnderItsBareKeyAndSurvivesARelaunch)
{
    const SwitchCase cases[] = {
        {"sound_state", [](bool on) { sound().setSoundEnable(on); }, [] { return sound().isSoundEnable(); }},
        {"music_state", [](bool on) { sound().setBackgroundMusicEnable(on); },
         [] { return sound().isBackgroundMusicEnable(); }},
        {"vibrate_state", [](bool on) { sound().setVibrateEnable(on); }, nullptr},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.key);
        c.set(false);
        relaunch();
        // The stored value is inverted: true means switched off. The default passed is the
        // opposite of what is expected, so a key that was never written fails too.
        EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey(c.key, false));
        // A std::function made from nullptr is empty and tests as false; calling it would throw.
        if (c.isOn) {
            EXPECT_FALSE(c.isOn());
        }

        c.set(true);
        relaunch();
        // Switching on must store an explicit false. With true as the default, a key that had
        // merely been removed would fail.
        EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey(c.key, true));
        if (c.isOn) {
            EXPECT_TRUE(c.isOn());
        }
    }
}

TEST_F(Sound, SwitchesStoredOffAreAppliedFromTheStart)
{
    // True means off here. Both keys are written before the first sound() of the test, since that
    // call makes the manager that reads them.
    engine::UserDefault::getInstance().setBoolForKey("sound_state", true);
    engine::UserDefault::getInstance().setBoolForKey("music_state", true);

    EXPECT_EQ(playEnter(), 0u);
    sound().playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(Sound, PlaySoundPassesItsArgumentsAndReturnsTheEffectId)
{
    // Each argument differs from the usual value, so two swapped or dropped ones would show in the
    // recorded line.
    EXPECT_EQ(sound().playSound("SE_NG.mp3", true, 1.5f, -0.5f, 0.25f), 1u);
    EXPECT_EQ(playEnter(), 2u);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_NG.mp3 loop=1 pitch=1.5 pan=-0.5 gain=0.25 id=1",
                                  "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=2"}));
}

TEST_F(Sound, StoppingByFileStopsOnlyTheNewestEffectOfThatFile)
{
    playEnter();
    playEnter();
    takeCalls();

    // The second play of a file takes over the id remembered for it, so stopping by name reaches
    // effect 2. Effect 1 can no longer be reached by name, and the second stop does nothing.
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{"stopEffect 2"});
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(Sound, WithEffectsOffNothingStartsAndTheIdsAreKept)
{
    playEnter();                                                  // 1
    sound().playSound("SE_NG.mp3", false, 1.0f, 0.0f, 1.0f); // 2
    // Switching off stops the running effects at once, in the order of their ids.
    sound().setSoundEnable(false);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=1",
                                  "playEffect SE_NG.mp3 loop=0 pitch=1 pan=0 gain=1 id=2", "stopEffect 1",
                                  "stopEffect 2"}));

    // The refused play returns 0 and never reaches the engine. Stop and resume are silent as well,
    // because effects 1 and 2 were already stopped by the switch.
    EXPECT_EQ(playEnter(), 0u);
    sound().stopSound("SE_Enter.mp3");
    sound().resumeAllSound();
    EXPECT_EQ(takeCalls(), Calls{});

    // Stopping by id works whatever the switch: an effect started straight through the engine.
    const unsigned int direct = engine::AudioEngine::getInstance().playEffect("SE_Voice.mp3", true);
    takeCalls();
    // The cast selects the form that takes an id instead of a file name. The manager did not hand
    // out this id, yet it passes the stop on.
    sound().stopSound(static_cast<int>(direct));
    EXPECT_EQ(takeCalls(), Calls{"stopEffect " + std::to_string(direct)});

    // The ids kept through the switch belong to effects the engine has stopped: nothing else stops.
    sound().setSoundEnable(true);
    // This play replaces the old id 1 kept for SE_Enter.mp3. SE_NG.mp3 still has its old id 2,
    // which no longer runs, so stopping it below records nothing.
    EXPECT_EQ(playEnter(), direct + 1);
    takeCalls();
    sound().stopSound("SE_NG.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{"stopEffect " + std::to_string(direct + 1)});
}

TEST_F(Sound, StoppingAllEffectsStopsEveryOneOnce)
{
    playEnter();
    sound().playSound("SE_Voice.mp3", true, 1.0f, 0.0f, 1.0f);
    sound().stopAllSound();
    // No calls are taken before this stop, so a second "stopEffect 1" would appear in the list and
    // fail the test.
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=1",
                                  "playEffect SE_Voice.mp3 loop=1 pitch=1 pan=0 gain=1 id=2", "stopEffect 1",
                                  "stopEffect 2"}));
}

TEST_F(Sound, MusicLoopsByDefaultAndStaysSilentWhileSwitchedOff)
{
    sound().playBackgroundMusic("BGM_Title.mp3");
    // The second track replaces the first without a stop being recorded in between.
    sound().playBackgroundMusic("BGM_Result.mp3", false);
    sound().stopBackgroundMusic();
    EXPECT_EQ(takeCalls(), (Calls{"playMusic BGM_Title.mp3 loop=1", "playMusic BGM_Result.mp3 loop=0",
                                  "stopMusic release=0"}));

    // The track was stopped above, so switching off finds nothing to pause, and the play, resume
    // and pause that follow are silent too.
    sound().setBackgroundMusicEnable(false);
    sound().playBackgroundMusic("BGM_Title.mp3");
    sound().resumeBackgroundMusic();
    sound().pauseBackgroundMusic();
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
}

TEST_F(Sound, SwitchingMusicOffPausesThePlayingTrackAndOnResumesIt)
{
    sound().playBackgroundMusic("BGM_InGame.mp3", true);
    takeCalls();

    // The setter returns whether music is playing afterwards, not the state of the switch: false
    // here, true once the paused track resumes.
    EXPECT_FALSE(sound().setBackgroundMusicEnable(false));
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    EXPECT_EQ(takeCalls(), Calls{"pauseMusic"});

    EXPECT_TRUE(sound().setBackgroundMusicEnable(true));
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
    EXPECT_EQ(takeCalls(), Calls{"resumeMusic"});
}

TEST_F(Sound, SwitchingMusicWithoutATrackStartsNothing)
{
    EXPECT_FALSE(sound().setBackgroundMusicEnable(false));
    EXPECT_EQ(takeCalls(), Calls{});
    // The switch is on now, but the result is still false: there is no track to resume.
    EXPECT_FALSE(sound().setBackgroundMusicEnable(true));
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
}

TEST_F(Sound, ComingBackResumesOnlyWhatIsSwitchedOn)
{
    struct Case {
        const char* name;
        bool effectsOn;
        bool musicOn;
        Calls onPause;
        Calls onResume;
    };
    // Switched off, the effect is stopped and the track paused already: nothing is left to pause.
    const Case cases[] = {
        {"both on", true, true, {"pauseMusic", "pauseEffect 1"}, {"resumeEffect 1", "resumeMusic"}},
        {"music off", true, false, {"pauseEffect 1"}, {"resumeEffect 1"}},
        {"effects off", false, true, {"pauseMusic"}, {"resumeMusic"}},
        {"both off", false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting the engine makes the effect id 1 again in each row. The manager lives on with
        // the previous row's switches, so both are turned on before playing; otherwise the track
        // or effect would never start and the row would test nothing.
        resetAudio();
        sound().setSoundEnable(true);
        sound().setBackgroundMusicEnable(true);
        sound().playBackgroundMusic("BGM_InGame.mp3");
        playEnter();
        sound().setSoundEnable(c.effectsOn);
        sound().setBackgroundMusicEnable(c.musicOn);
        takeCalls();

        // Pausing takes the music first, resuming takes the effects first. With music off, the row
        // expects "pauseEffect 1" and then "resumeEffect 1", and the track stays paused.
        sound().pauseAll();
        EXPECT_EQ(takeCalls(), c.onPause);
        sound().resumeAll();
        EXPECT_EQ(takeCalls(), c.onResume);
        EXPECT_EQ(sound().isBackgroundMusicPlaying(), c.musicOn);
    }
}

TEST_F(Sound, StopAllStopsEffectsThenMusic)
{
    // Music is started before the effect, so the expected stop order cannot come from the order of
    // starting.
    sound().playBackgroundMusic("BGM_InGame.mp3");
    playEnter();
    takeCalls();
    sound().stopAll();
    EXPECT_EQ(takeCalls(), (Calls{"stopEffect 1", "stopMusic release=0"}));
}

TEST_F(Sound, PreloadsAndVolumesReachTheAudioEngine)
{
    sound().preLoadSound("SE_Zoom.mp3");
    sound().preLoadBackgroundMusic("BGM_Title.mp3");
    sound().setSoundVolume(0.5f);
    sound().setBackgroundMusicVolume(0.25f);
    // Vibration leaves no line in the journal, so the list below ends with the two volumes.
    sound().vibrate();
    EXPECT_EQ(takeCalls(), (Calls{"preloadEffect SE_Zoom.mp3", "preloadMusic BGM_Title.mp3", "setEffectsVolume 0.5",
                                  "setMusicVolume 0.25"}));
}

TEST_F(Sound, ShorthandsPlayThroughTheManagerWithTheUsualArguments)
{
    // The defaults differ: an effect given only a file name plays once, while music loops.
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Enter.mp3"), 1u);
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Voice.mp3", true), 2u);
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Title.mp3");
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Result.mp3", false);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=1",
                                  "playEffect SE_Voice.mp3 loop=1 pitch=1 pan=0 gain=1 id=2",
                                  "playMusic BGM_Title.mp3 loop=1", "playMusic BGM_Result.mp3 loop=0"}));

    // The play shorthands obey the manager's switches, returning 0 and starting nothing.
    sound().setSoundEnable(false);
    sound().setBackgroundMusicEnable(false);
    takeCalls();
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Enter.mp3"), 0u);
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Title.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(Sound, DirectShorthandsBypassTheManagersIds)
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    CommonFunction::myEffectPlayWithFile("SE_Voice.mp3", true);
    // After effect 1 is stopped by id, stopping all finds only effect 2, so each id is stopped
    // once in the list.
    CommonFunction::stopEffect(1);
    CommonFunction::stopAllMyEffects();
    CommonFunction::myEffectSetVolume(0.5f);
    CommonFunction::myBackgroundMusicSetVolume(0.75f);
    CommonFunction::stopBackPlayMusic();
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 id=1",
                                  "playEffect SE_Voice.mp3 loop=1 pitch=1 pan=0 gain=1 id=2", "stopEffect 1",
                                  "stopEffect 2", "setEffectsVolume 0.5", "setMusicVolume 0.75",
                                  "stopMusic release=0"}));

    // The manager still remembers the id that was stopped behind its back; the
    // engine has forgotten it, so no other effect is stopped in its place.
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_NG.mp3"), 3u);
    takeCalls();
    // The id remembered for this file is 1, which is gone. Effect 3 must play on.
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

} // namespace
