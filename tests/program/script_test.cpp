#include "Script.h"
#include "ScriptPlayer.h"

#include "engine/platform/Runner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Script, ParsesEveryCommandAndSkipsComments)
{
    const std::string text = "# start\nwait 0.5\ntap 1 2\ndown 3 4\nmove 5 6 # finger\nup 7 8\n"
                             "drag 0 0 10 20 0.25\nbackground\nforeground\ndump out.json\nscreenshot a.png\n\n";
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(text, "s.txt", commands, error)) << error;
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::WAIT);
    EXPECT_DOUBLE_EQ(commands[0].seconds, 0.5);
    EXPECT_EQ(commands[3].from, engine::Vec2(5, 6));
    EXPECT_EQ(commands[5].to, engine::Vec2(10, 20));
    EXPECT_EQ(commands[5].line, 7);
    EXPECT_EQ(commands[8].file, "out.json");
}

TEST(Script, BadLinesAreNamedByFileAndLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"wait 1\ntapp 1 2\n", "s.txt:2: unknown command 'tapp'"},
        {"tap 1\n", "s.txt:1: tap wants X Y"},
        {"wait -1\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
        {"wait 71582792.3\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
        {"drag 1 1 2 2 1e300\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)"},
        {"move 1 2 3\n", "s.txt:1: move wants X Y"},
        {"drag 0 0 1 1\n", "s.txt:1: drag wants X1 Y1 X2 Y2 SECONDS (from 0 to 86400)"},
        {"dump\n", "s.txt:1: dump wants one FILE"},
        {"background now\n", "s.txt:1: background takes nothing after it"},
        {"wait nan\n", "s.txt:1: wait wants SECONDS (a number from 0 to 86400)"},
    };
    for (const auto& [text, message] : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(parseScript(text, "s.txt", commands, error)) << text;
        EXPECT_EQ(error, message);
    }
}

// A runner that only writes down what it is asked to do.
class Recorder : public engine::Runner {
public:
    void step(unsigned ticks) override { log.push_back("step " + std::to_string(ticks)); }
    void run(std::optional<unsigned>) override { log.push_back("run"); }
    float getTickLength() const override { return 1.0f / 60; }
    std::uint64_t getTicks() const override { return 0; }
    void touchDown(int id, const engine::Vec2& p) override { log.push_back("down " + text(id, p)); }
    void touchMove(int id, const engine::Vec2& p) override { log.push_back("move " + text(id, p)); }
    void touchUp(int id, const engine::Vec2& p) override { log.push_back("up " + text(id, p)); }
    void enterBackground() override { log.push_back("background"); }
    void enterForeground() override { log.push_back("foreground"); }
    static std::string text(int id, const engine::Vec2& p)
    {
        return std::to_string(id) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
    }
    std::vector<std::string> log;
};

TEST(ScriptPlayer, DragMovesOncePerTickAndEndsAtItsEnd)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("wait 0.5\ndrag 0 0 30 60 0.05\n", "s.txt", commands, error));
    Recorder target;
    ASSERT_TRUE(playScript(commands, "s.txt", target, error));
    EXPECT_EQ(target.log, (std::vector<std::string>{"step 30", "down 0@0,0", "step 1", "move 0@10,20", "step 1",
                                                     "move 0@20,40", "step 1", "move 0@30,60", "up 0@30,60"}));
}

TEST(ScriptPlayer, AScreenshotWithoutAWindowStopsWithItsLine)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript("wait 1\nscreenshot x.png\nwait 1\n", "s.txt", commands, error));
    Recorder target;
    EXPECT_FALSE(playScript(commands, "s.txt", target, error));
    EXPECT_EQ(error, "s.txt:2: screenshots need a window (run without --headless)");
    EXPECT_EQ(target.log.size(), 1u);
}

} // namespace
