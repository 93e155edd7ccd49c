// The script reader: any text is read into commands or refused with a line that
// names the file; what it reads is in the order of the lines.

#include "FuzzSupport.h"

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(fuzz::asText(data, size), "fuzz.txt", commands, error)) {
        fuzz::require(error.rfind("fuzz.txt:", 0) == 0, "a refused script names the file and says why");
        return 0;
    }
    int line = 0;
    for (const ScriptCommand& command : commands) {
        fuzz::require(command.line > line, "each command comes from a line after the one before");
        line = command.line;
    }
    return 0;
}
