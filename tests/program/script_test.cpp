/*
 * Tests the script language from text to touches. parseScript turns text into commands or names
 * the first bad line, readScriptFile adds the checks on the file itself, and playScript carries
 * the commands out on a runner. The parser tests compare commands and exact messages, including
 * the size limits. The player tests use Recorder, a runner that logs its calls, so the order of
 * steps and touches can be compared without a game.
 */
#include "Script.h"
#include "ScriptPlayer.h"

#include "engine/platform/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(Script, ParsesEveryCommandAndSkipsComments)
{
    const std::string text = "# start\nwait 0.5\ntap 1 2\ndown 3 4\nmove 5 6 # finger\nup 7 8\n"
                             "drag 0 0 10 20 0.25\nbackground\nforeground\ndump out.json\nscreenshot a.png\n\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, "s.txt", commands, error)) << error;
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::WAIT);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 0.5);
    EXPECT_EQ(commands[3].from, engine::Vec2(5, 6));
    EXPECT_EQ(commands[5].to, engine::Vec2(10, 20));
    EXPECT_EQ(commands[5].line, 7);
    EXPECT_EQ(commands[8].text(), "out.json");
}

TEST(Script, ReadsTheCommandsThatFindThings)
{
    const std::string text = "tap-frame a.png\ntap-tag 1/-9/12\nwait-for-frame b.png\nwait-for-frame c.png 2.5\n"
                             "expect-frame d.png\nexpect-text  abcd 1  \nexpect-scene ClearLayer\n"
                             "expect-saved Some_Key two words\nfind-target\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, "s.txt", commands, error)) << error;
    ASSERT_EQ(commands.size(), 9u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::TAP_FRAME);
    EXPECT_EQ(commands[0].text(), "a.png");
    // Tags may be negative, so a minus sign is part of a number in the path and not an error.
    EXPECT_EQ(commands[1].tags(), (std::vector<int>{1, -9, 12}));
    EXPECT_DOUBLE_EQ(commands[2].seconds, ScriptCommand::DEFAULT_TIMEOUT);
    EXPECT_DOUBLE_EQ(commands[3].seconds, 2.5);
    EXPECT_EQ(commands[5].text(), "abcd 1") << "the text is the rest of the line, without the blanks around it";
    EXPECT_EQ(commands[7].text(), "Some_Key");
    // The key ends at the first blank and the value is the rest of the line, so a value may hold
    // blanks itself.
    EXPECT_EQ(commands[7].value(), "two words");
    EXPECT_EQ(commands[8].kind, ScriptCommand::Kind::FIND_TARGET);
}

// Scripts saved by editors elsewhere.
TEST(Script, AByteOrderMarkAndCrlfLineEndsAreRead)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("\xEF\xBB\xBFwait 1\n", "s.txt", commands, error)) << error;
    // parseScript appends to the list it is given. The one command from the call above stays,
    // which makes three in all and puts the text at index 1.
    ASSERT_TRUE(parseScript("expect-text Go on\r\nfind-target\r\n", "s.txt", commands, error)) << error;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].text(), "Go on");
    EXPECT_FALSE(parseScript("wait 1\n\xEF\xBB\xBFwait 1\n", "s.txt", commands, error))
        << "only the start of the file may hold the mark";
}

TEST(Script, BadLinesAreNamedByFileAndLine)
{
    // Besides the wrong number of words, these are values a lenient parser lets through.
    // 71582792.3 seconds at 60 ticks a second is 4294967538 ticks, which would wrap to 242 in 32
    // bits. The words nan and 1e300 are read as numbers by the C library, so the range check has
    // to refuse them. 99999999999 does not fit an int tag.
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\ntapp 1 2\n", "s.txt:2: unknown command 'tapp'"},
        {"tap 1\n", "s.txt:1: tap wants X Y"},
        {"wait -1\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
        {"wait 71582792.3\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
        {"drag 1 1 2 2 1e300\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)"},
        {"move 1 2 3\n", "s.txt:1: move wants X Y"},
        {"drag 0 0 1 1\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)"},
        {"dump\n", "s.txt:1: dump wants FILE"},
        {"background now\n", "s.txt:1: background takes nothing after it"},
        {"wait nan\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
        {"tap-frame\n", "s.txt:1: tap-frame wants NAME"},
        {"expect-frame a.png b.png\n", "s.txt:1: expect-frame wants NAME"},
        {"wait-for-frame a.png 1 2\n", "s.txt:1: wait-for-frame wants NAME [TIMEOUT]"},
        {"wait-for-frame a.png soon\n", "s.txt:1: wait-for-frame wants a TIMEOUT in seconds from 0 to 86400"},
        {"wait-for-frame a.png -1\n", "s.txt:1: wait-for-frame wants a TIMEOUT in seconds from 0 to 86400"},
        {"tap-tag 1//2\n", "s.txt:1: tap-tag wants a tag path such as 1/9 (whole numbers joined by '/')"},
        {"tap-tag 1/x\n", "s.txt:1: tap-tag wants a tag path such as 1/9 (whole numbers joined by '/')"},
        {"tap-tag 99999999999\n", "s.txt:1: tap-tag wants a tag path such as 1/9 (whole numbers joined by '/')"},
        {"expect-text   \n", "s.txt:1: expect-text wants a TEXT"},
        {"expect-saved Key\n", "s.txt:1: expect-saved wants KEY VALUE"},
        {"find-target now\n", "s.txt:1: find-target takes nothing after it"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(text, "s.txt", commands, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(Script, LinesAndScriptsAreBoundedBeforeTheyAreRead)
{
    // The command name and its blank take 12 bytes, so the line is exactly as long as the limit
    // allows.
    const std::string longest = "expect-text " + std::string(MAX_LINE_BYTES - 12, 'a');
    std::vector<ScriptCommand> commands;
    std::string error;
    // The carriage return before the line feed does not count towards the limit, or this line
    // would be one byte over it.
    ASSERT_TRUE(parseScript("wait 0\n" + longest + "\r\n", "s.txt", commands, error)) << error;
    EXPECT_EQ(commands.back().text().size(), MAX_LINE_BYTES - 12);
    EXPECT_FALSE(parseScript("wait 0\n" + longest + "a\n", "s.txt", commands, error));
    EXPECT_EQ(error, "s.txt:2: the line has more than the 65536 bytes a line may have");
    // Comments count: the bound is on what is read, not on what is kept.
    EXPECT_FALSE(parseScript("#" + std::string(MAX_LINE_BYTES, ' '), "s.txt", commands, error));

    // Blank lines alone reach the limit exactly. One more is refused, and as the whole script is
    // at fault the message has no line number.
    std::string script(MAX_SCRIPT_BYTES, '\n');
    EXPECT_TRUE(parseScript(script, "s.txt", commands, error)) << error;
    script += "\n";
    EXPECT_FALSE(parseScript(script, "s.txt", commands, error));
    EXPECT_EQ(error, "s.txt: more than the 16777216 bytes a script may have");
}

// Only a regular file is read, and never waited for: a pipe, a device or a folder
// named as a script is refused at once.
TEST(Script, AScriptFileMustBeARegularFileOfBoundedSize)
{
    // The process id keeps test programs that run side by side out of each other's folder.
    // Leftovers under the same id are removed first, because mkfifo fails on a name that exists.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("script_files_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string pipe = (folder / "pipe").string();
    // Nothing writes to this pipe. Opening it for reading in the ordinary way would wait for a
    // writer and hang the test, so the reader has to find out what it is without waiting.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = (folder / "large.txt").string();
    std::ofstream(large).close();
    // One byte over the limit, set without writing the content. resize_file needs an existing
    // file, hence the empty one created above.
    std::filesystem::resize_file(large, MAX_SCRIPT_BYTES + 1);
    const std::string good = (folder / "good.txt").string();
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // it is read below.
    std::ofstream(good) << "wait 1\ntap 2 3\n";

    const std::pair<std::string, std::string> cases[] = {
        {pipe, "--script '" + pipe + "': it is not a regular file"},
        {"/dev/zero", "--script '/dev/zero': it is not a regular file"},
        {folder.string(), "--script '" + folder.string() + "': it is a folder, not a file"},
        {(folder / "missing.txt").string(), "--script '" + (folder / "missing.txt").string()
                                                + "': cannot be read (No such file or directory)"},
        {large, "--script '" + large + "': it has 16777217 bytes, more than the 16777216 a script may have"},
    };
    for (const auto& [file, message] : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(readScriptFile(file, commands, error)) << file;
        EXPECT_EQ(error, message);
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(readScriptFile(good, commands, error)) << error;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].from, engine::Vec2(2, 3));
    std::filesystem::remove_all(folder);
}

// A runner that only writes down what it is asked to do.
class Recorder : public engine::Runner {
public:
    // Logs one entry per call, not per tick, so a wait made in a single call can be told from a
    // drag that steps tick by tick.
    void step(unsigned ticks) override { log.push_back("step " + std::to_string(ticks)); }
    void run(std::optional<unsigned>) override { log.push_back("run"); }
    // Sixty ticks a second: the player turns seconds into ticks with this, so 0.5 s becomes 30.
    float getTickLength() const override { return 1.0f / 60; }
    std::uint64_t getTicks() const override { return 0; }
    void touchDown(int id, const engine::Vec2& p) override { log.push_back("down " + text(id, p)); }
    void touchMove(int id, const engine::Vec2& p) override { log.push_back("move " + text(id, p)); }
    void touchUp(int id, const engine::Vec2& p) override { log.push_back("up " + text(id, p)); }
    void enterBackground() override { log.push_back("background"); }
    void enterForeground() override { log.push_back("foreground"); }
    static std::string text(int id, const engine::Vec2& p)
    {
        // The casts cut off fractions: a coordinate that came out as 9.99 would be logged as 9.
        return std::to_string(id) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    std::vector<std::string> log;
};

TEST(ScriptPlayer, DragMovesOncePerTickAndEndsAtItsEnd)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    // 0.05 s is 3 ticks, so the drag of (30, 60) goes in three moves of (10, 20). Each move
    // follows a step, and the finger lifts at the end point without another step after the last
    // move.
    ASSERT_TRUE(parseScript("wait 0.5\ndrag 0 0 30 60 0.05\n", "s.txt", commands, error));
    Recorder target;
    ASSERT_EQ(playScript(commands, "s.txt", target, error), ScriptOutcome::Finished);
    EXPECT_EQ(target.log, (std::vector<std::string>{"step 30", "down 0@0,0", "step 1", "move 0@10,20", "step 1",
                                                     "move 0@20,40", "step 1", "move 0@30,60", "up 0@30,60"}));
}

TEST(ScriptPlayer, AScreenshotWithoutAWindowStopsWithItsLine)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("wait 1\nscreenshot x.png\nwait 1\n", "s.txt", commands, error));
    // Recorder overrides nothing for screenshots, so it stands for a runner without a window.
    Recorder target;
    // The outcome is Stopped, which is kept apart from Failed, the outcome of an expectation that
    // does not hold.
    EXPECT_EQ(playScript(commands, "s.txt", target, error), ScriptOutcome::Stopped);
    EXPECT_EQ(error, "s.txt:2: screenshots need a window (run without --headless)");
    // The single entry is the first wait: the command after the screenshot must not be played.
    EXPECT_EQ(target.log.size(), 1u);
}

} // namespace
