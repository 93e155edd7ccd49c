#pragma once
// Fixture of the tests that need the Java VM: skipped with the reason when
// there is none; captures the log; fails on any warning of -Xcheck:jni and on
// a Java exception left pending; points requests back at the reference host.

#include "JavaTestVM.h"

#include "Bridge/BridgeSettings.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        requireJava();
        if (!IsSkipped())
            startCapture();
    }

    // Skips the test when there is no Java VM.
    void requireJava()
    {
        std::string reason;
        if (!JavaTestVM::start(reason))
            GTEST_SKIP() << "no Java VM: " << reason
                         << ". The JVM tests need a JDK (scripts/setup installs openjdk-17-jdk-headless); "
                            "reconfigure after installing it.";
    }

    void startCapture()
    {
        JavaTestVM::takeRequests();
        JavaTestVM::takeOutput();
        m_previousSink = engine::setLogSink([this](const std::string& line) { m_log.push_back(line); });
        m_capturing = true;
    }

    void TearDown() override
    {
        if (!m_capturing)
            return;
        engine::setLogSink(m_previousSink);
        BridgeSettings::setHostClassPath(nullptr);
        EXPECT_FALSE(JavaTestVM::exceptionPending()) << "a Java exception was left pending";
        for (const std::string& line : JavaTestVM::takeOutput())
            EXPECT_EQ(line.find("WARNING"), std::string::npos) << "Java VM: " << line;
    }

    // Log lines since the last call.
    std::vector<std::string> takeLog() { return std::exchange(m_log, {}); }

private:
    std::vector<std::string> m_log;
    engine::LogSink m_previousSink;
    bool m_capturing = false;
};
