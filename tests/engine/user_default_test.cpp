/*
 * Tests the settings store against its file on disk: values are set in memory, written by a flush,
 * and read back after a restart that makes the store load the file again. Files are also written
 * by hand to see how broken documents, single bad entries, UTF-16 text and links are treated.
 * Reads with a range or of another type are checked for both their result and their log lines. The
 * last tests make a flush fail or kill the writing process, and expect a complete file afterwards.
 */
#include "engine/base/Log.h"
#include "engine/platform/AtomicFileWriter.h"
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
using AtomicFileWriterFault = engine::AtomicFileWriter::Fault;

// Returns the raw bytes, with line ends untouched. A file that can't be opened reads as an empty
// string.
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
    // Nothing is stored yet, so each getter has to return the default it is given.
    EXPECT_TRUE(fresh.getBoolForKey("sound_state", true));
    EXPECT_EQ(fresh.getIntegerForKey("playCount", 7), 7);
    EXPECT_EQ(fresh.getFloatForKey("volume", 0.5f), 0.5f);
    EXPECT_EQ(fresh.getStringForKey("name", "none"), "none");

    // XML needs the markup characters escaped, its parsers turn a plain CR LF into LF, and XML 1.0
    // has no way to write the character 0x01, so this text survives only if the store encodes it.
    const std::string text = "a & b < c > \"d\" 'e'\r\n\ttab 見つけて \x01";
    fresh.setBoolForKey("flag", true);
    fresh.setIntegerForKey("int", -2147483647 - 1);
    fresh.setFloatForKey("third", 1.0f / 3.0f);
    // Rounds to the smallest positive float, which is lost if too few digits are written or small
    // values become zero.
    fresh.setFloatForKey("tiny", 1e-45f);
    // The sum differs from 0.3 in its last bits, so the exact comparison below needs every
    // significant digit to be in the file.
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
    // An empty string is a stored value, so the default isn't used.
    EXPECT_EQ(store.getStringForKey("empty", "default"), "");
    EXPECT_EQ(store.getIntegerForKey("key \"quoted\" & <odd>\n\tend"), 9);
    EXPECT_EQ(store.getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("unflushed", -1), -1);

    // Entries convert between types with the value rules.
    EXPECT_EQ(store.getIntegerForKey("flag"), 1);
    EXPECT_EQ(store.getStringForKey("flag"), "true");
    // One third is cut to 0 when it is read as an integer.
    EXPECT_EQ(store.getIntegerForKey("third"), 0);
}

TEST_F(Settings, WhitespaceOnlyStringsSurviveFlushAndRestart)
{
    // An XML reader may drop text that is nothing but whitespace, or change its line ends, so each
    // of these has to come back exactly.
    const std::string values[] = {" ", "  ", "\n", "\t", "\r\n", " \t\n "};
    UserDefault& fresh = UserDefault::getInstance();
    for (std::size_t i = 0; i < std::size(values); ++i)
        fresh.setStringForKey(("ws" + std::to_string(i)).c_str(), values[i]);
    fresh.flush();
    UserDefault& store = restart();
    // The default differs from every value in the list, so a lost entry can't pass for a stored
    // one.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(store.getStringForKey(("ws" + std::to_string(i)).c_str(), "default"), values[i]) << i;
}

TEST_F(Settings, BrokenFileIsSetAsideAndTheStoreStartsFromDefaults)
{
    const std::string path = UserDefault::getFilePath();
    // A root that is never closed, well-formed XML with another root element, and an empty file:
    // each counts as broken as a whole.
    const std::string broken[] = {
        "<userDefaultRoot><integer key=\"playCount\">3</integer>",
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
        // The broken file was moved rather than copied, so the path is free for the next flush.
        EXPECT_FALSE(fs::exists(path));
        setAside.push_back(contents);

        store.setIntegerForKey("playCount", 1);
        store.flush();
        // The store works normally after the loss: its flush writes a new file, which the next
        // round overwrites with broken contents.
        EXPECT_EQ(restart().getIntegerForKey("playCount"), 1);
    }
    // Every broken file is kept, none overwritten.
    EXPECT_EQ(readFile(path + ".broken"), setAside[0]);
    // The first file took the plain name, so the second, at index 1, is ".broken.1" and the third
    // ".broken.2".
    for (std::size_t i = 1; i < setAside.size(); ++i)
        EXPECT_EQ(readFile(path + ".broken." + std::to_string(i)), setAside[i]);
}

TEST_F(Settings, AnUnreadableEntryIsLeftOutAndEveryOtherLoads)
{
    struct Case {
        const char* entry;
        const char* named; // besides the key, in the one line
    };
    // 99999999999 is a number but too large for an int, so it is refused like text. The last entry
    // has no key, so the log line can only name its tag.
    const Case cases[] = {
        {"<integer key=\"bad\">abc</integer>", "\"abc\""},
        {"<integer key=\"bad\">99999999999</integer>", "\"99999999999\""},
        {"<bool key=\"bad\">yes</bool>", "\"yes\""},
        {"<float key=\"bad\">1.5.2</float>", "\"1.5.2\""},
        {"<string key=\"bad\" encoding=\"base64\">@@</string>", "\"@@\""},
        {"<colour key=\"bad\">red</colour>", "<colour"},
        {"<integer>3</integer>", "<integer>"},
    };
    const std::string path = UserDefault::getFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Clears the copy made by the case before, so that this one gets the plain ".broken" name
        // again.
        fs::remove(path + ".broken");
        LogCapture log;
        // The bad entry stands between two good ones, which shows that loading goes on after it.
        UserDefault& store = restartStoreWith(std::string("<integer key=\"playCount\">3</integer>") + c.entry
                                              + "<bool key=\"sound_state\">false</bool>");
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
        EXPECT_EQ(store.getIntegerForKey("playCount"), 3);
        EXPECT_FALSE(store.getBoolForKey("sound_state", true));
        EXPECT_EQ(store.getIntegerForKey("bad", -1), -1);

        // The file as found outlives the flush that drops the entry, once.
        const std::string found = readFile(path);
        // Loading by itself makes no copy; the first flush does, just before the entry would be
        // lost.
        EXPECT_FALSE(fs::exists(path + ".broken"));
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(readFile(path + ".broken"), found);
        EXPECT_EQ(readFile(path).find(c.entry), std::string::npos);
        ASSERT_TRUE(store.flush());
        // The second flush starts from a file without the bad entry, so there is nothing more to
        // keep.
        EXPECT_FALSE(fs::exists(path + ".broken.1"));
    }
}

TEST_F(Settings, Utf16FilesWithAByteOrderMarkAreRead)
{
    // Written unit by unit in both byte orders.
    const std::u16string wide = u"<?xml version=\"1.0\" encoding=\"utf-16\"?><userDefaultRoot>"
                                u"<integer key=\"playCount\">4</integer><string key=\"name\">見つけて</string>"
                                u"</userDefaultRoot>";
    for (const bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "little endian" : "big endian");
        // The byte order mark U+FEFF is stored as FF FE with the low byte first, and as FE FF with
        // the high byte first.
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char16_t unit : wide) {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            // Each character used here fits in one 16-bit unit, so swapping the two bytes of a
            // unit is all that separates the two files.
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        std::ofstream(UserDefault::getFilePath(), std::ios::binary) << bytes;
        LogCapture log;
        UserDefault& store = restart();
        EXPECT_TRUE(log.lines.empty()) << log.text();
        EXPECT_EQ(store.getIntegerForKey("playCount"), 4);
        EXPECT_EQ(store.getStringForKey("name"), "見つけて");
    }
}

TEST_F(Settings, ASettingsFileThatIsALinkStaysOne)
{
    const std::string elsewhere = m_dir + "/synced";
    fs::create_directory(elsewhere);
    const std::string target = elsewhere + "/progress.xml";
    {
        UserDefault& store = UserDefault::getInstance();
        store.setIntegerForKey("playCount", 1);
        ASSERT_TRUE(store.flush());
    }
    // The real file moves to another folder and a link takes its place, so the store's own path
    // now leads there.
    fs::rename(UserDefault::getFilePath(), target);
    fs::create_symlink(target, UserDefault::getFilePath());

    UserDefault& store = restart();
    EXPECT_EQ(store.getIntegerForKey("playCount"), 1);
    store.setIntegerForKey("playCount", 2);
    ASSERT_TRUE(store.flush());
    // Renaming a finished file onto the link would replace the link with a plain file, so the
    // flush has to put its result at the target.
    EXPECT_TRUE(fs::is_symlink(UserDefault::getFilePath()));
    EXPECT_EQ(restart().getIntegerForKey("playCount"), 2);
    EXPECT_NE(readFile(target).find(">2<"), std::string::npos);
    // No temporary file may stay behind in the target's folder.
    EXPECT_FALSE(fs::exists(target + ".tmp"));
}

TEST_F(Settings, IntegerReadsOfOtherEntriesNameWhatTheyFound)
{
    struct Case {
        const char* entry; // under the key "n"
        int lowest, highest;
        int expected;      // read with the default 7
        const char* named; // in the one line; nullptr: no line
    };
    const int most = 2147483647, least = -2147483647 - 1;
    // Text that isn't a whole number gives the default 7. A number outside the range is clamped to
    // the nearer bound, so 57 in 0 to 10 reads as 10 and -3 as 0; both kinds are reported.
    // Dropping a fraction is silent, as when 2.75 reads as 2, and true reads as 1.
    const Case cases[] = {
        {"<string key=\"n\">abc</string>", least, most, 7, "\"abc\""},
        {"<string key=\"n\">12abc</string>", least, most, 7, "\"12abc\""},
        {"<string key=\"n\"></string>", least, most, 7, "\"\""},
        {"<string key=\"n\">12</string>", least, most, 12, nullptr},
        {"<string key=\"n\">99999999999</string>", least, most, most, "99999999999"},
        {"<float key=\"n\">inf</float>", least, most, most, "inf"},
        {"<float key=\"n\">1e30</float>", least, most, most, "1e+30"},
        {"<double key=\"n\">-1e30</double>", least, most, least, "-1e+30"},
        {"<float key=\"n\">nan</float>", least, most, 7, "nan"},
        {"<float key=\"n\">2.75</float>", least, most, 2, nullptr},
        {"<integer key=\"n\">57</integer>", 0, 10, 10, "57"},
        {"<integer key=\"n\">-3</integer>", 0, 10, 0, "-3"},
        {"<float key=\"n\">12.5</float>", 0, 10, 10, "12.5"},
        {"<string key=\"n\">11</string>", 0, 10, 10, "11"},
        {"<integer key=\"n\">10</integer>", 0, 10, 10, nullptr},
        {"<bool key=\"n\">true</bool>", 0, 10, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        restartStoreWith(c.entry);
        LogCapture log;
        UserDefault& store = UserDefault::getInstance();
        EXPECT_EQ(store.getIntegerForKey("n", 7, c.lowest, c.highest), c.expected);
        // The repeated read must give the same answer without adding a second line.
        EXPECT_EQ(store.getIntegerForKey("n", 7, c.lowest, c.highest), c.expected);
        if (!c.named) {
            EXPECT_TRUE(log.lines.empty()) << log.text();
            continue;
        }
        // Once per key, however often it is read.
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_NE(log.lines[0].find("\"n\""), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.named), std::string::npos) << log.lines[0];
    }
}

TEST_F(Settings, BoolReadsOfTextsNameWhatTheyFound)
{
    struct Case {
        const char* entry; // under the key "b"
        bool expected;     // read with the default true
        bool reported;
    };
    // "off" and the empty text are not accepted as booleans, so the default true comes back. The
    // stored "1" gives true as well, and only the log line tells the two apart.
    const Case cases[] = {
        {"<string key=\"b\">false</string>", false, false}, {"<string key=\"b\">0</string>", false, false},
        {"<string key=\"b\">1</string>", true, false},      {"<integer key=\"b\">0</integer>", false, false},
        {"<string key=\"b\">off</string>", true, true},     {"<string key=\"b\"></string>", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        restartStoreWith(c.entry);
        LogCapture log;
        EXPECT_EQ(UserDefault::getInstance().getBoolForKey("b", true), c.expected);
        EXPECT_EQ(log.lines.size(), c.reported ? 1u : 0u) << log.text();
    }
}

TEST_F(Settings, AValueSetAgainIsReportedAgainWhenItIsOutOfRange)
{
    UserDefault& store = restartStoreWith("<integer key=\"n\">57</integer>");
    LogCapture log;
    // 57 is above 10, which gives the first of the two lines.
    store.getIntegerForKey("n", 0, 0, 10);
    store.setIntegerForKey("n", 5);
    EXPECT_EQ(store.getIntegerForKey("n", 0, 0, 10), 5);
    // Setting the key again ends the silence for it: 5 was in range and logged nothing, while 12
    // is clamped to 10 and gives the second line.
    store.setIntegerForKey("n", 12);
    EXPECT_EQ(store.getIntegerForKey("n", 0, 0, 10), 10);
    EXPECT_EQ(log.lines.size(), 2u) << log.text();
}

TEST_F(Settings, AFailedFlushKeepsTheOldFileAndTheStoreUnsaved)
{
    int heard = 0;
    // The listener refers to a local counter, so it is taken out again at the end of the test.
    UserDefault::setFlushListener([&heard](const std::string&) { ++heard; });
    UserDefault& store = UserDefault::getInstance();
    store.setIntegerForKey("playCount", 1);
    EXPECT_TRUE(store.hasUnsavedChanges());
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.hasUnsavedChanges());
    const std::string saved = readFile(UserDefault::getFilePath());

    // One fault for each step of replacing the file: writing, syncing and renaming. None of them
    // may touch the file already in place.
    const AtomicFileWriterFault faults[] = {{engine::AtomicFileWriter::FaultStep::Write, 10},
                                            {engine::AtomicFileWriter::FaultStep::Sync, 0},
                                            {engine::AtomicFileWriter::FaultStep::Rename, 0}};
    for (const AtomicFileWriterFault& fault : faults) {
        engine::AtomicFileWriter::setFault(fault);
        store.setIntegerForKey("playCount", 2);
        LogCapture log;
        EXPECT_FALSE(store.flush());
        ASSERT_EQ(log.lines.size(), 1u) << log.text();
        EXPECT_NE(log.lines[0].find(UserDefault::getFilePath()), std::string::npos) << log.lines[0];
        EXPECT_TRUE(store.hasUnsavedChanges());
        EXPECT_FALSE(store.getLastFlushError().empty());
        // The file is the same byte for byte as after the good flush.
        EXPECT_EQ(readFile(UserDefault::getFilePath()), saved);
        std::string onDisk;
        // Reads the entry from the file and not from memory, so it gives 1 while the store holds
        // 2.
        ASSERT_TRUE(store.readSavedEntry("playCount", onDisk));
        EXPECT_EQ(onDisk, "1");
    }
    // Only the first flush was heard; the three that failed didn't reach the listener.
    EXPECT_EQ(heard, 1);

    engine::AtomicFileWriter::setFault({});
    // Nothing was set since the last failure, so this flush succeeds with the value 2 that stayed
    // unsaved.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(store.getLastFlushError().empty());
    EXPECT_EQ(restart().getIntegerForKey("playCount"), 2);
    EXPECT_EQ(heard, 2);
    UserDefault::setFlushListener({});
}

// The store is filled with one mark everywhere, so a file that mixes two
// flushes shows up as keys with different marks.
void fillWith(UserDefault& store, char mark)
{
    for (int i = 0; i < 300; ++i)
        store.setStringForKey(("entry" + std::to_string(i)).c_str(), std::string(100, mark));
    // The character is stored as its number, 65 for 'A', and the crash test casts it back.
    store.setIntegerForKey("mark", mark);
}

TEST_F(Settings, CrashDuringFlushLeavesTheOldOrTheNewContents)
{
    fillWith(UserDefault::getInstance(), 'A');
    // A complete file has to exist before the first kill, or an early one would leave nothing to
    // read.
    UserDefault::getInstance().flush();
    for (int run = 0; run < 30; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefault& store = UserDefault::getInstance();
            // The child never leaves this loop, so it can't run on into the parent's checks.
            // Successive flushes carry different marks, which is what makes a mixture visible.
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
        // Once the child is reaped nobody writes to the file any more, so the parent can load it.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Confirms that a signal ended the child and that it didn't exit by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        SCOPED_TRACE("run " + std::to_string(run));
        LogCapture log;
        // The parent still holds an older state in memory, so it must load the file that the child
        // left.
        UserDefault& store = restart();
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
        const char mark = static_cast<char>(store.getIntegerForKey("mark"));
        // Either mark is right, since the kill may fall before or after the new file takes its
        // place; every entry must then carry that same mark.
        ASSERT_TRUE(mark == 'A' || mark == 'B') << static_cast<int>(mark);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(store.getStringForKey(("entry" + std::to_string(i)).c_str()), std::string(100, mark));
    }
    // Checked after all runs: no kill left a file that had to be set aside.
    EXPECT_FALSE(fs::exists(UserDefault::getFilePath() + ".broken"));
}

} // namespace
