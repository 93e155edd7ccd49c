/*
 * Checks that the audio engine's bookkeeping and its trace hold up whether or not the device
 * reports one-shots as over. The tests put a recording backend, or one whose effects have all
 * ended, into the engine's single instance, play and stop effects, and compare the journal or the
 * traced lines. That instance is shared, so each run resets it before installing its backend and
 * the fixture resets it at the end.
 */
#include "support/RecordingAudioBackend.h"

#include "engine/audio.h"
#include "engine/base/Trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every one-shot has ended, as on a device once its sound is over.
class EndedEffectsBackend : public RecordingAudioBackend {
public:
    using RecordingAudioBackend::RecordingAudioBackend;
    // Answers false for looping ids as well, so a loop stays active only if the engine does not go
    // by this answer.
    bool isEffectPlaying(unsigned int) const override { return false; }
};

class AudioEngineTest : public ::testing::Test {
protected:
    void TearDown() override { AudioEngine::getInstance().reset(); }
    AudioEngine& audio = AudioEngine::getInstance();
    // The backend is handed over to the engine, so the test keeps its own share of the journal to
    // read it afterwards.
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

        // Drops the entries of the plays and the pause, leaving only the two stops to compare.
        journal->clear();
        audio.stopEffect(oneShot);
        audio.stopEffect(loop);
        std::vector<std::string> expected;
        // An ended one-shot was forgotten when next.mp3 started, so stopping it reaches no
        // backend: the journal then holds one line, for the loop, instead of two.
        if (!c.oneShotsEnded)
            expected.push_back("stopEffect " + std::to_string(oneShot));
        expected.push_back("stopEffect " + std::to_string(loop));
        EXPECT_EQ(*journal, expected);
    }
    // A silent backend that has played nothing still reports id 1 as playing, as the silent case
    // above relies on.
    EXPECT_TRUE(SilentAudioBackend().isEffectPlaying(1));
}

TEST_F(AudioEngineTest, StopsAreTracedAlikeWhetherTheDeviceHasEndedTheOneShotsOrNot)
{
    // What a device does with a sound is no event of the game: a run replayed
    // headless must trace what the window traced.
    const auto traceOf = [&](bool oneShotsEnded) {
        std::vector<std::string> lines;
        engine::setTraceSink(
            [](void* context, const char* event, const TraceField* fields, std::size_t count) {
                std::string line = event;
                // Text and integer fields are joined with spaces: the event sound-stopped with the
                // text SE_NG.mp3 and the integer 2 gives "sound-stopped SE_NG.mp3 2".
                for (std::size_t i = 0; i < count; ++i)
                    line += fields[i].kind == TraceField::Kind::TEXT ? std::string(" ") + fields[i].textValue
                                                                      : " " + std::to_string(fields[i].integerValue);
                // The lambda captures nothing; the vector reaches it through the context pointer.
                static_cast<std::vector<std::string>*>(context)->push_back(line);
            },
            &lines);
        audio.reset();
        if (oneShotsEnded)
            audio.setBackend(std::make_unique<EndedEffectsBackend>(journal));
        else
            audio.setBackend(std::make_unique<RecordingAudioBackend>(journal));
        const unsigned int first = audio.playEffect("SE_Enter.mp3");
        audio.playEffect("SE_NG.mp3");
        audio.playEffect("SE_NG.mp3");
        audio.stopEffect(first);
        audio.playEffect("SE_Zoom.mp3");
        audio.stopAllEffects();
        // The sink points at the local vector, so it is removed before that vector is returned.
        engine::setTraceSink(nullptr, nullptr);
        return lines;
    };
    const std::vector<std::string> silent = traceOf(false);
    EXPECT_EQ(traceOf(true), silent);
    // SE_NG.mp3 was played twice, and stopping all effects must give one line with the count 2,
    // not two lines.
    EXPECT_EQ(std::count(silent.begin(), silent.end(), "sound-stopped SE_NG.mp3 2"), 1) << ::testing::PrintToString(silent);
}
