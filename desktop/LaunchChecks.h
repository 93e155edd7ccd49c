#pragma once
// What a run needs, checked before anything starts: the scene name, the game's
// data set and every file and folder the run will write. A run that cannot finish
// should say so at once, not after the application and the Java host are up;
// nor may it wait for ever on a pipe named where a file belongs.

#include "ProgramOptions.h"
#include "Script.h"

#include <string>
#include <vector>

// Why `resourceRoot` cannot be the game's data set (every sheet the launch loads
// is found under it), or empty.
std::string whyNotResourceRoot(const std::string& resourceRoot);
// Why `file` cannot be written, or empty: it must be a regular file or not exist
// yet, in a folder that exists and is writable.
std::string whyNotOutputFile(const std::string& file);
// Why `folder` is not a writable folder after making it where it is missing, or empty.
std::string whyNotWritableFolder(const std::string& folder);
// The scene, the data set under `resourceRoot`, the writable folder (made when
// missing) and the files of the options and of the script; `error` names the
// option or the script's line, and the path.
bool checkBeforeLaunch(const ProgramOptions& options, const std::vector<ScriptCommand>& script,
                       const std::string& resourceRoot, std::string& error);
