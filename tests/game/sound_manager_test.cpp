#include "StoreFixture.h"

#include "Utils/CommonFunction.h"
#include "Utils/SoundManager.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// A silent audio engine that records its calls, an empty store and no sound
// manager yet, as on a fresh install.
class Sound : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
    }
    void TearDown() override
    {
        SoundManager::destroyInstance();
        engine::AudioEngine::getInstance().reset();
        StoreFixture::TearDown();
    }
    static SoundManager& sound() { return *SoundManager::getInstance(); }
    // The calls recorded since the last time they were taken.
    static Calls takeCalls()
    {
        engine::AudioEngine& audio = engine::AudioEngine::getInstance();
        Calls calls = audio.getRecordedCalls();
        audio.clearRecordedCalls();
        return calls;
    }
    // A new launch: the store and the manager are read again from storage.
    static void relaunch()
    {
        SoundManager::destroyInstance();
        restartStore();
    }
    static unsigned int playEnter() { return sound().playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f); }
};

TEST_F(Sound, FreshInstallHasEverythingOn)
{
    EXPECT_EQ(SoundManager::getInstance(), &sound());
    EXPECT_TRUE(sound().isSoundEnable());
    EXPECT_TRUE(sound().isBackgroundMusicEnable());
}

struct SwitchCase {
    const char* key;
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
        EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey(c.key, false));
        if (c.isOn) {
            EXPECT_FALSE(c.isOn());
        }

        c.set(true);
        relaunch();
        EXPECT_FALSE(engine::UserDefault::getInstance().getBoolForKey(c.key, true));
        if (c.isOn) {
            EXPECT_TRUE(c.isOn());
        }
    }
}

TEST_F(Sound, SwitchesStoredOffAreAppliedFromTheStart)
{
    engine::UserDefault::getInstance().setBoolForKey("sound_state", true);
    engine::UserDefault::getInstance().setBoolForKey("music_state", true);

    EXPECT_EQ(playEnter(), 0u);
    sound().playBackgroundMusic("BGM_Title.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(Sound, PlaySoundPassesItsArgumentsAndReturnsTheEffectId)
{
    EXPECT_EQ(sound().playSound("SE_NG.mp3", true, 1.5f, -0.5f, 0.25f), 1u);
    EXPECT_EQ(playEnter(), 2u);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_NG.mp3 loop=1 pitch=1.5 pan=-0.5 gain=0.25 -> 1",
                                  "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 -> 2"}));
}

TEST_F(Sound, StoppingByFileStopsOnlyTheNewestEffectOfThatFile)
{
    playEnter();
    playEnter();
    takeCalls();

    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{"stopEffect 2"});
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{});
}

TEST_F(Sound, WithEffectsOffNothingStartsAndTheIdsAreKept)
{
    playEnter();                                                  // 1
    sound().playSound("SE_NG.mp3", false, 1.0f, 0.0f, 1.0f); // 2
    sound().setSoundEnable(false);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1",
                                  "playEffect SE_NG.mp3 loop=0 pitch=1 pan=0 gain=1 -> 2", "stopAllEffects"}));

    EXPECT_EQ(playEnter(), 0u);
    sound().stopSound("SE_Enter.mp3");
    sound().resumeAllSound();
    EXPECT_EQ(takeCalls(), Calls{});

    // Stopping by id works whatever the switch and forgets the id.
    sound().stopSound(2);
    EXPECT_EQ(takeCalls(), Calls{"stopEffect 2"});

    sound().setSoundEnable(true);
    sound().stopSound("SE_Enter.mp3");
    sound().stopSound("SE_NG.mp3");
    EXPECT_EQ(takeCalls(), Calls{"stopEffect 1"});
}

TEST_F(Sound, StoppingAllEffectsKeepsTheirIds)
{
    playEnter();
    sound().stopAllSound();
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(),
              (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1", "stopAllEffects", "stopEffect 1"}));
}

TEST_F(Sound, MusicLoopsByDefaultAndStaysSilentWhileSwitchedOff)
{
    sound().playBackgroundMusic("BGM_Title.mp3");
    sound().playBackgroundMusic("BGM_Result.mp3", false);
    sound().stopBackgroundMusic();
    EXPECT_EQ(takeCalls(), (Calls{"playBackgroundMusic BGM_Title.mp3 loop=1",
                                  "playBackgroundMusic BGM_Result.mp3 loop=0", "stopBackgroundMusic release=0"}));

    sound().setBackgroundMusicEnable(false);
    sound().playBackgroundMusic("BGM_Title.mp3");
    sound().resumeBackgroundMusic();
    sound().pauseBackgroundMusic();
    EXPECT_EQ(takeCalls(), Calls{"pauseBackgroundMusic"});
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
}

TEST_F(Sound, SwitchingMusicOffPausesThePlayingTrackAndOnResumesIt)
{
    sound().playBackgroundMusic("BGM_InGame.mp3", true);
    takeCalls();

    EXPECT_FALSE(sound().setBackgroundMusicEnable(false));
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
    EXPECT_EQ(takeCalls(), Calls{"pauseBackgroundMusic"});

    EXPECT_TRUE(sound().setBackgroundMusicEnable(true));
    EXPECT_TRUE(sound().isBackgroundMusicPlaying());
    EXPECT_EQ(takeCalls(), Calls{"resumeBackgroundMusic"});
}

TEST_F(Sound, SwitchingMusicWithoutATrackStartsNothing)
{
    EXPECT_FALSE(sound().setBackgroundMusicEnable(false));
    EXPECT_EQ(takeCalls(), Calls{});
    EXPECT_FALSE(sound().setBackgroundMusicEnable(true));
    EXPECT_FALSE(sound().isBackgroundMusicPlaying());
}

TEST_F(Sound, ComingBackResumesOnlyWhatIsSwitchedOn)
{
    struct Case {
        const char* name;
        bool effectsOn;
        bool musicOn;
        Calls onResume;
    };
    const Case cases[] = {
        {"both on", true, true, {"resumeAllEffects", "resumeBackgroundMusic"}},
        {"music off", true, false, {"resumeAllEffects"}},
        {"effects off", false, true, {"resumeBackgroundMusic"}},
        {"both off", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioEngine::getInstance().reset();
        sound().setSoundEnable(true);
        sound().setBackgroundMusicEnable(true);
        sound().playBackgroundMusic("BGM_InGame.mp3");
        playEnter();
        sound().setSoundEnable(c.effectsOn);
        sound().setBackgroundMusicEnable(c.musicOn);
        takeCalls();

        sound().pauseAll();
        EXPECT_EQ(takeCalls(), (Calls{"pauseBackgroundMusic", "pauseAllEffects"}));
        sound().resumeAll();
        EXPECT_EQ(takeCalls(), c.onResume);
        EXPECT_EQ(sound().isBackgroundMusicPlaying(), c.musicOn);
    }
}

TEST_F(Sound, StopAllStopsEffectsThenMusic)
{
    sound().stopAll();
    EXPECT_EQ(takeCalls(), (Calls{"stopAllEffects", "stopBackgroundMusic release=0"}));
}

TEST_F(Sound, PreloadsAndVolumesReachTheAudioEngine)
{
    sound().preLoadSound("SE_Zoom.mp3");
    sound().preLoadBackgroundMusic("BGM_Title.mp3");
    sound().setSoundVolume(0.5f);
    sound().setBackgroundMusicVolume(0.25f);
    sound().vibrate();
    EXPECT_EQ(takeCalls(), (Calls{"preloadEffect SE_Zoom.mp3", "preloadBackgroundMusic BGM_Title.mp3",
                                  "setEffectsVolume 0.5", "setBackgroundMusicVolume 0.25"}));
}

TEST_F(Sound, ShorthandsPlayThroughTheManagerWithTheUsualArguments)
{
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Enter.mp3"), 1u);
    EXPECT_EQ(CommonFunction::myEffectPlayWithFile("SE_Voice.mp3", true), 2u);
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Title.mp3");
    CommonFunction::myBackgroundMusicPlayWithFile("BGM_Result.mp3", false);
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1",
                                  "playEffect SE_Voice.mp3 loop=1 pitch=1 pan=0 gain=1 -> 2",
                                  "playBackgroundMusic BGM_Title.mp3 loop=1",
                                  "playBackgroundMusic BGM_Result.mp3 loop=0"}));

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
    CommonFunction::stopEffect(1);
    CommonFunction::stopAllMyEffects();
    CommonFunction::myEffectSetVolume(0.5f);
    CommonFunction::myBackgroundMusicSetVolume(0.75f);
    CommonFunction::stopBackPlayMusic();
    EXPECT_EQ(takeCalls(), (Calls{"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1 -> 1", "stopEffect 1",
                                  "stopAllEffects", "setEffectsVolume 0.5", "setBackgroundMusicVolume 0.75",
                                  "stopBackgroundMusic release=0"}));

    // The manager still remembers the id that was stopped behind its back.
    sound().stopSound("SE_Enter.mp3");
    EXPECT_EQ(takeCalls(), Calls{"stopEffect 1"});
}

} // namespace
