#pragma once
// Scripts of timed input, one command a line; coordinates in design units.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind { WAIT, TAP, DOWN, MOVE, UP, DRAG, BACKGROUND, FOREGROUND, DUMP, SCREENSHOT };
    Kind kind;
    int line;                // 1-based, for messages
    engine::Vec2 from;       // tap, down, move, up, drag start
    engine::Vec2 to;         // drag end
    double seconds = 0;      // wait, drag
    std::string file;        // dump, screenshot
};

// Reads a whole script. On a bad line: false and `error` names the file and line.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error);
