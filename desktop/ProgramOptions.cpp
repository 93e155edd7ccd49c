#include "ProgramOptions.h"

#include "SceneCatalogue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// A side of 1 to 16384 pixels, digits only.
bool parseSide(const std::string& text, unsigned& side)
{
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    side = static_cast<unsigned>(std::stoul(text));
    return side >= 1 && side <= 16384;
}

bool parseFrameSize(const std::string& text, engine::Size& size)
{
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
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= limit;
}

bool parseCount(const std::string& text, unsigned& count)
{
    unsigned long long value = 0;
    if (!parseWhole(text, 100000000ull, value))
        return false;
    count = static_cast<unsigned>(value);
    return true;
}

// A designer may add stages beyond the shipped ten, so any number from 1 names one.
bool parseStage(const std::string& text, int& stage)
{
    unsigned long long value = 0;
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

bool checkCombination(const ProgramOptions& options, std::string& error)
{
    if (!runsStageTool(options))
        return checkRunCombination(options, error);
    const char* tool = options.checkStage > 0 ? "--check-stage" : "--preview-stage";
    if (const char* play = playOptionGiven(options)) {
        error = std::string(tool) + " cannot be combined with " + play;
        return false;
    }
    if (options.checkStage > 0 && options.previewStage > 0 && options.checkStage != options.previewStage) {
        error = "--check-stage and --preview-stage name different stages";
        return false;
    }
    return true;
}

} // namespace

std::string programUsage()
{
    return std::string("usage: shyglimpse [--headless] [--frame-size WxH] [--ticks N] [--script FILE] [--dump FILE]\n"
           "                  [--resources DIR] [--writable DIR] [--scene NAME] [--host java|none]\n"
           "                  [--screenshot FILE] [--stats] [--seed S] [--record FILE] [--trace FILE] [--verbose]\n"
           "       shyglimpse --help | --version\n"
           "       shyglimpse --demo [--screens DIR] [--seed S] [--trace FILE] [--frame-size WxH]\n"
           "       shyglimpse --check-stage N [--preview-stage N FILE] [--seed S] [--resources DIR] [--writable DIR]\n"
           "       shyglimpse --preview-stage N FILE [--seed S] [--resources DIR] [--writable DIR]\n"
           "  (default: a window in real time; with a script or a screenshot, fixed ticks\n"
           "   of 1/60 s, each drawn; without a display, headless)\n"
           "  --help, -h        print this and exit\n"
           "  --version         print the version and what the build has (Java host, audio, GL)\n"
           "  --verbose         also print the engine's debug lines and the Java host's echo of\n"
           "                    each request (default: warnings and errors only)\n"
           "  --headless        run without a window, in ticks of 1/60 s, as fast as possible\n"
           "  --frame-size WxH  the device screen in pixels (default 640x1136; the window then\n"
           "                    shrinks to fit the display, keeping its proportions)\n"
           "  --ticks N         run N ticks (after the script, if one is given)\n"
           "  --script FILE     play a script: wait S, tap X Y, down X Y, move X Y, up X Y,\n"
           "                    drag X1 Y1 X2 Y2 S, background, foreground, dump FILE, # comment\n"
           "                    screenshot FILE, seed S, wait-ticks N, finger ID down|move|up|cancel X Y,\n"
           "                    key back\n"
           "  --record FILE     write the player's input in the window as a script (with the seed\n"
           "                    of the run, chosen at random unless --seed is given); the game then\n"
           "                    runs in fixed ticks of 1/60 s so that --script FILE replays it exactly\n"
           "  --trace FILE      write one JSON line per event: scenes, sounds, host requests, settings\n"
           "  --demo            play stages 1 to 3 by itself and print a line per stage (headless;\n"
           "                    saved progress goes to a temporary folder unless --writable is given)\n"
           "  --screens DIR     with --demo: a PNG of each screen, drawn off-screen\n"
           "  --dump FILE       write the running scene tree as JSON at the end\n"
           "  --screenshot FILE write a PNG of the window at the end (default after 180 ticks)\n"
           "  --stats           print frames, draw calls and frame times at exit\n"
           "  --resources DIR   the game's data (default: ../share/shyglimpse beside the program)\n"
           "  --writable DIR    where saved progress goes (default ~/.local/share/shyglimpse)\n"
           "  --scene NAME      the first scene to run (default: the title); one of\n"
           "                    ") + knownSceneNames() + "\n"
           "  --host java|none  send the game's requests to the reference Java host (default java,\n"
           "                    when a JDK is found) or only log them\n"
           "  --seed S          every random draw from a generator seeded with S (0 to 4294967295),\n"
           "                    so a run repeats exactly (default: unseeded)\n"
           "  --check-stage N   build stage N (\"stageN.plist\") headless and print its grid, crowd and\n"
           "                    target; exit 1 naming the file and key when the stage is broken\n"
           "  --preview-stage N FILE  write the whole field of stage N as a PNG, 1 pixel per design\n"
           "                    unit, the target outlined in red; exit 1 when the stage is broken\n"
           "  (the stage tools run headless without the Java host; with --script, --screenshot,\n"
           "   --demo or a stage tool, saved progress goes to a temporary folder, removed at exit,\n"
           "   unless --writable is given)\n"
           "keys in the window:\n"
           "  Escape            back (as the device's back key)\n"
           "  Ctrl+Q            quit (as does closing the window)\n"
           "  F11, Alt+Enter    full screen on or off\n";
}

std::string programVersion()
{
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
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--help" || option == "-h") {
            options.showHelp = true;
        } else if (option == "--version") {
            options.showVersion = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else if (option == "--frame-size") {
            if (!value(text))
                return false;
            if (!parseFrameSize(text, options.frameSize)) {
                error = "--frame-size wants WIDTHxHEIGHT in pixels, not '" + text + "'";
                return false;
            }
            options.frameSizeGiven = true;
        } else if (option == "--ticks") {
            if (!value(text))
                return false;
            unsigned ticks = 0;
            if (!parseCount(text, ticks)) {
                error = "--ticks wants a whole number, not '" + text + "'";
                return false;
            }
            options.ticks = ticks;
        } else if (option == "--resources") {
            if (!value(options.resourceDir))
                return false;
        } else if (option == "--writable") {
            if (!value(options.writableDir))
                return false;
        } else if (option == "--script") {
            if (!value(options.scriptFile))
                return false;
        } else if (option == "--dump") {
            if (!value(options.dumpFile))
                return false;
        } else if (option == "--screenshot") {
            if (!value(options.screenshotFile))
                return false;
        } else if (option == "--record" || option == "--trace") {
            std::string& file = option == "--record" ? options.recordFile : options.traceFile;
            if (!value(file))
                return false;
            if (file.empty()) {
                error = option + " wants a FILE";
                return false;
            }
        } else if (option == "--demo") {
            options.demo = true;
        } else if (option == "--screens") {
            if (!value(options.screensDir))
                return false;
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--scene") {
            if (!value(options.scene))
                return false;
        } else if (option == "--seed") {
            if (!value(text))
                return false;
            unsigned long long seed = 0;
            if (!parseWhole(text, 0xFFFFFFFFull, seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            options.seed = static_cast<std::uint32_t>(seed);
        } else if (option == "--check-stage" || option == "--preview-stage") {
            if (!value(text))
                return false;
            int& stage = option == "--check-stage" ? options.checkStage : options.previewStage;
            if (!parseStage(text, stage)) {
                error = option + " wants a stage number from 1, not '" + text + "'";
                return false;
            }
            if (option == "--preview-stage") {
                if (!value(options.previewFile))
                    return false;
                if (options.previewFile.empty()) {
                    error = "--preview-stage wants a FILE to write after the stage number";
                    return false;
                }
            }
        } else if (option == "--host") {
            if (!value(options.host))
                return false;
            if (options.host != "java" && options.host != "none") {
                error = "--host wants java or none, not '" + options.host + "'";
                return false;
            }
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return checkCombination(options, error);
}
