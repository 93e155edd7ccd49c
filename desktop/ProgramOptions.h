#pragma once
// The command line of the shyglimpse program. Every option is one entry of
// programOptionTable(): the parser takes it by that entry and --help shows the
// same entry, so the two cannot differ.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ProgramOptions {
    bool headless = false;
    engine::Size frameSize{640, 1136}; // pixels
    // An explicit --frame-size is the window's size as given; else the window shrinks to fit the display.
    bool frameSizeGiven = false;
    std::optional<unsigned> ticks;
    std::string resourceDir;
    std::string writableDir;
    std::string scriptFile;
    std::string dumpFile;
    std::string scene;
    std::string screenshotFile;
    bool stats = false;
    // The player's input in the window, written as a script that replays it.
    std::string recordFile;
    // One JSON line per traced event (scenes, sounds, host requests, settings written).
    std::string traceFile;
    // The game plays stages 1 to 3 by itself; `screensDir`: where each screen goes as a PNG.
    bool demo = false;
    std::string screensDir;
    // Every random draw of the game from a generator with this seed (see SeededRandom).
    std::optional<std::uint32_t> seed;
    // The stage tools: build one stage headless and describe it (check) or draw it
    // into a PNG (preview); 0 when not asked for. Both in one run name the same stage.
    int checkStage = 0;
    int previewStage = 0;
    std::string previewFile;
    // "java": requests reach the reference Java host when a JDK is found; "none": logged no-ops.
    std::string host = "java";
    bool showHelp = false;
    bool showVersion = false;
    // The engine's debug lines and the Java host's echo of each request; else warnings and errors only.
    bool verbose = false;
};

// The largest side of --frame-size, in pixels: the frames of a larger screen
// take longer to draw and read than any run can wait for.
constexpr unsigned MAX_FRAME_SIDE = 8192;

struct ProgramOption {
    std::string name;                 // "--frame-size"
    std::string alias;                // another spelling ("-h"), or empty
    std::vector<std::string> values;  // the words after it, as --help names them ("N", "FILE"); none for a switch
    std::string help;                 // what it does and its default, lines joined by '\n'
    // Takes the option's words (as many as `values`); false with `error` naming the option,
    // for an empty word too.
    std::function<bool(ProgramOptions&, const std::vector<std::string>& words, std::string& error)> take;
};
const std::vector<ProgramOption>& programOptionTable();

// Fills `options` from argv; false with `error` set on a bad option or combination.
bool parseProgramOptions(int argc, char** argv, ProgramOptions& options, std::string& error);
// Every option with its default, the scene names and the keys of the window.
std::string programUsage();
// "shyglimpse 1.0.0" and a line naming what the build has (Java host, audio, GL).
std::string programVersion();

inline bool runsStageTool(const ProgramOptions& options)
{
    return options.checkStage > 0 || options.previewStage > 0;
}
