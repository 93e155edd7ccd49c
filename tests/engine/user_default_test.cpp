/*
 * Checks that UserDefault brings its entries back exactly after a flush to its XML file and a
 * restart. Tests set values on the singleton, flush, call restart() and read from the store it
 * returns. The flush has to come before the restart, because values that were only set are lost.
 * Files that cannot be read are moved aside and the store begins from defaults. The last test
 * kills a child process during its flushes to show that the file is replaced whole.
 */
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include "support/LogCapture.h"

#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

// Binary mode keeps line endings as stored, so contents compare byte for byte. A file that cannot
// be opened reads as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Settings : public StoreFixture {
protected:
    static UserDefault& restart() { return restartStore(); }
};

TEST_F(Settings, TypedEntriesSurviveFlushAndRestart)
{
    EXPECT_EQ(UserDefault::getFilePath(), m_dir + "/UserDefault.xml");
    UserDefault& fresh = UserDefault::getInstance();
    EXPECT_TRUE(fresh.getBoolForKey("sound_state", true));
    EXPECT_EQ(fresh.getIntegerForKey("playCount", 7), 7);
    EXPECT_EQ(fresh.getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(fresh.getStringForKey("name", "none"), "none");

    // Holds what XML handles badly: markup characters, a CR LF that a parser would turn into a
    // bare LF, and \x01, which XML 1.0 cannot hold at all. Getting it back unchanged needs an
    // encoding of the store's own.
    const std::string text = "a & b < c > \"d\" 'e'\r\n\ttab 見つけて \x01";
    fresh.setBoolForKey("flag", true);
    // The smallest int, written as a difference because 2147483648 does not fit an int literal.
    fresh.setIntegerForKey("int", -2147483647 - 1);
    fresh.setFloatForKey("third", 1.0f / 3.0f);
    // Rounds to the smallest positive float. Text with a fixed number of decimals would read back
    // as 0.
    fresh.setFloatForKey("tiny", 1e-45f);
    // The sum is 0.30000000000000004, not 0.3, so it survives only if all 17 digits are written.
    fresh.setDoubleForKey("double", 0.1 + 0.2);
    fresh.setStringForKey("text", text);
    fresh.setStringForKey("empty", "");
    fresh.setStringForKey("number text", "12abc");
    fresh.setIntegerForKey("key \"quoted\" & <odd>\n\tend", 9);
    fresh.setIntegerForKey("gone", 1);
    fresh.deleteValueForKey("gone");
    fresh.flush();
    fresh.setIntegerForKey("unflushed", 5); // setters alone never reach the file

    UserDefault& store = restart();
    EXPECT_TRUE(store.getBoolForKey("flag"));
    EXPECT_EQ(store.getIntegerForKey("int"), -2147483647 - 1);
    EXPECT_EQ(store.getFloatForKey("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.getFloatForKey("tiny"), 1e-45f);
    EXPECT_EQ(store.getDoubleForKey("double"), 0.1 + 0.2);
    EXPECT_EQ(store.getStringForKey("text"), text);
    // A stored empty string is not a missing entry, so the default is not used.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_EQ(store.getIntegerForKey("key \"quoted\" & <odd>\n\tend"), 9);
    EXPECT_EQ(store.getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("unflushed", -1), -1);

    // Entries convert between types with the value rules.
    EXPECT_EQ(store.getIntegerForKey("flag"), 1);
    EXPECT_EQ(store.getStringForKey("flag"), "true");
    // The number is read up to the first character that does not fit: "12abc" gives 12.
    EXPECT_EQ(store.getIntegerForKey("number text"), 12);
    EXPECT_TRUE(store.getBoolForKey("number text"));
    EXPECT_EQ(store.getIntegerForKey("third"), 0);
    // The entry exists and an empty string is false, so the default of true does not apply.
    EXPECT_FALSE(store.getBoolForKey("empty", true));
}

TEST_F(Settings, WhitespaceOnlyStringsSurviveFlushAndRestart)
{
    // XML readers commonly drop text made only of white space, which would turn these values into
    // empty strings.
    const std::string values[] = {" ", "  ", "\n", "\t", "\r\n", " \t\n "};
    UserDefault& fresh = UserDefault::getInstance();
    for (std::size_t i = 0; i < std::size(values); ++i)
        fresh.setStringForKey(("ws" + std::to_string(i)).c_str(), values[i]);
    fresh.flush();
    UserDefault& store = restart();
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store.getStringForKey(("ws" + std::to_string(i)).c_str(), "default"), values[i]) << i;
}

TEST_F(Settings, BrokenFileIsSetAsideAndTheStoreStartsFromDefaults)
{
    const std::string path = UserDefault::getFilePath();
    // In order: cut off before the closing tag, a value that is no integer, an entry without a
    // key, a wrong root element, and an empty file. The position decides the name each is set
    // aside under.
    const std::string broken[] = {
        "<userDefaultRoot><integer key=\"playCount\">3</integer>",
        "<userDefaultRoot><integer key=\"playCount\">abc</integer></userDefaultRoot>",
        "<userDefaultRoot><integer>3</integer></userDefaultRoot>",
        "<plist><dict/></plist>",
        "",
    };
    std::vector<std::string> setAside;
    for (const std::string& contents : broken) {
        SCOPED_TRACE(contents);
        std::ofstream(path, std::ios::binary) << contents;
        LogCapture log;
        UserDefault& store = restart();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_EQ(store.getIntegerForKey("playCount", 42), 42);
        // The file is moved away, not just ignored, so the next flush cannot overwrite it.
        EXPECT_FALSE(fs::exists(path));
        setAside.push_back(contents);

        store.setIntegerForKey("playCount", 1);
        store.flush();
        // After a broken file the store can still save: the value goes to a new file and is read
        // back from there.
        EXPECT_EQ(restart().getIntegerForKey("playCount"), 1);
    }
    // Every broken file is kept, none overwritten.
    EXPECT_EQ(readFile(path + ".broken"), setAside[0]);
    // The first file becomes ".broken" and the following ones ".broken.1" to ".broken.4", each
    // under the next free number.
    for (std::size_t i = 1; i < setAside.size(); ++i)
        EXPECT_EQ(readFile(path + ".broken." + std::to_string(i)), setAside[i]);
}

// The store is filled with one mark everywhere, so a file that mixes two
// flushes shows up as keys with different marks.
void fillWith(UserDefault& store, char mark)
{
    // 300 entries of 100 characters make over 30,000 bytes to write, which gives a kill a chance
    // to land in the middle.
    for (int i = 0; i < 300; ++i)
        store.setStringForKey(("entry" + std::to_string(i)).c_str(), std::string(100, mark));
    store.setIntegerForKey("mark", mark);
}

TEST_F(Settings, CrashDuringFlushLeavesTheOldOrTheNewContents)
{
    fillWith(UserDefault::getInstance(), 'A');
    UserDefault::getInstance().flush();
    for (int run = 0; run < 30; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot return into the test framework and run
        // the remaining tests a second time. Only the signal ends it.
        if (child == 0) {
            UserDefault& store = UserDefault::getInstance();
            for (;;) {
                fillWith(store, 'B');
                store.flush();
                fillWith(store, 'A');
                store.flush();
            }
        }
        // Real sleeps only to vary the moment of the kill.
        usleep(static_cast<useconds_t>(100 + run * 150));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the file is read, so nothing is still
        // writing to it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("run " + std::to_string(run));
        LogCapture log;
        UserDefault& store = restart();
        // A half-written file would be reported as broken. The message after << is evaluated only
        // when the check fails, so front() is not called on an empty list.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        const char mark = static_cast<char>(store.getIntegerForKey("mark"));
        ASSERT_TRUE(mark == 'A' || mark == 'B') << static_cast<int>(mark);
        // The mark comes from the same file, so either letter is accepted as long as all 300
        // entries agree with it.
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(store.getStringForKey(("entry" + std::to_string(i)).c_str()), std::string(100, mark));
    }
    EXPECT_FALSE(fs::exists(UserDefault::getFilePath() + ".broken"));
}

} // namespace
