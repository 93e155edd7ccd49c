#pragma once
// The command line of the shyglimpse program.

#include "engine/base/Geometry.h"

#include <optional>
#include <string>

struct ProgramOptions {
    bool headless = false;
    engine::Size frameSize{640, 1136}; // pixels
    std::optional<unsigned> ticks;
    std::string resourceDir;
    std::string writableDir;
    std::string scriptFile;
    std::string dumpFile;
    std::string scene;
    std::string screenshotFile;
    bool stats = false;
    // "java": requests reach the reference Java host when a JDK is found; "none": logged no-ops.
    std::string host = "java";
    bool showHelp = false;
};

// Fills `options` from argv; false with `error` set on a bad option.
bool parseProgramOptions(int argc, char** argv, ProgramOptions& options, std::string& error);
const char* programUsage();
