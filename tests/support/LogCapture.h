#pragma once
// Collects the engine's log lines for as long as it lives.

#include "engine/base/Log.h"

#include <string>
#include <vector>

struct LogCapture {
    LogCapture()
    {
        previous = engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line so far, each ended by a newline: for messages that name what they saw.
    std::string text() const
    {
        std::string all;
        for (const std::string& line : lines)
            all += line + "\n";
        return all;
    }

    std::vector<std::string> lines;
    engine::LogSink previous;
};
