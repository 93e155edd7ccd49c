#pragma once
// Scripts of timed input, one command a line; coordinates in design units.
// Besides raw touches a script can find what it taps (by frame name or by tag
// path), wait for a frame to show, state what must be on the screen or in the
// settings store, and find the target of a running play as a player would.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptCommand {
    enum class Kind {
        WAIT,
        TAP,
        DOWN,
        MOVE,
        UP,
        DRAG,
        BACKGROUND,
        FOREGROUND,
        DUMP,
        SCREENSHOT,
        TAP_FRAME,
        TAP_TAG,
        WAIT_FOR_FRAME,
        EXPECT_FRAME,
        EXPECT_TEXT,
        EXPECT_SCENE,
        EXPECT_SAVED,
        FIND_TARGET,
        SEED,
        WAIT_TICKS,
        FINGER,
        KEY,
    };
    // How long wait-for-frame waits when the line names no time.
    static constexpr double DEFAULT_TIMEOUT = 10;

    Kind kind;
    int line;                // 1-based, for messages
    engine::Vec2 from;       // tap, down, move, up, drag start
    engine::Vec2 to;         // drag end
    double seconds = 0;      // wait, drag, wait-for-frame's timeout
    std::string file;        // dump, screenshot
    std::string text;        // the frame name, label text, class name or settings key looked for
    std::string value;       // expect-saved: the value as text
    std::vector<int> tags;   // tap-tag: the path from the running scene
    std::uint64_t number = 0; // seed, wait-ticks
    // finger: its id and what it does
    enum class FingerAction { DOWN, MOVE, UP, CANCEL };
    int finger = 0;
    FingerAction fingerAction = FingerAction::DOWN;
};

// The seed a script asks for on a `seed N` line, if it has one (the run is then
// seeded with it unless the command line names another).
std::optional<std::uint32_t> scriptSeed(const std::vector<ScriptCommand>& commands);

// Reads a whole script (a leading UTF-8 byte-order mark and CRLF line ends are
// fine). On a bad line: false and `error` names the file and line.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error);
// parseScript of a file's whole text; false with `error` set when it cannot be read.
bool readScriptFile(const std::string& file, std::vector<ScriptCommand>& commands, std::string& error);
