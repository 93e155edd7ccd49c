#pragma once
// The game launched headless as the program launches it, on a writable folder
// of its own and fresh settings; all of it goes with the object.

#include "AppDelegate.h"
#include "Utils/SoundManager.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

class LaunchedGame {
public:
    // Launches on a frame of `pixels` and steps once; a failure is the test's.
    void launch(const engine::Size& pixels)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bridge_game_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_writable = pattern;
        engine::FileUtils::getInstance().setWritablePath(m_writable);
        engine::UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        runner = std::make_unique<engine::HeadlessRunner>(pixels);
        m_app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(runner->launch(*m_app));
        runner->step();
    }

    ~LaunchedGame()
    {
        runner.reset();
        m_app.reset();
        engine::UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        if (!m_writable.empty())
            std::filesystem::remove_all(m_writable);
    }

    std::unique_ptr<engine::HeadlessRunner> runner;

private:
    std::unique_ptr<AppDelegate> m_app;
    std::string m_writable;
};
