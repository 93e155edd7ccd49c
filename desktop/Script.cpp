#include "Script.h"

#include <cmath>
#include <sstream>

namespace {

bool readNumbers(std::istringstream& in, double* out, int count)
{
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

} // namespace

bool parseScript(const std::string& text, const std::string& fileName, std::vector<ScriptCommand>& commands,
                 std::string& error)
{
    std::istringstream lines(text);
    std::string lineText;
    int lineNumber = 0;
    while (std::getline(lines, lineText)) {
        ++lineNumber;
        const auto hash = lineText.find('#');
        if (hash != std::string::npos)
            lineText.erase(hash);
        std::istringstream in(lineText);
        std::string word;
        if (!(in >> word))
            continue;
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        ScriptCommand command{ScriptCommand::Kind::WAIT, lineNumber, {}, {}, 0, {}};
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
        } else {
            return fail("unknown command '" + word + "'");
        }
        commands.push_back(command);
    }
    return true;
}
