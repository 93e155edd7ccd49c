// A session played in the window with a sound card (SDL's dummy driver, which
// plays in real time), recorded, then replayed headless: the two traces agree
// line for line, whatever the device did with the sounds meanwhile.

#include "InputRecorder.h"
#include "OffscreenWindow.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "program/PlaySession.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const engine::Size kFrame{640, 960};
constexpr std::uint32_t kSeed = 33;

// From the title to a play started on its tap-to-start screen.
const std::string kToAPlay = R"(wait-for-frame title_btn_start.png
tap-frame title_btn_start.png
wait-for-frame main_select_stage_1.png
tap-frame main_select_stage_1.png
wait-for-frame loading_btn_gamestart.png
wait 6
tap-frame loading_btn_gamestart.png
wait 0.5
tap 160 240
wait 0.5
)";
// Title, stage select, a play with a wrong tap, its pause menu back to the
// title, then a play found to its result: the music and the scene change at
// every step, and one-shots end on the device before the game stops them.
const std::string kSession = kToAPlay + R"(tap 40 80
wait 1
tap-frame main_frame_pause.png
wait 0.5
tap-frame main_btn_backtitle.png
wait-for-frame title_btn_start.png
expect-scene TitleLayer
)" + kToAPlay + R"(find-target
wait-for-frame ending_btn_nextstage.png
expect-scene ClearLayer
)";

std::vector<ScriptCommand> parsed(const std::string& text, const std::string& name)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(parseScript(text, name, commands, error)) << error;
    return commands;
}

TEST(WindowRecording, ASessionThroughEveryScreenReplaysHeadlessToTheSameTrace)
{
    std::ostringstream recording;
    std::string windowTrace;
    {
        std::unique_ptr<engine::DesktopRunner> window = openOffscreenWindow(kFrame, true);
        if (!window)
            GTEST_SKIP() << "no GL context off screen";
        PlaySession session(kSeed);
        ASSERT_TRUE(session.launch(*window, "title"));
        InputRecorder recorder(recording, [&] { return window->getTicks(); }, kSeed, "test");
        window->setInputObserver(&recorder);
        MouseOfWindow mouse(*window);
        std::string error;
        ASSERT_EQ(playScript(parsed(kSession, "session.txt"), "session.txt", mouse, error), ScriptOutcome::Finished)
            << error;
        recorder.finish();
        window->setInputObserver(nullptr);
        windowTrace = session.traceText();
    }
    ASSERT_NE(windowTrace.find(R"("entered":"ClearLayer")"), std::string::npos) << windowTrace;

    engine::HeadlessRunner runner(kFrame);
    PlaySession session(kSeed);
    ASSERT_TRUE(session.launch(runner, "title"));
    std::string error;
    ASSERT_EQ(playScript(parsed(recording.str(), "recorded.txt"), "recorded.txt", runner, error),
              ScriptOutcome::Finished)
        << error;
    EXPECT_EQ(session.traceText(), windowTrace);
}

} // namespace
