#pragma once
// A settings store of its own for each test: a fresh temporary writable
// directory, an empty store, and a restart that drops the store unflushed and
// loads it from the file again, as a new launch would.

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "game_store_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        engine::FileUtils::getInstance().setWritablePath(m_dir);
        engine::UserDefault::destroyInstance();
    }
    void TearDown() override
    {
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(m_dir);
    }
    static engine::UserDefault& restartStore()
    {
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }

    std::string m_dir;
};
