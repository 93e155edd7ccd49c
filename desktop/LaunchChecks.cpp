/*
 * Checks a run's scene name and paths before launch and turns the first problem found into one
 * message for the user. The whyNot functions share a convention: an empty string means the path
 * will do, other text is the reason it will not. checkBeforeLaunch asks them in turn, stops at the
 * first reason and puts the option or script line and the path in front of it. Lookups report
 * through std::error_code, so a failed one becomes a reason instead of an exception.
 */
#include "LaunchChecks.h"

#include "ResourceManifest.h"
#include "SceneCatalogue.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Creating a file in a folder takes search permission as well as write permission, hence X_OK
// beside W_OK.
bool isWritableFolder(const fs::path& folder)
{
    std::error_code failure;
    return fs::is_directory(folder, failure) && access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

} // namespace

std::string whyNotResourceRoot(const std::string& resourceRoot)
{
    std::error_code failure;
    const fs::file_status status = fs::status(resourceRoot, failure);
    if (!fs::exists(status))
        return "no such folder";
    if (!fs::is_directory(status))
        return "not a folder";
    // One missing sheet is enough to refuse the root; the message gives that sheet's path relative
    // to the root.
    for (const char* sheet : manifest::kLaunchSpriteSheets) {
        const fs::path plist = fs::path(resourceRoot) / manifest::kSheetFolder / sheet;
        if (!fs::is_regular_file(plist, failure))
            return "it does not hold the game's data (no " + (fs::path(manifest::kSheetFolder) / sheet).string() + ")";
    }
    return {};
}

std::string whyNotOutputFile(const std::string& file)
{
    std::error_code failure;
    const fs::file_status status = fs::status(file, failure);
    // The status is that of a link's target, so a link to a folder is refused here too.
    if (fs::is_directory(status))
        return "it is a folder";
    // A device such as /dev/null exists without being a regular file, so it is refused like a
    // pipe.
    if (fs::exists(status) && !fs::is_regular_file(status))
        return "it is not a regular file";
    // A bare name such as out.png has an empty parent path and means the current folder.
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty())
        folder = ".";
    // Asked before the test for a missing folder: for notes.txt/out.png, where notes.txt is a
    // file, the user reads that it is not a folder rather than that it does not exist.
    if (fs::exists(folder, failure) && !fs::is_directory(folder, failure))
        return quoted(folder.string()) + " is not a folder";
    if (!fs::is_directory(folder, failure))
        return "the folder " + quoted(folder.string()) + " does not exist";
    if (!isWritableFolder(folder))
        return "the folder " + quoted(folder.string()) + " is not writable";
    return {};
}

std::string whyNotWritableFolder(const std::string& folder)
{
    std::error_code failure;
    const fs::file_status status = fs::status(folder, failure);
    if (fs::exists(status) && !fs::is_directory(status))
        return "not a folder";
    // create_directories makes missing parents too. It also returns false when there was nothing
    // to make, so it is called only after the path is known to be absent.
    if (!fs::exists(status) && !fs::create_directories(folder, failure))
        return "cannot be made (" + failure.message() + ")";
    if (!isWritableFolder(folder))
        return "not a writable folder";
    return {};
}

bool checkBeforeLaunch(const ProgramOptions& options, const std::vector<ScriptCommand>& script,
                       const std::string& resourceRoot, std::string& error)
{
    if (!options.scene.empty() && !isKnownScene(options.scene, error))
        return false;
    // Returns false in every case, so that a failed check can set the message and leave in one
    // statement.
    auto refuse = [&error](const std::string& what, const std::string& path, const std::string& why) {
        error = what + " " + quoted(path) + ": " + why;
        return false;
    };
    // Without --resources the user typed no path, so the message speaks of the resource folder
    // instead of an option.
    if (std::string why = whyNotResourceRoot(resourceRoot); !why.empty())
        return refuse(options.resourceDir.empty() ? "the resource folder" : "--resources", resourceRoot, why);
    // The pairs point at the option strings rather than copying them; an empty string means that
    // the option was not given.
    for (const auto& [option, file] : {std::pair{"--dump", &options.dumpFile},
                                       std::pair{"--screenshot", &options.screenshotFile},
                                       std::pair{"--trace", &options.traceFile},
                                       std::pair{"--record", &options.recordFile},
                                       std::pair{"--preview-stage", &options.previewFile}})
        if (!file->empty())
            if (std::string why = whyNotOutputFile(*file); !why.empty())
                return refuse(option, *file, why);
    // Unlike the --writable folder, this one is not made here: it has to exist already.
    if (!options.screensDir.empty() && !isWritableFolder(options.screensDir))
        return refuse("--screens", options.screensDir, "not a writable folder");
    // Files named inside the script are checked as well, so a bad path on its last line stops the
    // run before its first. The message starts with the place, as in play.txt:12: dump
    // 'out/tree.json': the folder 'out' does not exist.
    for (const ScriptCommand& command : script)
        if (command.kind == ScriptCommand::Kind::DUMP || command.kind == ScriptCommand::Kind::SCREENSHOT)
            if (std::string why = whyNotOutputFile(command.text()); !why.empty())
                return refuse(options.scriptFile + ":" + std::to_string(command.line) + ": " +
                                  (command.kind == ScriptCommand::Kind::DUMP ? "dump" : "screenshot"),
                              command.text(), why);
    // Last: a folder is made only for a run that is otherwise good to go.
    if (!options.writableDir.empty())
        if (std::string why = whyNotWritableFolder(options.writableDir); !why.empty())
            return refuse("--writable", options.writableDir, why);
    return true;
}
