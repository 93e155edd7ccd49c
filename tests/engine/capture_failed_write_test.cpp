/*
 * Checks that a screen capture whose file cannot be written reports failure and leaves the earlier
 * picture untouched. The fixture installs a still-picture backend and a writable folder of its
 * own; the test arms a write fault, asks for a capture and steps once, which brings both the
 * callback and the log line.
 */
#include "EngineFixture.h"
#include "support/LogCapture.h"
#include "support/StillFrameBackend.h"

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/renderer/ScreenCapture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using engine::AtomicFileWriter;

class CaptureOnAFullDisk : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        dir = std::filesystem::path(testing::TempDir()) / ("shyglimpse_capture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::FileUtils::getInstance().setWritablePath(dir.string());
        engine::installBackend(&picture);
    }
    void TearDown() override
    {
        // The fault is static and would go on failing writes of later tests in this process.
        AtomicFileWriter::setFault({});
        // The picture backend is a member of this fixture, so the runner's backend replaces it
        // before either is destroyed.
        engine::installBackend(&runner->getBackend());
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    StillFrameBackend picture;
    std::filesystem::path dir;
};

TEST_F(CaptureOnAFullDisk, TheCallBackHearsAFailureAndTheOldPictureStays)
{
    const std::string path = (dir / "result.png").string();
    std::ofstream(path, std::ios::binary) << "old picture";
    AtomicFileWriter::setFault({AtomicFileWriter::FaultStep::Write, 10});
    int calls = 0;
    // Starts as true, so only the callback can make the check for failure below pass.
    bool succeeded = true;
    LogCapture log;
    engine::captureScreen(
        [&](bool ok, const std::string&) {
            ++calls;
            succeeded = ok;
        },
        "result.png");
    runner->step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(succeeded);
    ASSERT_EQ(log.lines.size(), 1u) << log.text();
    EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "old picture");
}

} // namespace
