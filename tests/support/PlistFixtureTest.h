/*
 * Points the shared FileUtils at the test data directory, with "plist" as its one search path, for
 * the length of each test.
 */
#pragma once
// Reads files from tests/fixtures/plist and puts the file lookup back as it was afterwards.

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class PlistFixtureTest : public ::testing::Test {
protected:
    // A derived fixture with its own SetUp must call this one, or TearDown would restore empty
    // values.
    void SetUp() override
    {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Saved first, because the setters below overwrite both.
        m_previousRoot = files.getResourceRoot();
        m_previousPaths = files.getSearchPaths();
        files.setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        files.setSearchPaths({"plist"});
    }
    void TearDown() override
    {
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setResourceRoot(m_previousRoot);
        engine::FileUtils::getInstance().setSearchPaths(m_previousPaths);
    }

private:
    std::string m_previousRoot;
    std::vector<std::string> m_previousPaths;
};
