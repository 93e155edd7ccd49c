// The SDL2_mixer backend under the audio engine, on SDL's dummy driver (no sound
// card needed). Tests skip when no audio device opens at all.

#include "engine/audio/AudioEngine.h"
#include "engine/backends/desktop/audio/SdlMixerAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

// Puts a newly opened backend under the shared audio engine for each test and collects log lines
// in `errors`, so a test can assert that nothing, or exactly one thing, was reported. The engine
// owns the backend; the raw pointer is there to look at its state.
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        FileUtils::getInstance().setSearchPaths({"sounds"});
        previousSink = setLogSink([this](const std::string& line) { errors.push_back(line); });
        std::string error;
        std::unique_ptr<SdlMixerAudioBackend> opened = SdlMixerAudioBackend::open(error);
        // The skip leaves SetUp at once, but TearDown still runs, so the log sink is put back in
        // that case too.
        if (!opened)
            GTEST_SKIP() << "no audio device opens: " << error;
        // Taken before the move, which leaves `opened` empty.
        backend = opened.get();
        audio.reset();
        audio.setBackend(std::move(opened));
    }
    void TearDown() override
    {
        // Done while the sink is still in place, so lines logged during closing land in `errors`.
        // The sink captures this fixture and must be replaced before the fixture is destroyed.
        audio.reset(); // closes the device
        setLogSink(previousSink);
    }
    AudioEngine& audio = AudioEngine::getInstance();
    SdlMixerAudioBackend* backend = nullptr;
    std::vector<std::string> errors;
    LogSink previousSink;
};

TEST_F(SdlMixerTest, AnMp3TrackPlaysPausesResumesAndStopsKeepingItsData)
{
    audio.preloadBackgroundMusic("tone.mp3");
    EXPECT_EQ(backend->getLoadedMusicCount(), 1u);
    audio.playBackgroundMusic("tone.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.pauseBackgroundMusic();
    EXPECT_TRUE(backend->isMusicPaused());
    EXPECT_FALSE(backend->isMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(backend->isMusicPlaying());

    audio.stopBackgroundMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    // A plain stop keeps the track loaded, so the count stays at 1; stopping with true, below,
    // lets the data go and brings it to 0.
    EXPECT_EQ(backend->getLoadedMusicCount(), 1u);
    audio.playBackgroundMusic("tone.mp3", true);
    audio.stopBackgroundMusic(true);
    EXPECT_EQ(backend->getLoadedMusicCount(), 0u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SdlMixerTest, EffectsGetUniqueIdsOnTheirOwnChannelsAndStopByIdStopsThatOneOnly)
{
    std::vector<unsigned int> ids;
    // Looping keeps all 20 effects alive until the checks are done. Even turns play one file and
    // odd turns the other, so 20 ids and 20 channels go with just 2 loaded effects.
    for (int i = 0; i < 20; ++i) // more than the first 16 channels
        ids.push_back(audio.playEffect(i % 2 ? "blip.mp3" : "tone.mp3", true));
    EXPECT_EQ(std::set<unsigned int>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_GE(backend->getChannelCount(), 20);
    std::set<int> channels;
    for (unsigned int id : ids) {
        EXPECT_TRUE(backend->isEffectPlaying(id)) << id;
        channels.insert(backend->getChannelOfEffect(id));
    }
    EXPECT_EQ(channels.size(), ids.size());
    EXPECT_EQ(backend->getLoadedEffectCount(), 2u);

    // The neighbours on both sides are checked, so a stop that hit the wrong channel or more than
    // one would show.
    audio.stopEffect(ids[3]);
    EXPECT_FALSE(backend->isEffectPlaying(ids[3]));
    EXPECT_TRUE(backend->isEffectPlaying(ids[2]));
    EXPECT_TRUE(backend->isEffectPlaying(ids[4]));

    // The freed channel goes to the next effect; the stopped id stays stopped.
    const unsigned int next = audio.playEffect("blip.mp3", true);
    EXPECT_TRUE(backend->isEffectPlaying(next));
    // Asked again once a newer effect plays: an id tied only to its channel number would seem to
    // have come back to life.
    EXPECT_FALSE(backend->isEffectPlaying(ids[3]));
    EXPECT_TRUE(errors.empty());
}

TEST_F(SdlMixerTest, PauseAndResumeAllReachTheChannelsAndStopAllEndsThem)
{
    const unsigned int first = audio.playEffect("blip.mp3", true);
    const unsigned int second = audio.playEffect("tone.mp3", true, 1, -0.5f, 0.5f);
    // Both the engine call and the backend's state are covered: the engine is told to pause, and
    // the backend is asked about each id.
    audio.pauseAllEffects();
    EXPECT_TRUE(backend->isEffectPaused(first));
    EXPECT_TRUE(backend->isEffectPaused(second));
    audio.resumeAllEffects();
    EXPECT_FALSE(backend->isEffectPaused(first));
    EXPECT_TRUE(backend->isEffectPlaying(second));
    audio.stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(first));
    EXPECT_FALSE(backend->isEffectPlaying(second));

    const unsigned int looping = audio.playEffect("blip.mp3", true);
    audio.unloadEffect("blip.mp3");
    // stopAllEffects leaves both files loaded, so unloading one of them takes the count from 2 to
    // 1.
    EXPECT_EQ(backend->getLoadedEffectCount(), 1u);
    EXPECT_FALSE(audio.isEffectActive(looping)) << "unloading stops what plays the file";
}

TEST_F(SdlMixerTest, AMissingFileStillGetsAnIdPlaysNothingAndIsReportedOnce)
{
    // Even a failed play gives an id that is not 0 and differs from the last, so callers can treat
    // it like any other.
    const unsigned int first = audio.playEffect("nowhere.mp3");
    const unsigned int second = audio.playEffect("nowhere.mp3");
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(backend->isEffectPlaying(first));
    audio.playBackgroundMusic("nowhere.mp3", true);
    EXPECT_FALSE(backend->isMusicPlaying());
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Two effect plays and one music play of the missing file make one line in all. This is an
    // ASSERT because the next check reads errors[0], which must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere.mp3"), std::string::npos) << errors[0];
}
