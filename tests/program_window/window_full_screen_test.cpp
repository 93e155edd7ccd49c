// Full screen on a real X server, bare and under a window manager (run through
// with_x_server.sh): the screen as the server holds it shows the game's picture
// over the whole screen, and a click of the server's own pointer on a button's
// drawn position presses it. Elsewhere these tests are skipped.

#include "SceneQuery.h"
#include "program/PlaySession.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/DesktopWindow.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The screen's pixels from the XWD file that Xvfb keeps of it (32 bits a pixel, red in bits 16 to 23).
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    bool isBlack(int x, int y) const { return (pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) == 0; }
    // The share of pixels that are not black in a rectangle (pixels, origin top left).
    double litShare(int left, int top, int right, int bottom) const
    {
        long lit = 0, all = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
            for (int x = std::max(left, 0); x < std::min(right, width); ++x, ++all)
                lit += !isBlack(x, y);
        return all ? static_cast<double>(lit) / static_cast<double>(all) : 0;
    }
};

std::uint32_t bigEndianWord(const std::string& bytes, std::size_t at)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
    return word;
}

ScreenPixels readScreen(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ScreenPixels screen;
    if (bytes.size() < 100)
        return screen;
    const std::uint32_t headerSize = bigEndianWord(bytes, 0), width = bigEndianWord(bytes, 16),
                        height = bigEndianWord(bytes, 20), bitsPerPixel = bigEndianWord(bytes, 44),
                        bytesPerLine = bigEndianWord(bytes, 48), colours = bigEndianWord(bytes, 76);
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (bitsPerPixel != 32 || bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height)
        return screen;
    screen.width = static_cast<int>(width);
    screen.height = static_cast<int>(height);
    screen.pixels.resize(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
            const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
            screen.pixels[static_cast<std::size_t>(y) * width + x] = byte(0) | byte(1) << 8 | byte(2) << 16;
        }
    return screen;
}

void pushKey(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The X server and the window manager answer in their own time: ticks are stepped
// (the game's time stays exact) with a pause between them, up to about three seconds.
bool stepUntil(engine::Runner& runner, const std::function<bool()>& done)
{
    for (int i = 0; i < 150; ++i) {
        runner.step(1);
        if (done())
            return true;
        SDL_Delay(20);
    }
    return false;
}

// Where the window's picture lies on the screen when the window covers it: the
// letterbox of the frame in the screen, in screen pixels.
engine::Rect pictureOnScreen(const ScreenPixels& screen)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    return engine::letterbox(view->getFrameSize(),
                             engine::Size(static_cast<float>(screen.width), static_cast<float>(screen.height)));
}

// A point of the running scene (window coordinates, design units) on a screen-sized picture.
engine::Vec2 onScreen(const engine::Vec2& point, const engine::Rect& picture)
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size design = view->getDesignResolutionSize();
    return {picture.origin.x + point.x / design.width * picture.size.width,
            picture.origin.y + (design.height - point.y) / design.height * picture.size.height};
}

TEST(WindowFullScreen, CoversTheScreenDrawnAndAClickOnADrawnButtonPressesItThenComesBack)
{
    const char* screenFile = std::getenv("SHYGLIMPSE_TEST_X_SCREEN");
    if (!screenFile)
        GTEST_SKIP() << "needs an X server of its own (tests/program_window/with_x_server.sh)";
    std::string error;
    std::unique_ptr<engine::DesktopRunner> runner =
        engine::DesktopRunner::create("Shy Glimpse", engine::Size(320, 568), error);
    ASSERT_TRUE(runner) << error;
    runner->setPlayerInputEnabled(true);
    PlaySession session(1);
    ASSERT_TRUE(session.launch(*runner, "title"));
    engine::DesktopWindow& window = runner->getWindow();
    const engine::Size windowed = window.getWindowSize();

    // The top rows of the screen lie above the window; only a full-screen picture covers them.
    ScreenPixels screen;
    engine::Rect picture;
    const auto coversTheScreen = [&] {
        screen = readScreen(screenFile);
        if (screen.width == 0)
            return false;
        picture = pictureOnScreen(screen);
        const int left = static_cast<int>(picture.getMinX()) + 2, right = static_cast<int>(picture.getMaxX()) - 2;
        return screen.litShare(left, 0, right, screen.height / 10) > 0.5
               && screen.litShare(left, 0, right, screen.height) > 0.5;
    };
    ASSERT_TRUE(stepUntil(*runner, [&] { return !coversTheScreen() && screen.litShare(0, 0, screen.width, screen.height) > 0.05; }))
        << "the window never showed its picture";

    pushKey(SDLK_F11);
    ASSERT_TRUE(stepUntil(*runner, coversTheScreen)) << "full screen does not show the picture over the screen";
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(screen.isBlack(0, screen.height / 2)) << "the bars beside the picture are drawn black";

    engine::Node* start = findTopmostFrame(*engine::Director::getInstance()->getRunningScene(), "title_btn_start.png");
    ASSERT_NE(start, nullptr);
    const engine::Vec2 drawn = onScreen(windowCentre(*start), picture);
    EXPECT_FALSE(screen.isBlack(static_cast<int>(drawn.x), static_cast<int>(drawn.y)));
    const std::string click = "xdotool mousemove --sync " + std::to_string(std::lround(drawn.x)) + " "
                              + std::to_string(std::lround(drawn.y)) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0) << click;
    EXPECT_TRUE(stepUntil(*runner, [] { return runningSceneIs("StageSelectLayer"); }))
        << "the click on the drawn start button did not press it; running: " << describeRunningScene();

    pushKey(SDLK_F11);
    EXPECT_TRUE(stepUntil(*runner, [&] { return !window.isFullScreen() && window.getWindowSize() == windowed && !coversTheScreen(); }))
        << "the window did not come back to its size";
}

} // namespace
