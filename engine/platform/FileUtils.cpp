/*
 * Turns file names into absolute paths under the resource root or the writable directory, and
 * reads or writes files there. Reads go through resolve, which checks the name as text first and
 * then, in isExistingFileInside, where its links really lead. The three outcomes of Lookup let
 * callers log a refused name differently from a missing one. Both directories are stored
 * normalized and without a trailing slash, which the prefix test in isInside depends on.
 */
#include "engine/platform/FileUtils.h"

#include "engine/base/Log.h"
#include "engine/platform/AtomicFileWriter.h"
#include "engine/data/Plist.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <unistd.h>


namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kModule = "FileUtils";

// Where an installed program keeps its data, and where the build links the checkout's:
// share/shyglimpse beside the folder of the running executable (bin/, or a build folder).
std::string dataBesideExecutable()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return ".";
    // The first parent_path drops the program's name, the second its folder: /opt/game/bin/app
    // gives /opt/game/share/shyglimpse.
    return (self.parent_path().parent_path() / "share" / "shyglimpse").string();
}

// Absolute, lexically normal, without a trailing '/' (except for "/" itself).
std::string normalDirectory(const std::string& dir)
{
    std::error_code ignored;
    fs::path path = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ignored).lexically_normal();
    std::string text = path.string();
    // lexically_normal keeps a trailing slash ("/data/res/" stays as it is), so it is cut here;
    // the size test leaves "/" whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

// Compares text only, so both paths must already be normalized. The character after the prefix
// must be a slash: with root "/data/res", "/data/res/a" is inside but "/data/resources/a" is not.
// The root "/" needs its own case because it already ends in the slash that is looked for.
bool isInside(const std::string& path, const std::string& root)
{
    if (root == "/")
        return !path.empty() && path.front() == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// A relative path whose ".." parts climb above the directory it is joined to.
bool climbsOut(const fs::path& relative)
{
    // Normalizing moves any ".." that cannot be cancelled to the front, so the first part decides:
    // "a/../b" becomes "b" and stays, "a/../../b" becomes "../b" and climbs out.
    const fs::path normal = relative.lexically_normal();
    return !normal.empty() && *normal.begin() == "..";
}

// Resolves every link in the path. The path must exist; a missing one gives "", which callers have
// to treat as a failure.
std::string canonicalOrEmpty(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(path, error);
    return error ? std::string() : canonical.string();
}

std::string defaultWritableDirectory()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over like an unset one, since the result would then depend on the
    // working directory.
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/shyglimpse";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return std::string(home) + "/.local/share/shyglimpse";
}

bool readWholeFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

FileUtils& FileUtils::getInstance()
{
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils()
{
    const char* fromEnvironment = std::getenv("SHYGLIMPSE_RESOURCE_DIR");
    // A variable that is set but empty counts as unset.
    setResourceRoot(fromEnvironment && fromEnvironment[0] ? fromEnvironment : dataBesideExecutable());
    m_writableDir = normalDirectory(defaultWritableDirectory());
}

void FileUtils::setResourceRoot(const std::string& dir)
{
    m_resourceRoot = normalDirectory(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    m_searchPaths.clear();
    for (const std::string& path : paths)
        addSearchPath(path);
}

// Stores each path relative to the root, either empty (the root itself) or ending in a slash, so
// that resolve can join the pieces without looking at them. With root "/data/res", both "images"
// and "/data/res/images/" are stored as "images/", and "." as "".
void FileUtils::addSearchPath(const std::string& path, bool front)
{
    fs::path relative(path);
    if (relative.is_absolute()) {
        const std::string absolute = normalDirectory(path);
        // An absolute path is measured against the root of this moment, so the resource root has
        // to be set before such paths are added. Entries already stored are relative and follow a
        // later change of root.
        if (!isInside(absolute, m_resourceRoot)) {
            logError(kModule, "search path \"%s\" is outside the resource root %s; ignored", path.c_str(),
                     m_resourceRoot.c_str());
            return;
        }
        relative = fs::path(absolute).lexically_relative(m_resourceRoot);
    }
    if (climbsOut(relative)) {
        logError(kModule, "search path \"%s\" leaves the resource root; ignored", path.c_str());
        return;
    }
    std::string normal = relative.lexically_normal().string();
    if (normal == ".")
        normal.clear();
    if (!normal.empty() && normal.back() != '/')
        normal += '/';
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), normal);
    else
        m_searchPaths.push_back(normal);
}

void FileUtils::setWritablePath(const std::string& dir)
{
    m_writableDir = normalDirectory(dir);
    // The new directory may not exist yet, so the next use has to create it.
    m_writableCreated = false;
}

// Creates the directory on first use. If that fails the path is returned all the same, and the
// flag stays false, so each later call tries again and logs again.
const std::string& FileUtils::writableDirectory() const
{
    if (!m_writableCreated) {
        std::error_code error;
        fs::create_directories(m_writableDir, error);
        if (error)
            logError(kModule, "cannot create the writable directory %s: %s", m_writableDir.c_str(),
                     error.message().c_str());
        else
            m_writableCreated = true;
    }
    return m_writableDir;
}

std::string FileUtils::getWritablePath() const
{
    const std::string& dir = writableDirectory();
    return dir == "/" ? dir : dir + "/";
}

// Leaves outcome untouched when the candidate is not a regular file, so resolve can go on to the
// next search path. Found and Refused are both final.
bool FileUtils::isExistingFileInside(const std::string& candidate, const std::string& root, Lookup& outcome) const
{
    std::error_code error;
    if (!fs::is_regular_file(candidate, error))
        return false;
    // The name may be a link; what it finally points at must stay inside the root too.
    const std::string real = canonicalOrEmpty(candidate);
    const std::string realRoot = canonicalOrEmpty(root);
    // An empty realRoot must be caught before isInside, which would find every absolute path
    // inside an empty root.
    if (real.empty() || realRoot.empty() || !isInside(real, realRoot)) {
        outcome = Lookup::Refused;
        return false;
    }
    outcome = Lookup::Found;
    return true;
}

// Sets fullPath only when the result is Found. It logs nothing about the name itself; that is left
// to the callers, which word their own messages.
FileUtils::Lookup FileUtils::resolve(const std::string& name, std::string& fullPath) const
{
    fullPath.clear();
    if (name.empty())
        return Lookup::NotFound;
    Lookup outcome = Lookup::NotFound;
    const fs::path path(name);
    if (path.is_absolute()) {
        const std::string normal = path.lexically_normal().string();
        const std::string* root = nullptr;
        // The resource root is tried first, so writableDirectory, which may create its folder,
        // runs only for absolute names outside that root.
        if (isInside(normal, m_resourceRoot))
            root = &m_resourceRoot;
        else if (isInside(normal, writableDirectory()))
            root = &m_writableDir;
        else
            return Lookup::Refused;
        if (isExistingFileInside(normal, *root, outcome))
            fullPath = normal;
        return outcome;
    }
    if (climbsOut(path))
        return Lookup::Refused;
    const std::string relative = path.lexically_normal().string();
    for (const std::string& searchPath : m_searchPaths) {
        // A stored search path brings its own slash: "/data/res" + "/" + "images/" + "a.png". An
        // empty one gives "/data/res/a.png".
        const std::string candidate = m_resourceRoot + "/" + searchPath + relative;
        if (isExistingFileInside(candidate, m_resourceRoot, outcome)) {
            fullPath = candidate;
            return outcome;
        }
        // A link leading out of the root ends the search, rather than letting a file of the same
        // name in a later folder take its place.
        if (outcome == Lookup::Refused)
            return outcome;
    }
    const std::string candidate = m_resourceRoot + "/" + relative;
    if (isExistingFileInside(candidate, m_resourceRoot, outcome))
        fullPath = candidate;
    return outcome;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    std::string fullPath;
    if (resolve(name, fullPath) == Lookup::Refused)
        logError(kModule, "%s: refused, the name leads outside the resource and writable directories", name.c_str());
    return fullPath;
}

// A refused name reads as false here, but still logs its error line through fullPathForFilename.
bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

// An empty file and a missing one give the same result; use isFileExist where the difference
// matters.
std::string FileUtils::getStringFromFile(const std::string& name) const
{
    const std::string path = fullPathForFilename(name);
    std::string text;
    if (path.empty() || !readWholeFile(path, text))
        return {};
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& name) const
{
    const std::string text = getStringFromFile(name);
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Calls resolve directly instead of fullPathForFilename, because the latter returns "" for both
// refused and missing names, and each needs its own single error line here.
bool FileUtils::readPropertyList(const std::string& name, Value& out) const
{
    out = Value();
    std::string path;
    const Lookup lookup = resolve(name, path);
    if (lookup == Lookup::Refused) {
        logError(kModule, "%s: refused, the name leads outside the resource and writable directories", name.c_str());
        return false;
    }
    if (lookup == Lookup::NotFound) {
        logError(kModule, "%s: file not found", name.c_str());
        return false;
    }
    std::string text;
    if (!readWholeFile(path, text)) {
        logError(kModule, "%s: cannot read %s", name.c_str(), path.c_str());
        return false;
    }
    std::string error;
    if (!parsePlist(text, out, error)) {
        logError(kModule, "%s: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const
{
    Value root;
    if (!readPropertyList(name, root))
        return {};
    // An empty map can also be a valid file's content; only the error line tells the two apart.
    if (root.getType() != Value::Type::MAP) {
        logError(kModule, "%s: the root is not a dictionary", name.c_str());
        return {};
    }
    return std::move(root.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const
{
    Value root;
    if (!readPropertyList(name, root))
        return {};
    if (root.getType() != Value::Type::VECTOR) {
        logError(kModule, "%s: the root is not an array", name.c_str());
        return {};
    }
    return std::move(root.asValueVector());
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& pathInWritableDir) const
{
    const std::string& writable = writableDirectory();
    const fs::path given(pathInWritableDir);
    // Normalizing comes before the checks, so "a/../../x" is judged by where it ends up. The
    // writable directory itself and names ending in a slash are refused, as neither names a file.
    const std::string target =
        (given.is_absolute() ? given : fs::path(writable) / given).lexically_normal().string();
    if (target == writable || !isInside(target, writable) || target.back() == '/') {
        logError(kModule, "%s: refused, writes go only to files inside %s", pathInWritableDir.c_str(),
                 writable.c_str());
        return false;
    }
    const std::string dir = getDirectoryOf(target);
    std::error_code error;
    fs::create_directories(dir, error);
    // canonicalOrEmpty gives "" for a missing folder, so the subfolders have to be created before
    // this comparison. Both sides are resolved, which lets the writable directory itself be
    // reached through a link.
    const std::string realDir = canonicalOrEmpty(dir);
    if (error || realDir.empty() || !isInside(realDir, canonicalOrEmpty(writable))) {
        logError(kModule, "%s: refused, its directory is not inside %s", pathInWritableDir.c_str(), writable.c_str());
        return false;
    }

    std::string problem;
    if (!AtomicFileWriter::replace(target, text, problem)) {
        logError(kModule, "%s: %s", target.c_str(), problem.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getDirectoryOf(const std::string& fullPath) const
{
    const std::size_t slash = fullPath.rfind('/');
    // The slash is kept, so a file name can be appended directly.
    return slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
}

} // namespace engine
