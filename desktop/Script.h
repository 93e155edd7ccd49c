#pragma once
// Scripts of timed input, one command a line; coordinates in design units.
// Besides raw touches a script can find what it taps (by frame name or by tag
// path), wait for a frame to show, state what must be on the screen or in the
// settings store, and find the target of a running play as a player would.
//
// Every command a script may hold is one entry of scriptCommandTable(): the
// reader takes a line by that entry, and --help lists the same entries.
// A script is bounded before it is read (MAX_SCRIPT_BYTES, MAX_LINE_BYTES), and
// a command costs well under 64 bytes unless it carries a text.

#include "engine/base/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of the commands that carry some; shared, so that commands copy cheaply.
struct ScriptTexts {
    std::string text;       // file of dump and screenshot; frame name, label text, class name or settings key
    std::string value;      // expect-saved: the value as text
    std::vector<int> tags;  // tap-tag: the path from the running scene
};

struct ScriptCommand {
    enum class Kind : std::uint8_t {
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
    // finger: what it does
    enum class FingerAction : std::uint8_t { DOWN, MOVE, UP, CANCEL };
    // How long wait-for-frame waits when the line names no time.
    static constexpr double DEFAULT_TIMEOUT = 10;

    Kind kind = Kind::WAIT;
    FingerAction fingerAction = FingerAction::DOWN;
    int line = 0;              // 1-based, for messages
    int finger = 0;            // finger: its id
    std::uint32_t number = 0;  // seed, wait-ticks
    engine::Vec2 from;         // tap, down, move, up, finger, drag start
    engine::Vec2 to;           // drag end
    double seconds = 0;        // wait, drag, wait-for-frame's timeout
    std::shared_ptr<const ScriptTexts> texts; // none for the commands without texts

    const std::string& text() const;
    const std::string& value() const;
    const std::vector<int>& tags() const;
};

// One command word of a script: how a line of it reads and what --help says of it.
struct ScriptCommandEntry {
    const char* word;       // "drag"
    const char* arguments;  // "X1 Y1 X2 Y2 SECONDS", empty when it takes none
    const char* help;       // one line
    // Fills `command` from the words after `word`; false with `why` set.
    bool (*read)(std::string_view arguments, ScriptCommand& command, std::string& why);
};
const std::vector<ScriptCommandEntry>& scriptCommandTable();

constexpr std::size_t MAX_SCRIPT_BYTES = 16u << 20;
constexpr std::size_t MAX_LINE_BYTES = 64u << 10; // without its line end

// The seed a script asks for on a `seed N` line, if it has one (the run is then
// seeded with it unless the command line names another).
std::optional<std::uint32_t> scriptSeed(const std::vector<ScriptCommand>& commands);

// Reads a whole script (a leading UTF-8 byte-order mark and CRLF line ends are
// fine). On a bad line: false and `error` names the file and line.
bool parseScript(std::string_view text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error);
// parseScript of a file's whole text; false with `error` naming --script and the
// file when it is no regular file, is too long or cannot be read. Never waits on a pipe.
bool readScriptFile(const std::string& file, std::vector<ScriptCommand>& commands, std::string& error);
