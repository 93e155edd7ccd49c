#pragma once
// A settings store of its own for each test: a fresh temporary writable
// directory, an empty store, and a restart that drops the store unflushed and
// loads it from the file again, as a new launch would. Writes made to fail
// (AtomicFileWriter's faults) succeed again after each test.

#include "engine/platform/AtomicFileWriter.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        engine::AtomicFileWriter::setFault({});
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(m_dir);
    }
    static engine::UserDefault& restartStore()
    {
        engine::UserDefault::destroyInstance();
        return engine::UserDefault::getInstance();
    }

    // Restarts the store on a settings file of these entries ("<integer key=…>…</integer>…"),
    // as a player's own file might hold them.
    engine::UserDefault& restartStoreWith(const std::string& entries) const
    {
        std::ofstream(engine::UserDefault::getFilePath(), std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>" << entries << "</userDefaultRoot>\n";
        return restartStore();
    }

    std::string m_dir;
};
