#include "ProgramOptions.h"
#include "ScriptPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(const std::vector<std::string>& words, ProgramOptions& options, std::string& error)
{
    std::vector<std::string> storage = {"shyglimpse"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : storage)
        argv.push_back(word.data());
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

} // namespace

TEST(ProgramOptions, FrameSizesAreWholeSidesFrom1To16384)
{
    struct Case {
        const char* text;
        bool accepted;
        engine::Size size;
    };
    const Case cases[] = {
        {"1080x1920", true, {1080, 1920}},
        {"1X16384", true, {1, 16384}},
        {"0x5", false, {}},
        {"16385x5", false, {}},
        {"4294967297x5", false, {}}, // would wrap to 1 in 32 bits
        {"-4294967295x5", false, {}},
        {" 640x960", false, {}},
        {"+640x960", false, {}},
        {"640x", false, {}},
        {"640x960x1", false, {}},
        {"abc", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramOptions options;
        std::string error;
        EXPECT_EQ(parse({"--frame-size", c.text}, options, error), c.accepted) << error;
        if (c.accepted)
            EXPECT_EQ(options.frameSize, c.size);
        else
            EXPECT_EQ(error, std::string("--frame-size wants WIDTHxHEIGHT in pixels, not '") + c.text + "'");
    }
}

TEST(SceneDump, AFileThatCannotBeWrittenIsNamed)
{
    std::string error;
    EXPECT_FALSE(writeSceneDump("/dev/full", error));
    EXPECT_EQ(error, "cannot write '/dev/full'");
}
