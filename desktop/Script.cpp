/*
 * Turns script text into a list of ScriptCommand, one for each line that is not blank or a
 * comment; nothing is played here. readScriptFile loads the whole file and passes it to
 * parseScript, which reads the first word of a line and lets the matching branch check the rest.
 * The read helpers consume the line's stream from where the last one stopped, so their order
 * within a branch is the order of the arguments. Most of them also refuse leftover words, so a
 * line with too many arguments is an error.
 */
#include "Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

bool readNumbers(std::istringstream& in, double* out, int count)
{
    // Exactly `count` numbers must be on the rest of the line: with a count of 2, both "10" and
    // "10 20 30" fail. On failure `out` may be partly filled.
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i]))
            return false;
    std::string rest;
    return !(in >> rest);
}

// A day of play is more than any script needs, and its ticks fit every counter.
constexpr double MAX_SECONDS = 86400;

bool isDuration(double seconds)
{
    return seconds >= 0 && seconds <= MAX_SECONDS;
}

// The rest of the line without the blanks around it: texts and values may hold spaces.
std::string restOfLine(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    // Returns an empty string when nothing but blanks is left. "  Stage 3 " gives "Stage 3", with
    // the inner space kept.
    const auto first = rest.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
}

// "3/1/12": each step an int; false on anything else (an empty step, a sign alone, overflow).
bool readTagPath(const std::string& path, std::vector<int>& tags)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // The last step has no slash after it and runs to the end of the text. For "3/1/12" the
        // loop cuts out "3", "1" and "12"; a slash at the end gives an empty step, which is
        // refused.
        const std::string step = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (step.empty() || step.find_first_not_of("-0123456789") != std::string::npos)
            return false;
        errno = 0;
        char* end = nullptr;
        const long tag = std::strtol(step.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so `end` reveals "-" and "1-2", which
        // pass the character test above. The range test matters where long is wider than int.
        if (errno != 0 || *end != '\0' || tag < std::numeric_limits<int>::min() ||
            tag > std::numeric_limits<int>::max())
            return false;
        tags.push_back(static_cast<int>(tag));
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// One word and nothing after it.
bool readWord(std::istringstream& in, std::string& word)
{
    std::string rest;
    return (in >> word) && !(in >> rest);
}

constexpr char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Digits only, up to `limit`, and nothing after it on the line.
bool readWhole(std::istringstream& in, std::uint64_t limit, std::uint64_t& value)
{
    std::string word, rest;
    // Nineteen digits always fit 64 bits, so std::stoull cannot throw here.
    if (!(in >> word) || (in >> rest) || word.size() > 19 || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(word);
    return value <= limit;
}

} // namespace

// Appends to `commands` without clearing it, and stops at the first bad line; the commands of the
// lines before it then remain in the list. Text without any command is accepted.
bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error)
{
    // Editors on other systems save with a byte-order mark and CRLF line ends.
    std::istringstream lines(text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? text.substr(3) : text);
    std::string lineText;
    int lineNumber = 0;
    while (std::getline(lines, lineText)) {
        ++lineNumber;
        if (!lineText.empty() && lineText.back() == '\r')
            lineText.pop_back();
        // A # starts a comment anywhere in the line, so no argument can contain one. "wait 2 #
        // pause" is read as "wait 2".
        const auto hash = lineText.find('#');
        if (hash != std::string::npos)
            lineText.erase(hash);
        std::istringstream in(lineText);
        std::string word;
        // Blank lines and comment lines are skipped after they were counted, so the numbers in
        // messages match the file.
        if (!(in >> word))
            continue;
        // Always returns false, so a branch can set the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // The kind starts as WAIT, so the wait branch has only the seconds to fill in.
        ScriptCommand command{ScriptCommand::Kind::WAIT, lineNumber, {}, {}, 0, {}, {}, {}, {}};
        // Five is the most numbers a command takes, for drag.
        double n[5];
        if (word == "wait") {
            if (!readNumbers(in, n, 1) || !isDuration(n[0]))
                return fail("wait wants SECONDS (a number from 0 to 86400)");
            command.seconds = n[0];
        } else if (word == "tap" || word == "down" || word == "move" || word == "up") {
            if (!readNumbers(in, n, 2))
                return fail(word + " wants X Y");
            command.kind = word == "tap"    ? ScriptCommand::Kind::TAP
                           : word == "down" ? ScriptCommand::Kind::DOWN
                           : word == "move" ? ScriptCommand::Kind::MOVE
                                            : ScriptCommand::Kind::UP;
            command.from = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        } else if (word == "drag") {
            if (!readNumbers(in, n, 5) || !isDuration(n[4]))
                return fail("drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)");
            command.kind = ScriptCommand::Kind::DRAG;
            command.from = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
            command.to = engine::Vec2(static_cast<float>(n[2]), static_cast<float>(n[3]));
            command.seconds = n[4];
        } else if (word == "background" || word == "foreground") {
            std::string rest;
            if (in >> rest)
                return fail(word + " takes nothing after it");
            command.kind = word == "background" ? ScriptCommand::Kind::BACKGROUND : ScriptCommand::Kind::FOREGROUND;
        } else if (word == "dump" || word == "screenshot") {
            std::string rest;
            if (!(in >> command.file) || (in >> rest))
                return fail(word + " wants one FILE");
            command.kind = word == "dump" ? ScriptCommand::Kind::DUMP : ScriptCommand::Kind::SCREENSHOT;
        } else if (word == "seed") {
            if (!readWhole(in, 0xFFFFFFFFull, command.number))
                return fail("seed wants a whole number from 0 to 4294967295");
            command.kind = ScriptCommand::Kind::SEED;
        } else if (word == "wait-ticks") {
            // The same day as MAX_SECONDS in ticks of 1/60 s: 86400 * 60 = 5184000.
            if (!readWhole(in, static_cast<std::uint64_t>(MAX_SECONDS * 60), command.number))
                return fail("wait-ticks wants TICKS (a whole number from 0 to 5184000)");
            command.kind = ScriptCommand::Kind::WAIT_TICKS;
        } else if (word == "finger") {
            std::string idText, action;
            // Nine digits at most, 999999999, fit an int, so std::stoi below cannot throw. The
            // action is read before the coordinates because readNumbers expects to find nothing
            // after them.
            const bool known = (in >> idText) && idText.size() <= 9
                               && idText.find_first_not_of("0123456789") == std::string::npos && (in >> action)
                               && (action == "down" || action == "move" || action == "up" || action == "cancel");
            if (!known || !readNumbers(in, n, 2))
                return fail("finger wants ID down|move|up|cancel X Y");
            command.kind = ScriptCommand::Kind::FINGER;
            command.finger = std::stoi(idText);
            using Action = ScriptCommand::FingerAction;
            command.fingerAction = action == "down"   ? Action::DOWN
                                   : action == "move" ? Action::MOVE
                                   : action == "up"   ? Action::UP
                                                      : Action::CANCEL;
            command.from = engine::Vec2(static_cast<float>(n[0]), static_cast<float>(n[1]));
        } else if (word == "key") {
            std::string key, rest;
            if (!(in >> key) || key != "back" || (in >> rest))
                return fail("key wants back");
            command.kind = ScriptCommand::Kind::KEY;
        } else if (word == "tap-frame" || word == "expect-frame") {
            if (!readWord(in, command.text))
                return fail(word + " wants one frame NAME");
            command.kind = word == "tap-frame" ? ScriptCommand::Kind::TAP_FRAME : ScriptCommand::Kind::EXPECT_FRAME;
        } else if (word == "wait-for-frame") {
            command.kind = ScriptCommand::Kind::WAIT_FOR_FRAME;
            command.seconds = ScriptCommand::DEFAULT_TIMEOUT;
            std::string timeout;
            std::string rest;
            // A missing timeout is fine and leaves `timeout` empty; only a second word after the
            // name makes the line wrong.
            if (!(in >> command.text) || ((in >> timeout) && (in >> rest)))
                return fail("wait-for-frame wants NAME [TIMEOUT]");
            if (!timeout.empty()) {
                // The timeout was read as a word, so it gets a stream of its own. "5s" is refused,
                // because the s is left over after the number.
                std::istringstream number(timeout);
                if (!readNumbers(number, &command.seconds, 1) || !isDuration(command.seconds))
                    return fail("wait-for-frame wants a TIMEOUT in seconds from 0 to 86400");
            }
        } else if (word == "tap-tag") {
            std::string path;
            if (!readWord(in, path) || !readTagPath(path, command.tags))
                return fail("tap-tag wants a tag path such as 1/9 (whole numbers joined by '/')");
            command.kind = ScriptCommand::Kind::TAP_TAG;
        } else if (word == "expect-text") {
            command.text = restOfLine(in);
            if (command.text.empty())
                return fail("expect-text wants a TEXT");
            command.kind = ScriptCommand::Kind::EXPECT_TEXT;
        } else if (word == "expect-scene") {
            if (!readWord(in, command.text))
                return fail("expect-scene wants one CLASS");
            command.kind = ScriptCommand::Kind::EXPECT_SCENE;
        } else if (word == "expect-saved") {
            // The key is one word and the value is the rest of the line, which may hold spaces. A
            // missing key leaves the value empty too, so one test covers both.
            command.value = (in >> command.text) ? restOfLine(in) : std::string();
            if (command.value.empty())
                return fail("expect-saved wants KEY VALUE");
            command.kind = ScriptCommand::Kind::EXPECT_SAVED;
        } else if (word == "find-target") {
            std::string rest;
            if (in >> rest)
                return fail("find-target takes nothing after it");
            command.kind = ScriptCommand::Kind::FIND_TARGET;
        } else {
            return fail("unknown command '" + word + "'");
        }
        // Reached only when the branch accepted its arguments, so a bad line adds no command.
        commands.push_back(command);
    }
    return true;
}

std::optional<std::uint32_t> scriptSeed(const std::vector<ScriptCommand>& commands)
{
    // The first seed command counts, wherever it stands in the script. The cast is exact, since
    // parseScript limits the number to 32 bits.
    for (const ScriptCommand& command : commands)
        if (command.kind == ScriptCommand::Kind::SEED)
            return static_cast<std::uint32_t>(command.number);
    return std::nullopt;
}

bool readScriptFile(const std::string& file, std::vector<ScriptCommand>& commands, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read script '" + file + "'";
        return false;
    }
    std::ostringstream text;
    // A folder opens but does not read; an empty file reads nothing and is fine.
    if (in.peek() != std::ifstream::traits_type::eof())
        text << in.rdbuf();
    // Reaching the end of the file is no failure, so an empty file passes and gives an empty
    // script.
    if (in.bad() || (in.fail() && !in.eof())) {
        error = "cannot read script '" + file + "'";
        return false;
    }
    return parseScript(text.str(), file, commands, error);
}
