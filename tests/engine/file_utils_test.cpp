/*
 * Exercises FileUtils against a fixed resource tree and a fresh temporary writable directory: how
 * a name is looked up along the search paths and then from the resource root, which names, links
 * and search paths are refused, and where writes may land. FileUtils is one shared instance, so
 * the fixture points it at the test directories first and puts root and search paths back
 * afterwards. A LogCapture is created just before the calls whose log lines are counted, so that
 * earlier lines stay out of the count.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

std::string makeTempDir()
{
    std::string pattern = (fs::temp_directory_path() / "file_utils_test.XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so on success pattern already holds the real path.
    // Callers take an empty string as failure.
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void writeFile(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // caller reads it back.
    std::ofstream(path, std::ios::binary) << text;
}

class FileLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousRoot = files().getResourceRoot();
        m_previousPaths = files().getSearchPaths();
        m_lookupRoot = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/lookup";
        files().setResourceRoot(m_lookupRoot);
        m_writable = makeTempDir();
        ASSERT_FALSE(m_writable.empty());
        files().setWritablePath(m_writable);
    }
    void TearDown() override
    {
        // The root goes back before the paths because setSearchPaths checks its entries against
        // the current root and drops those outside it.
        files().setResourceRoot(m_previousRoot);
        files().setSearchPaths(m_previousPaths);
        fs::remove_all(m_writable);
    }
    static FileUtils& files() { return FileUtils::getInstance(); }
    std::string contentsOf(const std::string& name) const { return files().getStringFromFile(name); }

    std::string m_lookupRoot;
    std::string m_writable;

private:
    std::string m_previousRoot;
    std::vector<std::string> m_previousPaths;
};

TEST_F(FileLookup, SearchPathsInOrderThenTheNameAsItIs)
{
    files().setSearchPaths({"images", "data/"});
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"images/", "data/"}));
    EXPECT_EQ(contentsOf("both.txt"), "images\n");
    EXPECT_EQ(contentsOf("only_data.txt"), "data-only\n");
    EXPECT_EQ(contentsOf("root_only.txt"), "root-only\n");
    // Found through the images/ search path. The next line reaches the same contents by spelling
    // that directory out from the root.
    EXPECT_EQ(contentsOf("sub/nested.txt"), "nested\n");
    EXPECT_EQ(contentsOf("images/sub/nested.txt"), "nested\n");
    EXPECT_EQ(files().fullPathForFilename("both.txt"), m_lookupRoot + "/images/both.txt");

    // With true the path goes to the front, so data/ now wins over images/ for a name that both
    // hold.
    files().addSearchPath("data", true);
    EXPECT_EQ(contentsOf("both.txt"), "data\n");

    files().setSearchPaths({});
    EXPECT_EQ(contentsOf("both.txt"), "root\n");
    const std::vector<unsigned char> bytes = files().getDataFromFile("both.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "root\n");

    // A name that is merely absent is an ordinary miss and logs nothing, unlike the refused names
    // in the next test.
    LogCapture log;
    EXPECT_EQ(files().fullPathForFilename("absent.txt"), "");
    EXPECT_FALSE(files().isFileExist("absent.txt"));
    EXPECT_FALSE(files().isFileExist("images")); // a directory is not a file
    EXPECT_FALSE(files().isFileExist(""));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileLookup, NamesThatLeaveTheRootsAreRefused)
{
    files().setSearchPaths({"images"});
    const std::string outside = std::string(SHYGLIMPSE_TEST_DATA_DIR) + "/plist/sheet.plist";
    // Each name is tried below images/ and from the root, and escapes by a different route. For
    // example, images/sub/../../../plist climbs out through the search path, while ../plist climbs
    // out only when taken from the root.
    const std::string refused[] = {
        "../plist/sheet.plist",
        "images/../../plist/sheet.plist",
        "sub/../../../plist/sheet.plist",
        outside,
        m_lookupRoot + "/../plist/sheet.plist",
        "/etc/passwd",
    };
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_EQ(contentsOf(name), "");
        // The two lookups are fullPathForFilename and contentsOf. Each logs once although it has
        // two places to try.
        ASSERT_EQ(log.lines.size(), 2u); // one line per lookup
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
    }
    // ".." that stays inside is fine, and so are absolute names inside either root.
    EXPECT_EQ(contentsOf("sub/../both.txt"), "images\n");
    EXPECT_EQ(contentsOf(m_lookupRoot + "/data/only_data.txt"), "data-only\n");
    writeFile(m_writable + "/saved.txt", "saved");
    EXPECT_EQ(contentsOf(m_writable + "/saved.txt"), "saved");
    EXPECT_EQ(contentsOf("saved.txt"), ""); // relative names are resources only
}

TEST_F(FileLookup, LinksPointingOutsideAreRefused)
{
    const std::string root = makeTempDir();
    const std::string secret = makeTempDir();
    ASSERT_FALSE(root.empty() || secret.empty());
    writeFile(secret + "/secret.txt", "secret");
    writeFile(root + "/inside.txt", "inside");
    fs::create_symlink(secret + "/secret.txt", root + "/escape.txt");
    fs::create_directory_symlink(secret, root + "/escape_dir");
    fs::create_symlink(root + "/inside.txt", root + "/alias.txt");
    files().setResourceRoot(root);
    files().setSearchPaths({});

    // A link is judged by where it leads: this one ends inside the root and is followed.
    EXPECT_EQ(contentsOf("alias.txt"), "inside");
    // The second name ends in an ordinary file and leaves the root through a linked directory, so
    // checking just the last component would miss it.
    for (const char* name : {"escape.txt", "escape_dir/secret.txt"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // The fixture removes m_writable alone, so these two go here. remove_all deletes links without
    // following them, which is why secret needs its own call.
    fs::remove_all(root);
    fs::remove_all(secret);
}

TEST_F(FileLookup, SearchPathsOutsideTheRootAreDropped)
{
    LogCapture log;
    files().setSearchPaths({"../plist", "/etc", "images/../data", m_lookupRoot + "/images"});
    // Kept entries are stored relative to the root: images/../data shrinks to data/, and the
    // absolute path becomes images/. The other two are dropped with one line each.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"data/", "images/"}));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FileLookup, WritesStayInsideTheWritableDirectory)
{
    const std::string writable = files().getWritablePath();
    EXPECT_EQ(writable, m_writable + "/");

    EXPECT_TRUE(files().writeStringToFile("first", writable + "note.txt"));
    // A relative target is taken from the writable directory, and the missing nested directory is
    // created on the way.
    EXPECT_TRUE(files().writeStringToFile("second", "nested/note.txt"));
    EXPECT_TRUE(files().writeStringToFile("replaced", writable + "note.txt"));
    EXPECT_EQ(contentsOf(writable + "note.txt"), "replaced");
    EXPECT_EQ(contentsOf(writable + "nested/note.txt"), "second");
    EXPECT_FALSE(fs::exists(writable + "note.txt.tmp"));

    const std::string outsideDir = makeTempDir();
    // The last target is the writable directory itself, which lies inside the bounds but names no
    // file.
    for (const std::string& target : {outsideDir + "/x.txt", std::string("../x.txt"), writable}) {
        SCOPED_TRACE(target);
        LogCapture log;
        EXPECT_FALSE(files().writeStringToFile("nope", target));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_TRUE(fs::is_empty(outsideDir));
    fs::remove_all(outsideDir);

    // Three missing levels are created by setWritablePath. The slash passed in is not doubled, and
    // TearDown removes the tree along with m_writable.
    const std::string fresh = m_writable + "/not/yet/there";
    files().setWritablePath(fresh + "/");
    EXPECT_EQ(files().getWritablePath(), fresh + "/");
    EXPECT_TRUE(fs::is_directory(fresh));
}

} // namespace
