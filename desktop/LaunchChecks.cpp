/*
 * Checks folders and files on disk without creating or opening them. checkBeforeLaunch runs the
 * checks in turn and stops at the first failure, whose text is left in the error string. The
 * filesystem queries take an error code, so a path that cannot be examined counts as a failed test
 * instead of throwing.
 */
#include "LaunchChecks.h"

#include "ResourceManifest.h"
#include "SceneCatalogue.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Creating a file in a folder takes both the write and the search permission on it.
bool isWritableFolder(const fs::path& folder)
{
    std::error_code failure;
    return fs::is_directory(folder, failure) && access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

bool checkResourceRoot(const std::string& resourceRoot, std::string& error)
{
    std::error_code failure;
    if (!fs::is_directory(resourceRoot, failure)) {
        error = "the resource folder '" + resourceRoot + "' does not exist";
        return false;
    }
    for (const char* sheet : manifest::kLaunchSpriteSheets) {
        const fs::path plist = fs::path(resourceRoot) / manifest::kSheetFolder / sheet;
        if (!fs::is_regular_file(plist, failure)) {
            error = "the resource folder '" + resourceRoot + "' does not hold the game's data (no "
                    + (fs::path(manifest::kSheetFolder) / sheet).string() + ")";
            return false;
        }
    }
    return true;
}

bool checkOutputFile(const std::string& file, std::string& error)
{
    std::error_code failure;
    if (fs::is_directory(file, failure)) {
        error = "cannot write '" + file + "': it is a folder";
        return false;
    }
    fs::path folder = fs::path(file).parent_path();
    // A bare name such as "out.png" has no parent path and means the current folder.
    if (folder.empty())
        folder = ".";
    // Comes before the next test, which would also fail for a plain file but report it as missing.
    if (fs::exists(folder, failure) && !fs::is_directory(folder, failure)) {
        error = "cannot write '" + file + "': '" + folder.string() + "' is not a folder";
        return false;
    }
    if (!fs::is_directory(folder, failure)) {
        error = "cannot write '" + file + "': the folder '" + folder.string() + "' does not exist";
        return false;
    }
    if (!isWritableFolder(folder)) {
        error = "cannot write '" + file + "': the folder '" + folder.string() + "' is not writable";
        return false;
    }
    return true;
}

bool checkBeforeLaunch(const ProgramOptions& options, const std::vector<ScriptCommand>& script,
                       const std::string& resourceRoot, std::string& error)
{
    if (!options.scene.empty() && !isKnownScene(options.scene, error))
        return false;
    if (!checkResourceRoot(resourceRoot, error))
        return false;
    // An empty name means that the option is not in use.
    for (const std::string* file : {&options.dumpFile, &options.screenshotFile, &options.traceFile,
                                    &options.recordFile, &options.previewFile})
        if (!file->empty() && !checkOutputFile(*file, error))
            return false;
    // The folder must already exist, unlike the files above, for which only the parent has to.
    if (!options.screensDir.empty() && !isWritableFolder(options.screensDir)) {
        error = "cannot write into '" + options.screensDir + "': not a writable folder";
        return false;
    }
    // Only these two kinds of command are checked for a file. The script's name and line are put
    // in front, as in "play.txt:12: cannot write ...", to show which command is meant.
    for (const ScriptCommand& command : script)
        if ((command.kind == ScriptCommand::Kind::DUMP || command.kind == ScriptCommand::Kind::SCREENSHOT)
            && !checkOutputFile(command.file, error)) {
            error = options.scriptFile + ":" + std::to_string(command.line) + ": " + error;
            return false;
        }
    return true;
}
