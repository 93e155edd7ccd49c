/*
 * Checks that output which does not reach the disk is reported: the settings store, a script's
 * dump, a trace and a recording. A static fault in AtomicFileWriter makes the store's flush fail,
 * while /dev/full fails the plain writes. Scripts go through play(), which parses and plays them
 * on a headless runner and hands back the outcome and the error text. The fault is shared by the
 * whole process, so the fixture clears it after each test.
 */
#include "InputRecorder.h"
#include "PlaySession.h"
#include "RunEnd.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "TraceWriter.h"

#include "Utils/PrivateUserDefault.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Trace.h"
#include "engine/platform/AtomicFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::AtomicFileWriter;

const engine::Size kFrame{640, 1136};

ScriptOutcome play(const std::string& text, engine::Runner& runner, std::string& error)
{
    std::vector<ScriptCommand> commands;
    EXPECT_TRUE(parseScript(text, "s.txt", commands, error)) << error;
    return playScript(commands, "s.txt", runner, error);
}

class FailedWrites : public ::testing::Test {
protected:
    void TearDown() override { AtomicFileWriter::setFault({}); }

    PlaySession session{1};
    engine::HeadlessRunner runner{kFrame};
};

// On a full disk the store in memory runs ahead of the file: the script checks the file.
TEST_F(FailedWrites, ExpectSavedChecksTheFileOnDiskAndTheRunEndsUnsaved)
{
    PrivateUserDefault::setPlayCount(1);
    // Set after the first count has been flushed, so the file keeps '1' while memory moves on to
    // 2. Set any earlier, the file would hold no count and the message below would differ.
    AtomicFileWriter::setFault({AtomicFileWriter::FaultStep::Write, 10});
    PrivateUserDefault::setPlayCount(2);
    ASSERT_EQ(PrivateUserDefault::getPlayCount(), 2);

    std::string error;
    EXPECT_EQ(play("expect-saved ShyGlimpse_playCount 2\n", runner, error), ScriptOutcome::Failed);
    EXPECT_NE(error.find("s.txt:1: expected ShyGlimpse_playCount = '2' saved; the file holds '1' (the last flush "
                         "failed: "),
              std::string::npos)
        << error;
    std::string unsaved;
    EXPECT_FALSE(progressIsSaved(unsaved));
    EXPECT_NE(unsaved.find(engine::UserDefault::getFilePath()), std::string::npos) << unsaved;

    // A later flush that succeeds saves it all.
    AtomicFileWriter::setFault({});
    // Setting another key triggers the flush, and the play count goes out with it though it is not
    // set again.
    PrivateUserDefault::setSound(true);
    EXPECT_EQ(play("expect-saved ShyGlimpse_playCount 2\n", runner, error), ScriptOutcome::Finished) << error;
    EXPECT_TRUE(progressIsSaved(unsaved)) << unsaved;
}

TEST_F(FailedWrites, ExpectSavedTellsAKeyTheFileDoesNotHold)
{
    std::string error;
    // No count is set in this test, so the check reports a missing key rather than a differing
    // value.
    EXPECT_EQ(play("expect-saved ShyGlimpse_playCount 1\n", runner, error), ScriptOutcome::Failed);
    EXPECT_EQ(error, "s.txt:1: expected ShyGlimpse_playCount = '1' saved; nothing is saved under it");
}

TEST_F(FailedWrites, AScriptDumpThatCannotBeWrittenFailsTheRun)
{
    std::string error;
    EXPECT_EQ(play("dump /dev/full\n", runner, error), ScriptOutcome::Failed);
    EXPECT_EQ(error, "s.txt:1: cannot write '/dev/full'");
}

// /dev/full takes the file open and fails every write, as a full disk does.
TEST_F(FailedWrites, ATraceOrARecordingOnAFullDiskIsCutShort)
{
    {
        std::ofstream out("/dev/full", std::ios::binary);
        ASSERT_TRUE(out.is_open());
        TraceWriter writer(out);
        engine::trace("scene", {});
        std::string error;
        // A few bytes can wait in the stream's buffer, so the failed write may come to light only
        // at the close.
        EXPECT_FALSE(closeWrittenFile(out, "/dev/full", error));
        EXPECT_EQ(error, "cannot write '/dev/full': it is cut short");
    }
    {
        std::ofstream out("/dev/full", std::ios::binary);
        InputRecorder recorder(out, [] { return std::uint64_t{0}; }, 1, "note");
        std::string error;
        EXPECT_FALSE(closeWrittenFile(out, "/dev/full", error));
    }
    // The same steps on a file that takes the bytes must succeed, or the failures above would
    // prove nothing.
    std::ofstream whole(session.getWritable() + "/trace.jsonl", std::ios::binary);
    TraceWriter writer(whole);
    engine::trace("scene", {});
    std::string error;
    EXPECT_TRUE(closeWrittenFile(whole, "trace.jsonl", error)) << error;
}

} // namespace
