#include "engine/platform/UserDefault.h"

#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::UserDefault;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FlushListener : public StoreFixture {
protected:
    void TearDown() override
    {
        UserDefault::setFlushListener({});
        StoreFixture::TearDown();
    }
};

// The browser stores the settings folder after each flush: it must hear every written
// flush once the file is complete, across a restart of the store, and no failed one.
TEST_F(FlushListener, HearsEveryWrittenFlushWithTheFileInPlace)
{
    std::vector<std::string> heard;
    std::vector<bool> complete;
    UserDefault::setFlushListener([&](const std::string& path) {
        heard.push_back(path);
        const std::string text = readFile(path);
        const std::string stage = ">" + std::to_string(heard.size()) + "<";
        complete.push_back(text.find(stage) != std::string::npos
                           && text.find("</userDefaultRoot>") != std::string::npos);
    });
    UserDefault::getInstance().setIntegerForKey("stage", 1);
    UserDefault::getInstance().flush();
    UserDefault::getInstance().setIntegerForKey("stage", 2);
    UserDefault::getInstance().flush();
    EXPECT_EQ(heard, (std::vector<std::string>{UserDefault::getFilePath(), UserDefault::getFilePath()}));
    EXPECT_EQ(complete, (std::vector<bool>{true, true}));

    // The folder is a plain file now: the flush fails and nothing is heard.
    std::filesystem::remove_all(m_dir);
    std::ofstream(m_dir) << "not a folder";
    LogCapture log;
    UserDefault::getInstance().flush();
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_FALSE(log.lines.empty());
}

} // namespace
