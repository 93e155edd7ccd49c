/*
 * Ties a temporary folder to the life of an object: create() makes it and stores its path, and the
 * destructor removes it if a path was stored.
 */
#include "ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

ScratchDirectory::~ScratchDirectory()
{
    if (path.empty())
        return;
    // With an error code remove_all reports a failure there instead of throwing, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

bool ScratchDirectory::create(std::string& error)
{
    std::error_code failure;
    const std::filesystem::path base = std::filesystem::temp_directory_path(failure);
    if (failure) {
        error = "no temporary directory: " + failure.message();
        return false;
    }
    const std::string pattern = (base / "shyglimpse-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer ending
    // in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error = "cannot make a folder in '" + base.string() + "': " + std::strerror(errno);
        return false;
    }
    path = name.data();
    return true;
}
