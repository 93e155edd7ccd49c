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

    std::vector<std::string> lines;
    engine::LogSink previous;
};
