#pragma once
// Plays a script against a running engine through its runner, headless or in a
// window alike: waits advance time in ticks, drags move finger 0 once per tick
// along a straight line, dumps write the scene tree, screenshots draw the scene
// again through the installed backend.

#include "Script.h"

#include <string>
#include <vector>

namespace engine {
class Runner;
}

// Writes the running scene's tree as JSON; false with `error` set when it cannot.
bool writeSceneDump(const std::string& file, std::string& error);

// The running scene as the last tick left it, drawn again and written as a PNG to
// `file`; false with `error` set when there is no picture (headless there is none).
bool writeScreenshot(const std::string& file, std::string& error);

// Runs every command in order; false with `error` naming the line that failed.
bool playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName, engine::Runner& runner,
                std::string& error);
