/*
 * Makes chosen steps of a file replacement fail and checks what is left on disk. Each test arms a
 * fault through a static setter, writes, then compares the returned flag, the error or log text
 * and the files in the fixture's folder. The fault belongs to the writer and not to a test object,
 * so the loop over failing steps ends by setting an empty one before its closing successful write.
 */
#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"

#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFileWriter;
using Step = AtomicFileWriter::FaultStep;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AtomicWrite : public StoreFixture {
protected:
    std::string target() const { return m_dir + "/saved.txt"; }
};

TEST_F(AtomicWrite, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    struct Case {
        AtomicFileWriter::Fault fault;
        const char* named; // in the error
    };
    const Case cases[] = {
        {{Step::Write, 0}, "cannot write"},
        {{Step::Write, 5}, "No space left on device"},
        {{Step::Sync, 0}, "cannot sync"},
        {{Step::Rename, 0}, "cannot rename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        // Rewritten for every case, so the "old text" expected below is what this case's failed
        // replace left alone.
        std::ofstream(target(), std::ios::binary) << "old text";
        AtomicFileWriter::setFault(c.fault);
        std::string error;
        EXPECT_FALSE(AtomicFileWriter::replace(target(), "new text, longer than the old", error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_EQ(readFile(target()), "old text");
        EXPECT_FALSE(fs::exists(target() + ".tmp"));
    }
    AtomicFileWriter::setFault({});
    std::string error;
    EXPECT_TRUE(AtomicFileWriter::replace(target(), "new text", error)) << error;
    EXPECT_EQ(readFile(target()), "new text");
}

TEST_F(AtomicWrite, AFailedDirectorySyncIsAFailureThoughTheFileIsInPlace)
{
    // The fault strikes after the rename, so replace returns false although the target already
    // holds the new text. A false result therefore does not prove that the old content is still
    // there.
    AtomicFileWriter::setFault({Step::SyncDirectory, 0});
    std::string error;
    EXPECT_FALSE(AtomicFileWriter::replace(target(), "new text", error));
    EXPECT_NE(error.find("syncing"), std::string::npos) << error;
    EXPECT_EQ(readFile(target()), "new text");
}

TEST_F(AtomicWrite, FilesOfTheWritableDirectoryFailWithOneLineNamingTheFile)
{
    AtomicFileWriter::setFault({Step::Write, 3});
    LogCapture log;
    EXPECT_FALSE(engine::FileUtils::getInstance().writeStringToFile("shot", "result.png"));
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(m_dir + "/result.png"), std::string::npos) << log.lines[0];
    EXPECT_FALSE(fs::exists(m_dir + "/result.png"));
}

} // namespace
