// The script reader: any text is read into commands or refused with a line.

#include "FuzzSupport.h"

#include "Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!parseScript(fuzz::asText(data, size), "fuzz.txt", commands, error))
        fuzz::require(!error.empty(), "a refused script says why");
    return 0;
}
