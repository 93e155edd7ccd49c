/*
 * Plays the game headless and checks the event trace it leaves, one JSON line per event, along
 * with the demo's summary lines and the script parser's messages. A play test makes a runner, then
 * a seeded PlaySession, launches the session on the runner, and lets the demo or a script drive
 * it. The trace is read from the session while it is still alive, then searched as text or
 * compared whole. Repeatability is tested by going through that sequence twice with the same seed,
 * with a new runner and session each time.
 */
#include "Demo.h"
#include "InputRecorder.h"
#include "PlaySession.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/backends/headless/SceneDump.h"
#include "engine/base/Trace.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const engine::Size kFrame{640, 1136};

// A closing newline adds no empty entry, because getline fails once nothing is left: "a\nb\n"
// gives two lines. The demo test relies on this when it counts exactly three.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// Gives the first match, or lines.size() when there is none. Callers must therefore check the
// result against the size before they trust an order between two indexes.
std::size_t indexOf(const std::vector<std::string>& lines, const std::string& text)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos)
            return i;
    return lines.size();
}

TEST(TraceWriter, WritesOneJsonLinePerEventWithEscapesAndLists)
{
    std::ostringstream out;
    {
        // The writer takes in events from its construction to the end of this block, though
        // engine::trace is never handed it. The stream is declared outside the block so that it
        // outlives the writer and can be read afterwards.
        TraceWriter writer(out);
        writer.setClock([] { return std::uint64_t{42}; });
        // Elements of a list carry no name, since a JSON array holds values alone. The last one
        // has a null text, which must come out as a bare null and not as a quoted string.
        const engine::TraceField arguments[] = {engine::TraceField::integer(nullptr, -3),
                                                engine::TraceField::number(nullptr, 0.5),
                                                engine::TraceField::text(nullptr, "a\"b\\c\n"),
                                                engine::TraceField::text(nullptr, nullptr)};
        engine::trace("host-request", {engine::TraceField::text("method", "m"), engine::TraceField::flag("ok", true),
                                       engine::TraceField::list("arguments", arguments, 4)});
        engine::trace("settings-flushed");
    }
    engine::trace("after"); // no sink any more: nothing written
    EXPECT_EQ(out.str(), "{\"tick\":42,\"event\":\"host-request\",\"method\":\"m\",\"ok\":true,"
                         "\"arguments\":[-3,0.5,\"a\\\"b\\\\c\\n\",null]}\n"
                         "{\"tick\":42,\"event\":\"settings-flushed\"}\n");
}

// A found play of stage 1 from its loading screen, as the demo plays it.
class FoundPlay : public ::testing::Test {
protected:
    // The result goes both ways: stage and seed are filled in here for playDemoStage to read, and
    // the outcome comes back in the same object. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value, so after a failed launch the play is still tried.
    std::string play(std::uint32_t seed, DemoStage& result)
    {
        engine::HeadlessRunner runner(kFrame);
        PlaySession session(seed);
        EXPECT_TRUE(session.launch(runner, ""));
        std::string error;
        result.stage = 1;
        result.seed = seed;
        EXPECT_TRUE(playDemoStage(runner, {}, result, error)) << error;
        return session.traceText();
    }
};

TEST_F(FoundPlay, TraceNamesScenesMusicRequestsAndFlushesInOrder)
{
    DemoStage played;
    const std::vector<std::string> lines = linesOf(play(5, played));
    ASSERT_TRUE(played.found);
    const std::size_t title = indexOf(lines, R"("event":"scene","entered":"TitleLayer","replaced":null)");
    const std::size_t game = indexOf(lines, R"("event":"scene","entered":"GameScene","replaced":"TitleLayer")");
    const std::size_t inGameMusic = indexOf(lines, R"("event":"music-started","file":"BGM_InGame.mp3")");
    const std::size_t result = indexOf(lines, R"("entered":"ClearLayer")");
    // These stop the test if a scene is missing, since lines.size() as an index would make the
    // order checks below meaningless.
    ASSERT_LT(title, lines.size());
    ASSERT_LT(game, lines.size());
    ASSERT_LT(result, lines.size());
    EXPECT_LT(title, game);
    // Missing music fails here too: its index would be lines.size(), which is above game.
    EXPECT_LT(inGameMusic, game); // the play's music starts as its scene is made
    EXPECT_LT(game, result);
    // The size asked for is half of kFrame each way: 640 / 2 = 320 and 1136 / 2 = 568.
    EXPECT_TRUE(contains(lines, R"("event":"host-request","method":"setWindowSize","signature":"(FF)V","arguments":[320,568])"));
    EXPECT_TRUE(contains(lines, R"("method":"onSceneEnter","signature":"(I)V","arguments":[)"));
    EXPECT_TRUE(contains(lines, R"("event":"sound-started","file":"SE_Voice.mp3")"));
    // The cleared stage is saved after the target was found.
    bool flushedAfterFinding = false;
    // The search starts at the game scene's line, so a flush made during launch or on the title
    // does not count.
    for (std::size_t i = game; i < lines.size(); ++i)
        flushedAfterFinding |= lines[i].find(R"("event":"settings-flushed")") != std::string::npos;
    EXPECT_TRUE(flushedAfterFinding);
    // Ticks never go back.
    long long previous = -1;
    // Starting from -1 lets a first tick of 0 pass, and equal ticks are accepted because several
    // events may share one. The anchored pattern also checks that each line opens with its tick
    // and event.
    for (const std::string& line : lines) {
        std::smatch tick;
        ASSERT_TRUE(std::regex_search(line, tick, std::regex("^\\{\"tick\":([0-9]+),\"event\":"))) << line;
        EXPECT_GE(std::stoll(tick[1]), previous);
        previous = std::stoll(tick[1]);
    }
}

TEST_F(FoundPlay, TheSameSeedPlaysTheSameTrace)
{
    DemoStage first, second;
    // The ticks are part of the text, so this compares when things happened as well as what
    // happened.
    EXPECT_EQ(play(9, first), play(9, second));
    EXPECT_EQ(first.timeLeft, second.timeLeft);
}

TEST(Demo, PrintsOneSummaryLinePerStageOfTheFirstThree)
{
    engine::HeadlessRunner runner(kFrame);
    PlaySession session(11);
    ASSERT_TRUE(session.launch(runner, ""));
    std::ostringstream out;
    std::string error;
    ASSERT_TRUE(playDemo(runner, 11, {}, out, error)) << error;
    const std::vector<std::string> lines = linesOf(out.str());
    // An ASSERT, because the loop below indexes three lines.
    ASSERT_EQ(lines.size(), 3u) << out.str();
    for (int stage = 1; stage <= 3; ++stage) {
        const std::regex line("demo: stage " + std::to_string(stage)
                              + ", seed 11, found, time left [0-9]+\\.[0-9] s, misses 1");
        EXPECT_TRUE(std::regex_match(lines[static_cast<std::size_t>(stage - 1)], line)) << lines[stage - 1];
    }
}

TEST(Demo, ASummaryLineTellsAStageThatWasNotFound)
{
    DemoStage stage;
    stage.stage = 2;
    stage.seed = 4294967295u;
    stage.timeLeft = 12.25f;
    // 12.25 is exact in binary and lies halfway between 12.2 and 12.3, so rounding to the even
    // digit prints 12.2. The seed is the largest 32-bit value and would show as -1 if printed as
    // signed. Found and misses come from the defaults of DemoStage.
    EXPECT_EQ(describeDemoStage(stage), "demo: stage 2, seed 4294967295, not found, time left 12.2 s, misses 0");
}

// The input a recording writes, replayed headless twice from the same saved
// progress: the same trace and the same scene tree both times.
TEST(Replay, AScriptReplayedTwiceGivesIdenticalDumpsAndTraces)
{
    const std::string script = "seed 3\n"
                               "wait-ticks 240\n"
                               "down 160 240\nwait-ticks 1\nmove 150 230\nwait-ticks 1\nmove 120 200\n"
                               "wait-ticks 1\nup 120 200\n"
                               "finger 2 down 40 60\nwait-ticks 2\nfinger 2 cancel 40 60\n"
                               "background\nforeground\nkey back\nwait-ticks 30\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(script, "r.txt", commands, error)) << error;
    ASSERT_EQ(scriptSeed(commands), std::optional<std::uint32_t>(3));
    std::string dumps[2], traces[2];
    for (int run = 0; run < 2; ++run) {
        engine::HeadlessRunner runner(kFrame);
        PlaySession session(*scriptSeed(commands));
        ASSERT_TRUE(session.launch(runner, "game:1"));
        ASSERT_EQ(playScript(commands, "r.txt", runner, error), ScriptOutcome::Finished) << error;
        // Dumped inside the loop, while this run's runner and session still exist.
        dumps[run] = engine::dumpSceneTree(*engine::Director::getInstance()->getRunningScene());
        traces[run] = session.traceText();
        // Only the wait-ticks lines move time: 240, three single ticks in the drag, 2 for the
        // second finger and 30 at the end, 275 in all. Touches, keys and background changes add
        // none.
        EXPECT_EQ(runner.getTicks(), 240u + 3u + 2u + 30u);
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_EQ(traces[0], traces[1]);
    // Two runs that never reached the game could also be equal, so the scene is looked for by
    // name.
    EXPECT_NE(traces[0].find(R"("entered":"GameScene")"), std::string::npos);
}

TEST(Script, RecordingCommandsAreCheckedLikeTheOthers)
{
    // The numeric cases sit just outside the limits: -1 and 4294967296 for the seed, 5184001 for
    // the ticks. A surplus or missing word gets the same message as a bad value.
    const std::pair<const char*, const char*> cases[] = {
        {"seed -1\n", "s.txt:1: seed wants a whole number from 0 to 4294967295"},
        {"seed 4294967296\n", "s.txt:1: seed wants a whole number from 0 to 4294967295"},
        {"seed 1 2\n", "s.txt:1: seed wants a whole number from 0 to 4294967295"},
        {"wait-ticks 1.5\n", "s.txt:1: wait-ticks wants TICKS (a whole number from 0 to 5184000)"},
        {"wait-ticks 5184001\n", "s.txt:1: wait-ticks wants TICKS (a whole number from 0 to 5184000)"},
        {"finger x down 1 2\n", "s.txt:1: finger wants ID down|move|up|cancel X Y"},
        {"finger 1 press 1 2\n", "s.txt:1: finger wants ID down|move|up|cancel X Y"},
        {"finger 1 up 1\n", "s.txt:1: finger wants ID down|move|up|cancel X Y"},
        {"key menu\n", "s.txt:1: key wants back"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(text, "s.txt", commands, error)) << text;
        EXPECT_EQ(error, message);
    }
}

} // namespace
