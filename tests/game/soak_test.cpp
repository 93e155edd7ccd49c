// A session of many plays in a row: every one ends as asked and comes to its
// result screen. Under LeakSanitizer (the suite's sanitizer build) nothing a
// play made outlives the session; the long run that prints the memory held is
// the soak benchmark.

#include "GameFixture.h"

#include "support/SoakPlays.h"

#include "Utils/SeededRandom.h"
#include "Utils/SoundManager.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

using Soak = GameFixture;

TEST_F(Soak, SixtyPlaysFoundTimedOutAndPausedEachComeToTheirResult)
{
    engine::LogSink previous = engine::setLogSink([](const std::string&) {});
    int failed = -1;
    for (int play = 0; play < 60 && failed < 0; ++play)
        if (!soak::playOnce(*runner, play))
            failed = play;
    engine::setLogSink(previous);
    SeededRandom::uninstall();
    EXPECT_EQ(failed, -1) << "play " << failed << " did not end as asked";
}

} // namespace
