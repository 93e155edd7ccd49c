#pragma once
// The program's command line from a list of words, as main() gets it.

#include "ProgramOptions.h"

#include <string>
#include <vector>

inline bool parse(const std::vector<std::string>& words, ProgramOptions& options, std::string& error)
{
    std::vector<std::string> storage = {"shyglimpse"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : storage)
        argv.push_back(word.data());
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}
