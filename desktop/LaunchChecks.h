#pragma once
// What a run needs, checked before anything starts: the scene name, the game's
// data set and every file the run will write. A run that cannot finish should say
// so at once, not after the application and the Java host are up.

#include "ProgramOptions.h"
#include "Script.h"

#include <string>
#include <vector>

// `resourceRoot` holds the game's data set: every sheet the launch loads is found under it.
bool checkResourceRoot(const std::string& resourceRoot, std::string& error);
// `file` can be written: its folder exists, is a folder and is writable.
bool checkOutputFile(const std::string& file, std::string& error);
// The scene, the data set under `resourceRoot` and the files of the options and of the script.
bool checkBeforeLaunch(const ProgramOptions& options, const std::vector<ScriptCommand>& script,
                       const std::string& resourceRoot, std::string& error);
