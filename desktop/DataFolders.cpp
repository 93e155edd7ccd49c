#include "DataFolders.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHostJar = "shyglimpse-host.jar";

bool isFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string canonicalFolder(const fs::path& path)
{
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

} // namespace

DataFolders findDataBeside(const std::string& executable)
{
    std::error_code error;
    const fs::path program = fs::canonical(executable, error);
    if (error)
        return {};
    const fs::path prefix = program.parent_path().parent_path();
    const fs::path data = prefix / "share" / "shyglimpse";
    // The launch loads its sheets from plist/: a folder without it is not the game's.
    if (!isFolder(data / "plist"))
        return {};
    DataFolders folders;
    folders.resources = canonicalFolder(data);
    // Installed, the cooked pictures lie inside the data; in the build tree the data
    // is the checkout's and the pictures are cooked into the build.
    for (const fs::path& cooked : {data / "cooked", prefix / "cooked"}) {
        if (isFolder(cooked)) {
            folders.cooked = canonicalFolder(cooked);
            break;
        }
    }
    for (const fs::path& jar : {data / "java" / kHostJar, prefix / "host" / kHostJar}) {
        std::error_code missing;
        if (fs::is_regular_file(jar, missing)) {
            folders.hostJar = jar.string();
            break;
        }
    }
    return folders;
}

std::string runningExecutable()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}
