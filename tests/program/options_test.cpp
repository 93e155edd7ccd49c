/*
 * Feeds command lines to the option parser through parse() and compares the options it fills in,
 * or the exact error it gives. Most tests walk a table of cases, each with fresh options and a
 * fresh error so that nothing carries over from the case before. Numbers are tried at both ends of
 * their range and just past them, then options that exclude each other, empty values and the stage
 * tools. The last tests cover a scene dump that cannot be written and the help text.
 */
#include "ProgramOptions.h"
#include "ProgramWords.h"
#include "ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(ProgramOptions, FrameSizesAreWholeSidesFrom1To8192)
{
    struct Case {
        const char* text;
        bool accepted;
        engine::Size size;
    };
    // Both ends of the range, 1 and 8192, are taken and the numbers next to them, 0 and 8193, are
    // refused. The separator may be a small or a capital x. The negative width is there because
    // -4294967295 also becomes 1 when cut to 32 bits, so a check made after the cut would let it
    // through.
    const Case cases[] = {
        {"1080x1920", true, {1080, 1920}},
        {"1X8192", true, {1, 8192}},
        {"8192x8192", true, {8192, 8192}},
        {"0x5", false, {}},
        {"8193x5", false, {}},
        {"5x8193", false, {}},
        {"16384x16384", false, {}}, // minutes of drawing before a first screen
        {"4294967297x5", false, {}}, // would wrap to 1 in 32 bits
        {"-4294967295x5", false, {}},
        {" 640x960", false, {}},
        {"+640x960", false, {}},
        {"640x", false, {}},
        {"640x960x1", false, {}},
        {"abc", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(parse({"--frame-size", c.text}, options, error), c.accepted) << error;
        if (c.accepted)
            EXPECT_EQ(options.frameSize, c.size);
        else
            EXPECT_EQ(error, std::string("--frame-size wants WIDTHxHEIGHT in pixels, each side from 1 to 8192, not '")
                                 + c.text + "'");
    }
}

TEST(ProgramOptions, SeedsAreWhole32BitNumbers)
{
    struct Case {
        const char* text;
        bool accepted;
        std::uint32_t seed;
    };
    // The largest seed, 4294967295, is taken and the next number is refused. A parser that accepts
    // a sign would turn -1 into 4294967295, so signs are refused outright, as are exponents and an
    // empty word.
    const Case cases[] = {
        {"0", true, 0},
        {"1", true, 1},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, // would wrap to 0
        {"-1", false, 0},
        {"+5", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(parse({"--seed", c.text}, options, error), c.accepted) << error;
        if (c.accepted)
            EXPECT_EQ(options.seed, c.seed);
        else
            EXPECT_EQ(error, std::string("--seed wants a whole number from 0 to 4294967295, not '") + c.text + "'");
    }
}

TEST(ProgramOptions, TickCountsAreDigitsOnly)
{
    // The limit itself, 100000000, is accepted and one more is refused with the same message as
    // text that is no number. Blanks on either side count as errors too, though the C library's
    // number functions skip leading ones.
    const std::pair<const char*, bool> cases[] = {
        {"5", true},       {"0", true},     {"100000000", true}, {" 5", false}, {"+5", false}, {"5 ", false},
        {"-5", false},     {"0x10", false}, {"", false},         {"5.0", false}, {"100000001", false},
    };
    for (const auto& [text, accepted] : cases) {
        SCOPED_TRACE(std::string("'") + text + "'");
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(parse({"--ticks", text}, options, error), accepted) << error;
        if (!accepted) {
            EXPECT_EQ(error, std::string("--ticks wants a whole number, not '") + text + "'");
        }
    }
}

TEST(ProgramOptions, RecordingTracingAndTheDemoRefuseWhatTheyCannotDo)
{
    // The words in each case are well formed on their own; it is the combination that is refused.
    // The messages are compared whole, so the option named first in them matters.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--record", "r.txt", "--headless"}, "--record needs a window (the player's input); run without --headless"},
        {{"--record", "r.txt", "--script", "s.txt"}, "--record cannot be combined with --script"},
        {{"--screens", "shots"}, "--screens goes with --demo"},
        {{"--demo", "--scene", "title"}, "--demo cannot be combined with --scene"},
        {{"--demo", "--ticks", "5"}, "--demo cannot be combined with --ticks"},
        {{"--check-stage", "1", "--trace", "t.jsonl"}, "--check-stage cannot be combined with --trace"},
    };
    for (const auto& [words, message] : cases) {
        SCOPED_TRACE(message);
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(parse(words, options, error));
        EXPECT_EQ(error, message);
    }
    // The counterpart of the refusals above: --screens is accepted once --demo is there, and a
    // trace and a seed go with a demo as well.
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--demo", "--screens", "shots", "--trace", "t.jsonl", "--seed", "3"}, options, error)) << error;
    EXPECT_TRUE(options.demo);
    EXPECT_EQ(options.screensDir, "shots");
    EXPECT_EQ(options.traceFile, "t.jsonl");
}

// An empty word is a mistake in a script that builds the command line, never "not given".
TEST(ProgramOptions, AnEmptyValueIsRefusedNamingItsOption)
{
    for (const ProgramOption& option : programOptionTable()) {
        // Options without values are plain switches and have nothing to leave empty.
        if (option.values.empty())
            continue;
        SCOPED_TRACE(option.name);
        std::vector<std::string> words = {option.name};
        // Growing the list appends empty strings, one for each value the option takes. With two
        // values the line becomes the name and two empty words, so the parser does not stop at a
        // missing value instead.
        words.resize(1 + option.values.size());
        ProgramOptions options;
        std::string error;
        EXPECT_FALSE(parse(words, options, error));
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the option's name.
        EXPECT_EQ(error.rfind(option.name + " wants ", 0), 0u) << error;
    }
    ProgramOptions options;
    std::string error;
    EXPECT_FALSE(parse({"--dump", ""}, options, error));
    EXPECT_EQ(error, "--dump wants a FILE, not an empty value");
}

TEST(ProgramOptions, StageToolsTakeAnyStageFrom1AndRunOnTheirOwn)
{
    struct Case {
        std::vector<std::string> words;
        const char* error; // null: accepted
    };
    // Stage 11 is accepted, so the parser sets no upper limit of ten stages. 2147483648 is one
    // more than a 32-bit int holds and must not wrap to a negative stage. Both tools may be given
    // together when they name the same stage. The last case puts --scene first, yet the message
    // still leads with --check-stage, so the order of the words does not change it.
    const Case cases[] = {
        {{"--check-stage", "1"}, nullptr},
        {{"--check-stage", "11", "--seed", "3", "--resources", "r", "--writable", "w"}, nullptr},
        {{"--preview-stage", "10", "out.png"}, nullptr},
        {{"--check-stage", "2", "--preview-stage", "2", "out.png", "--headless"}, nullptr},
        {{"--check-stage", "0"}, "--check-stage wants a stage number from 1, not '0'"},
        {{"--check-stage", "-3"}, "--check-stage wants a stage number from 1, not '-3'"},
        {{"--check-stage", "2147483648"}, "--check-stage wants a stage number from 1, not '2147483648'"},
        {{"--preview-stage", "x", "out.png"}, "--preview-stage wants a stage number from 1, not 'x'"},
        {{"--preview-stage", "1"}, "--preview-stage needs a value"},
        {{"--preview-stage", "1", ""}, "--preview-stage wants a FILE to write after the stage number"},
        {{"--check-stage", "1", "--preview-stage", "2", "out.png"},
         "--check-stage and --preview-stage name different stages"},
        {{"--check-stage", "1", "--script", "s.txt"}, "--check-stage cannot be combined with --script"},
        {{"--preview-stage", "1", "o.png", "--ticks", "5"}, "--preview-stage cannot be combined with --ticks"},
        {{"--scene", "gallery", "--check-stage", "1"}, "--check-stage cannot be combined with --scene"},
    };
    for (const Case& c : cases) {
        // Reads the first two words, so each case in the table needs at least two.
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        ProgramOptions options;
        std::string error;
        // A null error stands for success, so one comparison covers both kinds of case.
        EXPECT_EQ(parse(c.words, options, error), c.error == nullptr) << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
    ProgramOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--check-stage", "7", "--preview-stage", "7", "p.png"}, options, error));
    EXPECT_EQ(options.checkStage, 7);
    EXPECT_EQ(options.previewStage, 7);
    EXPECT_EQ(options.previewFile, "p.png");
    EXPECT_TRUE(runsStageTool(options));
    // Default options ask for no stage tool, so an ordinary start must not be taken for one.
    EXPECT_FALSE(runsStageTool(ProgramOptions()));
}

TEST(SceneDump, AFileThatCannotBeWrittenIsNamed)
{
    std::string error;
    // The device can be opened but takes no bytes, so the failure shows only if the result of the
    // write is checked.
    EXPECT_FALSE(writeSceneDump("/dev/full", error));
    EXPECT_EQ(error, "cannot write '/dev/full'");
}

// Every option and script command is in --help by construction (both come from
// the tables the parsers read); what the table does not hold is checked here.
TEST(ProgramOptions, HelpNamesTheScenesKeysAndDefaults)
{
    const std::string usage = programUsage();
    // Literal pieces of the help text: changing a key, a default or the form of a scene name there
    // means changing it here too.
    for (const char* shown : {"title", "select", "gallery",
                              "game:N", "result:clear:N", "result:timeup:N", "Escape", "Ctrl+Q", "F11, Alt+Enter",
                              "default 640x1136", "default java", "~/.local/share/shyglimpse"}) {
        SCOPED_TRACE(shown);
        EXPECT_NE(usage.find(shown), std::string::npos);
    }
    ProgramOptions parsed;
    std::string error;
    // Neither --version nor -h ends the parse: the switches that follow --version are still read.
    ASSERT_TRUE(parse({"--version", "--verbose", "-h"}, parsed, error)) << error;
    EXPECT_TRUE(parsed.showVersion);
    EXPECT_TRUE(parsed.verbose);
    EXPECT_TRUE(parsed.showHelp);
}
