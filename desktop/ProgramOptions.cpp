/*
 * Turns the command line into ProgramOptions and prints the help from the same table that drives
 * the parsing. Each table entry holds an option's names, the placeholders of its values, its help
 * text and a take function that checks the values and stores them. parseProgramOptions looks a
 * word up, collects as many values as the entry has placeholders and calls take; once the words
 * are used up, checkCombination refuses options that do not go together. A failing step returns
 * false with the message in error, and the options may then be partly filled.
 */
#include "ProgramOptions.h"

#include "SceneCatalogue.h"
#include "Script.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A side of 1 to MAX_FRAME_SIDE pixels, digits only.
bool parseSide(const std::string& text, unsigned& side)
{
    // Five digits at most keep stoul from overflowing or throwing; 99999 still converts and is
    // left to the range test below.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    side = static_cast<unsigned>(std::stoul(text));
    return side >= 1 && side <= MAX_FRAME_SIDE;
}

bool parseFrameSize(const std::string& text, engine::Size& size)
{
    // Splits at the first x only: 640x1136 gives 640 and 1136, while 640x1136x2 leaves 1136x2 for
    // the height, which fails the digits test. The size is written only when both sides are good.
    const std::size_t separator = text.find_first_of("xX");
    unsigned width = 0, height = 0;
    if (separator == std::string::npos || !parseSide(text.substr(0, separator), width)
        || !parseSide(text.substr(separator + 1), height))
        return false;
    size = engine::Size(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Digits only, up to `limit`.
bool parseWhole(const std::string& text, unsigned long long limit, unsigned long long& value)
{
    // strtoull would accept leading blanks and a sign, so anything but digits is refused first.
    // Twenty digits is the length of the largest 64-bit number, 18446744073709551615.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull does not clear errno on success; an old value left in it would make a good number
    // look out of range. Twenty nines pass the length test and are caught here as ERANGE.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= limit;
}

bool parseCount(const std::string& text, unsigned& count)
{
    unsigned long long value = 0;
    // The limit of 100 million fits in an unsigned, so the cast below loses nothing.
    if (!parseWhole(text, 100000000ull, value))
        return false;
    count = static_cast<unsigned>(value);
    return true;
}

// A designer may add stages beyond the shipped ten, so any number from 1 names one.
bool parseStage(const std::string& text, int& stage)
{
    unsigned long long value = 0;
    // INT_MAX keeps the cast to int exact. Zero is refused because the checks below read a stage
    // of 0 as an option that was not given.
    if (!parseWhole(text, INT_MAX, value) || value == 0)
        return false;
    stage = static_cast<int>(value);
    return true;
}

// The options that drive a play, which a stage tool does not run.
const char* playOptionGiven(const ProgramOptions& options)
{
    if (!options.scriptFile.empty())
        return "--script";
    if (!options.scene.empty())
        return "--scene";
    if (!options.dumpFile.empty())
        return "--dump";
    if (!options.screenshotFile.empty())
        return "--screenshot";
    // ticks is an optional, so --ticks 0 counts as given.
    if (options.ticks)
        return "--ticks";
    if (options.stats)
        return "--stats";
    if (!options.recordFile.empty())
        return "--record";
    if (!options.traceFile.empty())
        return "--trace";
    if (options.demo)
        return "--demo";
    return nullptr;
}

// Rules for an ordinary run or a demo. The first broken rule sets the error, so its order decides
// which message the user sees when several are broken.
bool checkRunCombination(const ProgramOptions& options, std::string& error)
{
    if (!options.recordFile.empty() && options.headless) {
        error = "--record needs a window (the player's input); run without --headless";
        return false;
    }
    if (!options.screenshotFile.empty() && options.headless) {
        error = "--screenshot needs a window; run without --headless (SDL_VIDEODRIVER=offscreen draws without a display)";
        return false;
    }
    if (!options.recordFile.empty() && !options.scriptFile.empty()) {
        error = "--record cannot be combined with --script";
        return false;
    }
    if (!options.screensDir.empty() && !options.demo) {
        error = "--screens goes with --demo";
        return false;
    }
    if (options.demo) {
        // These would steer or end the run themselves, which the demo does on its own. Options
        // that only watch, such as --trace, --dump and --stats, are let through.
        for (const auto& [given, name] : {std::pair{!options.scriptFile.empty(), "--script"},
                                          std::pair{!options.recordFile.empty(), "--record"},
                                          std::pair{!options.scene.empty(), "--scene"},
                                          std::pair{!options.screenshotFile.empty(), "--screenshot"},
                                          std::pair{options.ticks.has_value(), "--ticks"}})
            if (given) {
                error = std::string("--demo cannot be combined with ") + name;
                return false;
            }
    }
    return true;
}

// A stage tool and a play exclude each other, so only one of the two sets of rules applies to a
// command line.
bool checkCombination(const ProgramOptions& options, std::string& error)
{
    if (!runsStageTool(options))
        return checkRunCombination(options, error);
    // With both tools given, the message names --check-stage.
    const char* tool = options.checkStage > 0 ? "--check-stage" : "--preview-stage";
    if (const char* play = playOptionGiven(options)) {
        error = std::string(tool) + " cannot be combined with " + play;
        return false;
    }
    // Both tools may run together, but on one stage: --check-stage 3 --preview-stage 3 out.png
    // passes, and 3 with 4 does not.
    if (options.checkStage > 0 && options.previewStage > 0 && options.checkStage != options.previewStage) {
        error = "--check-stage and --preview-stage name different stages";
        return false;
    }
    return true;
}

using Words = std::vector<std::string>;

// Builds the entry for an option without a value. The pointer to member tells the shared lambda
// which bool to set, and the empty list of placeholders makes the parser take no further word.
ProgramOption flag(const char* name, const char* alias, bool ProgramOptions::*member, const char* help)
{
    return {name, alias, {}, help, [member](ProgramOptions& options, const Words&, std::string&) {
                options.*member = true;
                return true;
            }};
}

// A file, folder or name: an empty one is a mistake, never "not given".
ProgramOption text(const char* name, const char* placeholder, std::string ProgramOptions::*member, std::string help)
{
    // The single placeholder makes the parser hand over exactly one word, so words[0] exists. The
    // lambda keeps its own std::string copies of both names for building the message.
    return {name, "", {placeholder}, std::move(help),
            [name = std::string(name), placeholder = std::string(placeholder),
             member](ProgramOptions& options, const Words& words, std::string& error) {
                // An empty string in ProgramOptions stands for an option that was not given, so
                // storing one would silently drop what the user asked for.
                if (words[0].empty()) {
                    error = name + " wants a " + placeholder + ", not an empty value";
                    return false;
                }
                options.*member = words[0];
                return true;
            }};
}

bool takeFrameSize(ProgramOptions& options, const Words& words, std::string& error)
{
    if (!parseFrameSize(words[0], options.frameSize)) {
        error = "--frame-size wants WIDTHxHEIGHT in pixels, each side from 1 to " + std::to_string(MAX_FRAME_SIDE)
                + ", not '" + words[0] + "'";
        return false;
    }
    // The size alone cannot tell a typed value from the default, so the choice is noted
    // separately.
    options.frameSizeGiven = true;
    return true;
}

bool takeTicks(ProgramOptions& options, const Words& words, std::string& error)
{
    unsigned ticks = 0;
    if (!parseCount(words[0], ticks)) {
        error = "--ticks wants a whole number, not '" + words[0] + "'";
        return false;
    }
    options.ticks = ticks;
    return true;
}

bool takeSeed(ProgramOptions& options, const Words& words, std::string& error)
{
    unsigned long long seed = 0;
    // The limit is the largest 32-bit value, so the cast below cannot change the seed.
    if (!parseWhole(words[0], 0xFFFFFFFFull, seed)) {
        error = "--seed wants a whole number from 0 to 4294967295, not '" + words[0] + "'";
        return false;
    }
    options.seed = static_cast<std::uint32_t>(seed);
    return true;
}

bool takeHost(ProgramOptions& options, const Words& words, std::string& error)
{
    // Only these two spellings are stored; the match is exact, so Java with a capital is refused.
    if (words[0] != "java" && words[0] != "none") {
        error = "--host wants java or none, not '" + words[0] + "'";
        return false;
    }
    options.host = words[0];
    return true;
}

bool takeStage(const char* name, const std::string& word, int& stage, std::string& error)
{
    if (!parseStage(word, stage)) {
        error = std::string(name) + " wants a stage number from 1, not '" + word + "'";
        return false;
    }
    return true;
}

bool takeCheckStage(ProgramOptions& options, const Words& words, std::string& error)
{
    return takeStage("--check-stage", words[0], options.checkStage, error);
}

bool takePreviewStage(ProgramOptions& options, const Words& words, std::string& error)
{
    if (!takeStage("--preview-stage", words[0], options.previewStage, error))
        return false;
    // The table lists two placeholders for this option, so words[1] is there, but it may be an
    // empty argument.
    if (words[1].empty()) {
        error = "--preview-stage wants a FILE to write after the stage number";
        return false;
    }
    options.previewFile = words[1];
    return true;
}

// Matches whole words only, so --seed=7 is unknown while --seed 7 is found. The pointer stays good
// after the call because it leads into the static table.
const ProgramOption* findOption(const std::string& word)
{
    // Entries without a short form hold an empty alias. Without the test for that, an empty
    // argument would match the first of them.
    for (const ProgramOption& option : programOptionTable())
        if (word == option.name || (!option.alias.empty() && word == option.alias))
            return &option;
    return nullptr;
}

// Two columns: what is typed, then what it does, continued lines under the second.
void appendEntry(std::string& text, const std::string& typed, const std::string& help, std::size_t column)
{
    std::string line = "  " + typed;
    // Pads to the column: "  --help, -h" has 12 characters and gets 8 spaces to reach 20. "
    // --preview-stage N FILE" has 24, already past the column, so two spaces part it from its
    // help.
    line += line.size() < column ? std::string(column - line.size(), ' ') : std::string("  ");
    const std::string indent = "\n" + std::string(column, ' ');
    std::size_t start = 0;
    // Each line break in the help is followed by spaces up to the column. The text after the last
    // break, or the whole help when it has none, is added after the loop.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        line += help.substr(start, end - start) + indent;
    text += line + help.substr(start) + "\n";
}

// Puts a space before each word rather than between words, so the result can follow the option's
// name directly and is empty for an option without values.
std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += " " + word;
    return text;
}

} // namespace

const std::vector<ProgramOption>& programOptionTable()
{
    using O = ProgramOptions;
    // Built on the first call and kept for the rest of the run, so pointers into it stay valid.
    // The order here is the order of the help. An option added here is parsed and listed without
    // further work, but its conflicts with others belong in checkRunCombination and
    // playOptionGiven, and a file it writes in checkBeforeLaunch.
    static const std::vector<ProgramOption> table = {
        flag("--help", "-h", &O::showHelp, "print this and exit"),
        flag("--version", "", &O::showVersion, "print the version and what the build has (Java host, audio, GL)"),
        flag("--verbose", "", &O::verbose,
             "also print the engine's debug lines and the Java host's echo of\n"
             "each request (default: warnings and errors only)"),
        flag("--headless", "", &O::headless, "run without a window, in ticks of 1/60 s, as fast as possible"),
        {"--frame-size", "", {"WxH"},
         "the device screen in pixels, 1 to 8192 a side (default 640x1136;\n"
         "the window then shrinks to fit the display, keeping its proportions)",
         takeFrameSize},
        {"--ticks", "", {"N"}, "run N ticks (after the script, if one is given)", takeTicks},
        text("--script", "FILE", &O::scriptFile,
             "play a script of timed input (its commands below; a regular file of\n"
             "at most 16 MB, lines of at most 64 KB)"),
        text("--record", "FILE", &O::recordFile,
             "write the player's input in the window as a script (with the seed\n"
             "of the run, chosen at random unless --seed is given); the game then\n"
             "runs in fixed ticks of 1/60 s so that --script FILE replays it exactly"),
        text("--trace", "FILE", &O::traceFile, "write one JSON line per event: scenes, sounds, host requests, settings"),
        flag("--demo", "", &O::demo,
             "play stages 1 to 3 by itself and print a line per stage (headless;\n"
             "saved progress goes to a temporary folder unless --writable is given)"),
        text("--screens", "DIR", &O::screensDir, "with --demo: a PNG of each screen, drawn off-screen"),
        text("--dump", "FILE", &O::dumpFile, "write the running scene tree as JSON at the end"),
        text("--screenshot", "FILE", &O::screenshotFile, "write a PNG of the window at the end (default after 180 ticks)"),
        flag("--stats", "", &O::stats, "print frames, draw calls and frame times at exit"),
        text("--resources", "DIR", &O::resourceDir, "the game's data (default: ../share/shyglimpse beside the program)"),
        text("--writable", "DIR", &O::writableDir,
             "where saved progress goes, made if it is missing (default\n"
             "~/.local/share/shyglimpse)"),
        text("--scene", "NAME", &O::scene,
             "the first scene to run (default: the title); one of\n" + knownSceneNames()),
        {"--host", "", {"java|none"},
         "send the game's requests to the reference Java host (default java,\n"
         "when a JDK is found) or only log them",
         takeHost},
        {"--seed", "", {"S"},
         "every random draw from a generator seeded with S (0 to 4294967295),\n"
         "so a run repeats exactly (default: unseeded)",
         takeSeed},
        {"--check-stage", "", {"N"},
         "build stage N (\"stageN.plist\") headless and print its grid, crowd and\n"
         "target; exit 1 naming the file and key when the stage is broken",
         takeCheckStage},
        {"--preview-stage", "", {"N", "FILE"},
         "write the whole field of stage N as a PNG, 1 pixel per design\n"
         "unit, the target outlined in red; exit 1 when the stage is broken",
         takePreviewStage},
    };
    return table;
}

std::string programUsage()
{
    std::string text = "usage: shyglimpse [OPTION...]\n"
                       "       shyglimpse --demo [--screens DIR] [--seed S] [--trace FILE] [--frame-size WxH]\n"
                       "       shyglimpse --check-stage N [--preview-stage N FILE] [--seed S] [--resources DIR]\n"
                       "                  [--writable DIR]\n"
                       "       shyglimpse --preview-stage N FILE [--seed S] [--resources DIR] [--writable DIR]\n"
                       "  (default: a window in real time; with a script or a screenshot, fixed ticks\n"
                       "   of 1/60 s, each drawn; without a display, headless)\n";
    // The option column is 20 wide; the script commands below get 24.
    for (const ProgramOption& option : programOptionTable())
        appendEntry(text, option.name + (option.alias.empty() ? "" : ", " + option.alias) + joined(option.values),
                    option.help, 20);
    text += "  (the stage tools run headless without the Java host; with --script, --screenshot,\n"
            "   --demo or a stage tool, saved progress goes to a temporary folder, removed at exit,\n"
            "   unless --writable is given; every file and folder named is checked before the run)\n"
            "script commands (one a line, '#' to the end of a line is a comment; X Y in design\n"
            "units from the bottom left):\n";
    // The space goes in only when the command has arguments. The test reads the first character,
    // so a command without arguments needs an empty string here, not a null pointer.
    for (const ScriptCommandEntry& command : scriptCommandTable())
        appendEntry(text, std::string(command.word) + (*command.arguments ? " " : "") + command.arguments,
                    command.help, 24);
    return text + "keys in the window:\n"
                  "  Escape            back (as the device's back key)\n"
                  "  Ctrl+Q            quit (as does closing the window)\n"
                  "  F11, Alt+Enter    full screen on or off\n";
}


std::string programVersion()
{
    // The version macro has to be a string literal, since it is joined to its neighbours at
    // compile time.
    std::string text = "shyglimpse " SHYGLIMPSE_VERSION "\n";
#if SHYGLIMPSE_HAVE_JNI
    text += "Java host: yes\n";
#else
    text += "Java host: no (built without a JDK)\n";
#endif
#ifdef SHYGLIMPSE_DESKTOP_AUDIO
    text += "audio: SDL_mixer\n";
#else
    text += "audio: none (built without SDL_mixer)\n";
#endif
    return text + "graphics: OpenGL ES 2.0, else OpenGL 2.1, through SDL2\n";
}

bool parseProgramOptions(int argc, char** argv, ProgramOptions& options, std::string& error)
{
    std::vector<std::string> words;
    // Starts at 1 to skip the program's name. An option given twice is taken twice, so --seed 1
    // --seed 2 ends with 2. --help does not cut the loop short: a bad word after it still fails
    // the parse.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const ProgramOption* option = findOption(word);
        if (!option) {
            error = "unknown option '" + word + "'";
            return false;
        }
        words.clear();
        // The values are taken before the option sees them, which is what lets the take functions
        // index words without a size check. With --preview-stage 3 as the last words, the second
        // round finds nothing left and reports the missing value.
        for (std::size_t k = 0; k < option->values.size(); ++k) {
            if (i + 1 >= argc) {
                error = word + " needs a value";
                return false;
            }
            // Moving i on here keeps the outer loop from reading the value as an option.
            words.emplace_back(argv[++i]);
        }
        if (!option->take(options, words, error))
            return false;
    }
    // Checked only after the last word, so the order in which options are typed does not matter:
    // --screens before --demo is as good as after it.
    return checkCombination(options, error);
}
