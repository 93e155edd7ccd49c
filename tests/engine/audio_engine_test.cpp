/*
 * Checks which effects the audio engine still regards as active and which stop calls it passes on
 * to its backend. The same scenario runs against a backend whose effects keep sounding and one
 * that reports them all as ended, and a shared journal records the calls.
 */
#include "support/RecordingAudioBackend.h"

#include "engine/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every one-shot has ended, as on a device once its sound is over.
class EndedEffectsBackend : public RecordingAudioBackend {
public:
    using RecordingAudioBackend::RecordingAudioBackend;
    bool isEffectPlaying(unsigned int) const override { return false; }
};

class AudioEngineTest : public ::testing::Test {
protected:
    // The engine is a singleton, so it is reset to keep one test's backend and effects out of the
    // next.
    void TearDown() override { AudioEngine::getInstance().reset(); }
    AudioEngine& audio = AudioEngine::getInstance();
    // Shared because the engine takes ownership of the backend while the test still reads the
    // entries.
    std::shared_ptr<RecordingAudioBackend::Journal> journal = std::make_shared<RecordingAudioBackend::Journal>();
};

} // namespace

TEST_F(AudioEngineTest, ALoopingEffectIsNeverCountedAsFinished)
{
    struct Case {
        const char* name;
        bool oneShotsEnded;
    };
    for (const Case& c : {Case{"silent", false}, Case{"ended one-shots", true}}) {
        SCOPED_TRACE(c.name);
        audio.reset();
        if (c.oneShotsEnded)
            audio.setBackend(std::make_unique<EndedEffectsBackend>(journal));
        else
            audio.setBackend(std::make_unique<RecordingAudioBackend>(journal));
        const unsigned int loop = audio.playEffect("loop.mp3", true);
        const unsigned int oneShot = audio.playEffect("once.mp3");
        const unsigned int paused = audio.playEffect("paused.mp3");
        audio.pauseEffect(paused);
        audio.playEffect("next.mp3"); // what has ended is forgotten when the next effect starts

        EXPECT_TRUE(audio.isEffectActive(loop));
        EXPECT_TRUE(audio.isEffectActive(paused)) << "a paused effect waits to resume";
        // Without a device no sound time passes: a silent one-shot sounds until it is stopped.
        EXPECT_EQ(audio.isEffectActive(oneShot), !c.oneShotsEnded);

        // Drops the entries from starting and pausing. An ended one-shot is already forgotten, so
        // stopping it must not reach the backend and only the loop's stop is expected.
        journal->clear();
        audio.stopEffect(oneShot);
        audio.stopEffect(loop);
        std::vector<std::string> expected;
        if (!c.oneShotsEnded)
            expected.push_back("stopEffect " + std::to_string(oneShot));
        expected.push_back("stopEffect " + std::to_string(loop));
        EXPECT_EQ(*journal, expected);
    }
    EXPECT_TRUE(SilentAudioBackend().isEffectPlaying(1));
}
