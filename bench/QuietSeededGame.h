#pragma once
// What a benchmark of the game's play sets up before the launch, and undoes after:
// the checkout's data, saved progress in a folder of the process's own (benchmarks
// run side by side), a fixed sequence of random draws and no log lines.

#include "Utils/RandomHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

class QuietSeededGame {
public:
    explicit QuietSeededGame(const std::string& name)
        : m_writable((std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))).string())
    {
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_RESOURCE_DIR);
        std::filesystem::create_directories(m_writable);
        engine::FileUtils::getInstance().setWritablePath(m_writable);
        engine::UserDefault::destroyInstance();
        std::uint32_t state = 2463534242u;
        RandomHelper::setSource([state]() mutable {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        });
        engine::setLogSink([](const std::string&) {});
    }
    ~QuietSeededGame()
    {
        RandomHelper::setSource(nullptr);
        engine::setLogSink(nullptr);
        std::filesystem::remove_all(m_writable);
    }
    QuietSeededGame(const QuietSeededGame&) = delete;
    QuietSeededGame& operator=(const QuietSeededGame&) = delete;

private:
    std::string m_writable;
};
