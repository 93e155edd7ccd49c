#pragma once
// Plays a script against a running engine through its runner, headless or in a
// window alike: waits advance time in ticks, drags move finger 0 once per tick
// along a straight line, dumps write the scene tree, screenshots draw the scene
// again through the installed backend. Taps by frame or tag and expectations
// look at the running scene as SceneQuery.h sees it; find-target plays the
// player's moves of PlayerMoves.h.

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

enum class ScriptOutcome {
    Finished,
    // Something the script expects does not hold, or a file it writes cannot be
    // written (the program exits with 1).
    Failed,
    // A line cannot be carried out at all, such as a screenshot without a window (exit 2).
    Stopped,
};
int exitCodeOf(ScriptOutcome outcome);

// Runs the commands in order up to the first that fails; `error` then names the
// file and line, what was expected and what was there.
ScriptOutcome playScript(const std::vector<ScriptCommand>& commands, const std::string& fileName,
                         engine::Runner& runner, std::string& error);
