// The window's own keys, its size on the display and its icon.

#include "WindowIcon.h"
#include "program/PlaySession.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/DesktopWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Returns null when the runner cannot be created, and drops the reason; callers then skip their
// test.
std::unique_ptr<engine::DesktopRunner> openWindow()
{
    // The last argument 0 keeps a driver already chosen in the environment. Both variables must be
    // set before create, when SDL picks its drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    std::unique_ptr<engine::DesktopRunner> runner =
        engine::DesktopRunner::create("Shy Glimpse", engine::Size(640, 960), error);
    if (runner)
        runner->setPlayerInputEnabled(true);
    return runner;
}

// Only queues the event. Nothing reacts until the runner steps, so several keys can be pushed for
// one tick.
void pushKey(SDL_Keycode key, Uint16 modifiers, Uint32 type = SDL_KEYDOWN)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

class Keys : public engine::InputObserver {
public:
    void touched(engine::EventTouch::Phase, const engine::TouchPoint&) override {}
    void keyed(engine::KeyCode key, bool pressed) override { heard.push_back({key, pressed}); }
    void wentToBackground() override {}
    void cameToForeground() override {}
    std::vector<std::pair<engine::KeyCode, bool>> heard;
};

TEST(WindowFit, TheDefaultFrameShrinksInItsProportionsToTheUsableArea)
{
    struct Case {
        engine::Size frame, area, window;
    };
    // The smaller of the two ratios sets the scale, and it never exceeds 1, so a frame that fits
    // is not enlarged. Fractions are cut, not rounded: 532.5 becomes 532. In the last case the
    // width halves, and the height follows from 1000 to 500.
    const Case cases[] = {
        {{640, 1136}, {1920, 1200}, {640, 1136}}, // fits: as given
        {{640, 1136}, {640, 1136}, {640, 1136}},  // exactly
        {{640, 1136}, {1366, 728}, {410, 728}},   // 640 * 728 / 1136 = 410.1
        {{640, 1136}, {300, 2000}, {300, 532}},   // too narrow: 1136 * 300 / 640 = 532.5
        {{2000, 1000}, {1000, 1000}, {1000, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.width) + "x" + std::to_string(c.area.height));
        EXPECT_EQ(engine::DesktopWindow::fitInto(c.frame, c.area), c.window);
    }
}

TEST(WindowKeys, EscapeIsBackCtrlQQuitsAndF11OrAltEnterTogglesFullScreen)
{
    std::unique_ptr<engine::DesktopRunner> runner = openWindow();
    if (!runner)
        GTEST_SKIP() << "no GL context off screen";
    PlaySession session(1);
    ASSERT_TRUE(session.launch(*runner, "title"));
    EXPECT_EQ(SDL_GetWindowTitle(runner->getWindow().getSDLWindow()), std::string("Shy Glimpse"));
    Keys keys;
    runner->setInputObserver(&keys);
    pushKey(SDLK_ESCAPE, KMOD_NONE);
    pushKey(SDLK_ESCAPE, KMOD_NONE, SDL_KEYUP);
    pushKey(SDLK_q, KMOD_NONE); // Q alone is no quit
    runner->step(1);
    // The observer is local and is destroyed before the runner, so the runner must let go of it.
    // Later keys are then not recorded either.
    runner->setInputObserver(nullptr);
    // The whole list is compared, so this also shows that the plain Q pushed in the same tick was
    // not passed on as a key.
    EXPECT_EQ(keys.heard, (std::vector<std::pair<engine::KeyCode, bool>>{{engine::KeyCode::BACK, true},
                                                                         {engine::KeyCode::BACK, false}}));
    EXPECT_FALSE(runner->isQuitRequested());

    engine::DesktopWindow& window = runner->getWindow();
    ASSERT_FALSE(window.isFullScreen());
    pushKey(SDLK_F11, KMOD_NONE);
    runner->step(1);
    // Skipping here leaves out the rest of the test, the Ctrl+Q check included.
    if (!window.isFullScreen())
        GTEST_SKIP() << "the video driver has no full screen";
    pushKey(SDLK_RETURN, KMOD_LALT);
    runner->step(1);
    EXPECT_FALSE(window.isFullScreen());
    pushKey(SDLK_RETURN, KMOD_NONE); // Enter alone leaves it
    runner->step(1);
    EXPECT_FALSE(window.isFullScreen());

    // Kept for last, since the runner is left with a quit requested.
    pushKey(SDLK_q, KMOD_LCTRL);
    runner->step(1);
    EXPECT_TRUE(runner->isQuitRequested());
}

TEST(WindowIcon, IsTheTopOfTheCharactersFrameScaledIntoTheSquare)
{
    std::unique_ptr<engine::DesktopRunner> runner = openWindow();
    if (!runner)
        GTEST_SKIP() << "no GL context off screen";
    PlaySession session(1);
    ASSERT_TRUE(session.launch(*runner, "title"));
    std::string error;
    const std::vector<std::uint8_t> icon = makeIconPixels(kIconFrame, kIconSide, error);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(kIconSide * kIconSide * 4)) << error;
    // The figure is drawn solid, and the sheet's clear background stays clear around it.
    std::size_t opaque = 0, clear = 0;
    // Four bytes make a pixel and the fourth is its alpha, so the walk starts at 3 and steps by 4.
    // Partly clear edge pixels count as neither opaque nor clear.
    for (std::size_t i = 3; i < icon.size(); i += 4) {
        opaque += icon[i] == 255;
        clear += icon[i] == 0;
    }
    // A quarter of the byte count is the number of pixels, so more than one pixel in sixteen must
    // be opaque.
    EXPECT_GT(opaque, icon.size() / 4 / 16);
    EXPECT_GT(clear, 0u);
    runner->getWindow().setIcon(kIconSide, icon);

    // An unknown frame gives an empty vector and puts the reason in error, replacing whatever the
    // string held.
    EXPECT_TRUE(makeIconPixels("no_such_frame.png", kIconSide, error).empty());
    EXPECT_EQ(error, "no frame 'no_such_frame.png' for the window's icon");
}

} // namespace
