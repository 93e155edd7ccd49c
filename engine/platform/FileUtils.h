#pragma once
// Finding and reading the game's files, and writing into its writable directory.
//
// A name is looked up under the resource root: root/<search path>/name for each
// search path in order, then root/name. Absolute names are accepted only inside
// the resource root or the writable directory. Names never leave those two
// directories: a name whose ".." parts climb above the root, an absolute path
// elsewhere, or a link that resolves outside is refused with one error line
// and reads as not found.
//
// The whole engine runs on the main thread; nothing here locks.

#include "engine/data/Value.h"

#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Default: the environment variable SHYGLIMPSE_RESOURCE_DIR, else share/shyglimpse
    // beside the running program's folder (../share/shyglimpse from bin/); no path is
    // compiled in. Kept absolute, without a trailing '/'.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_resourceRoot; }

    // Folder names relative to the resource root ("images", "plist/"), tried in
    // order. A path that would leave the root is dropped with an error line.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    void addSearchPath(const std::string& path, bool front = false);

    // Default: $XDG_DATA_HOME/shyglimpse, else ~/.local/share/shyglimpse.
    // Created when first asked for; always ends with '/'.
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    // The absolute path of an existing regular file, or "" when there is none
    // (not logged: callers know the context). Refused names are logged.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Empty when the file is not found or cannot be read (not logged).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<unsigned char> getDataFromFile(const std::string& name) const;

    // Reads a property list. On failure: false, `out` null and one error line
    // naming the file (and the key path where the list is malformed).
    bool readPropertyList(const std::string& name, Value& out) const;
    // An empty result plus one error line when the file is missing, malformed
    // or its root is of the other kind.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;

    // Replaces the file atomically and durably through AtomicFileWriter: after a
    // crash the file holds the old or the new text, never a mix, and after a
    // failed write the old text. The path must lie inside the writable directory
    // (a relative path is taken inside it). False and an error line on failure.
    bool writeStringToFile(const std::string& text, const std::string& pathInWritableDir) const;

    // "dir/sub/file.png" -> "dir/sub/"; "" when there is no '/'.
    std::string getDirectoryOf(const std::string& fullPath) const;

private:
    FileUtils();

    enum class Lookup { Found, NotFound, Refused };
    Lookup resolve(const std::string& name, std::string& fullPath) const;
    bool isExistingFileInside(const std::string& candidate, const std::string& root, Lookup& outcome) const;
    const std::string& writableDirectory() const;

    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writableDir; // without the trailing '/'
    mutable bool m_writableCreated = false;
};

} // namespace engine
