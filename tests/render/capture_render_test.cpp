/*
 * Checks a screen capture from request to callback: captureScreen only files the request, and the
 * runner's next tick settles it and reports. Each test points the writable path at an emptied
 * directory, asks with a callback that fills a local Outcome, steps the runner and then reads the
 * Outcome. The window covers a written PNG and a refused path, the headless runner a failure.
 */
#include "RenderFixture.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/base/Log.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/sprites.h"

#include <filesystem>

using namespace engine;

namespace {

// The count tells a callback that never came from one that reported failure, since both leave
// succeeded false.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    std::string path;
};

CaptureCallback recordInto(Outcome& outcome)
{
    // Holds a reference, so the Outcome must outlive the tick that runs the callback.
    return [&outcome](bool succeeded, const std::string& path) {
        ++outcome.calls;
        outcome.succeeded = succeeded;
        outcome.path = path;
    };
}

std::string freshWritableDir(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("shyglimpse_" + name);
    // Emptied first, so that a result.png left by an earlier run cannot pass for this one's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FileUtils::getInstance().setWritablePath(dir.string());
    return dir.string();
}

} // namespace

TEST_F(RenderTest, CaptureWritesThePictureOfTheNextFrameAsAPngOfTheFrameSize)
{
    const std::string dir = freshWritableDir("capture");
    // Red at the top left, so that rows read bottom-up would show.
    Sprite* sprite = Sprite::create("render/white.png");
    sprite->setAnchorPoint(Vec2(0, 1));
    sprite->setPosition(0, 480);
    sprite->setColor(Color3B(255, 0, 0));
    scene->addChild(sprite);

    Outcome outcome;
    captureScreen(recordInto(outcome), "result.png");
    EXPECT_EQ(outcome.calls, 0) << "nothing is drawn until the next tick";
    runner->step(1);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(outcome.path, dir + "/result.png");

    Image image;
    std::string error;
    ASSERT_TRUE(image.decodePng(outcome.path, error)) << error;
    EXPECT_EQ(image.getWidth(), FRAME_WIDTH);
    EXPECT_EQ(image.getHeight(), FRAME_HEIGHT);
    const auto& pixels = image.getPixels();
    EXPECT_EQ(pixels[0], 255);
    EXPECT_EQ(pixels[1], 0);
    // Four bytes a pixel: row 959 starts at byte 959 x 640 x 4 = 2,455,040. The small red sprite
    // does not reach it, so red here would mean flipped rows.
    const std::size_t bottomLeft = static_cast<std::size_t>(FRAME_HEIGHT - 1) * FRAME_WIDTH * 4;
    EXPECT_EQ(pixels[bottomLeft], 0);
    EXPECT_EQ(pixels[bottomLeft + 3], 255) << "the picture is opaque";

    runner->step(1);
    EXPECT_EQ(outcome.calls, 1) << "one request, one call";
}

TEST_F(RenderTest, CaptureOutsideTheWritableDirectoryIsRefused)
{
    const std::string dir = freshWritableDir("refused");
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Outcome outcome;
    captureScreen(recordInto(outcome), "../escaped.png");
    runner->step(1);
    // Put back before the first ASSERT: a failing one returns at once, and the sink refers to the
    // local lines.
    setLogSink(previous);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / ".." / "escaped.png"));
    EXPECT_EQ(lines.size(), 1u);
}

TEST(HeadlessCapture, FailsOnTheNextTickWithAnErrorLine)
{
    HeadlessRunner runner;
    runner.installView(320, 480);
    Director::getInstance()->runWithScene(Scene::create());
    const std::string dir = freshWritableDir("headless");
    std::vector<std::string> lines;
    LogSink previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    Outcome outcome;
    captureScreen(recordInto(outcome), "result.png");
    EXPECT_EQ(outcome.calls, 0);
    runner.step(1);
    setLogSink(previous);
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.path, dir + "/result.png");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("result.png"), std::string::npos) << lines[0];
}
