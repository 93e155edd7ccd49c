// The window runner under SDL's off-screen driver, its input pushed as SDL events.

#include "Demo.h"
#include "InputRecorder.h"
#include "SceneQuery.h"
#include "Script.h"
#include "ScriptPlayer.h"
#include "program/PlaySession.h"
#include "OffscreenWindow.h"

#include "GameScene.h"
#include "PauseLayer.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/backends/desktop/Letterbox.h"
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/menus/MenuItem.h"
#include "engine/platform/UserDefault.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Plays the game in an off-screen window by pushing mouse, window and quit events into SDL's queue
// and stepping the runner, which takes them up. The first test records a play and replays the
// script headless, expecting the same trace; the fixture's tests then widen the window to check
// touch mapping, drawn pixels and a button press, and quit in the middle of a play. Pushed input
// has no effect until a later step, so every check comes after one. The running scene, the event
// queue and the user defaults are shared by the whole process, not owned by a test.
const engine::Size kFrame{640, 960};

// The step between press and release puts them on separate ticks, so the game sees the button held
// for a moment and a recording gets two distinct times. The point is in design units, not window
// pixels.
void click(engine::DesktopRunner& runner, const engine::Vec2& design)
{
    const SDL_Point at = toScreen(runner, design);
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    runner.step(1);
    pushMouse(SDL_MOUSEBUTTONUP, at);
    runner.step(1);
}

// Null while the running scene is of another class, so callers test it before use.
GameScene* runningGame() { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

// Looked up afresh on each call and null as long as one link of the chain is absent, which lets a
// loop poll it while the game is still loading.
engine::MenuItem* loadingStartButton()
{
    GameScene* game = runningGame();
    PauseLayer* loading = game ? game->getLoadLayer() : nullptr;
    engine::Node* menu = loading ? loading->getChildByTag(PauseLayer::kTagStartMenu) : nullptr;
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton)) : nullptr;
}

TEST(WindowSession, ARecordingReplaysHeadlessToTheSameTraceAndMinimisingPauses)
{
    constexpr std::uint32_t kSeed = 21;
    std::ostringstream recording;
    std::string windowTrace;
    {
        // The block destroys this window and its session before the headless pair is made, since
        // both would use the same Director. Only the recording and the trace outlive it.
        std::unique_ptr<engine::DesktopRunner> runner = openOffscreenWindow(kFrame);
        if (!runner)
            GTEST_SKIP() << "no GL context off screen";
        PlaySession session(kSeed);
        ASSERT_TRUE(session.launch(*runner, "game:1"));
        // Attached after the launch but before the first step below, so the recording holds all
        // the input that follows.
        InputRecorder recorder(recording, [&] { return runner->getTicks(); }, kSeed, "test");
        runner->setInputObserver(&recorder);
        // Waits for the button to be enabled as well as present; the limit of 600 ticks ends the
        // loop if that never happens.
        for (int i = 0; i < 600 && !(loadingStartButton() && loadingStartButton()->isEnabled()); ++i)
            runner->step(1);
        ASSERT_NE(loadingStartButton(), nullptr);
        click(*runner, windowCentre(*loadingStartButton()));
        runner->step(30);
        click(*runner, {160, 240}); // tap to start
        runner->step(10);
        ASSERT_TRUE(runningGame() && runningGame()->getIsGameStart());
        const SDL_Point from = toScreen(*runner, {160, 200});
        pushMouse(SDL_MOUSEBUTTONDOWN, from);
        // One motion a tick, each 9 pixels left and 7 down from the last. The eighth ends at (-72,
        // +56) from the start, the very point of the release, so letting go adds no movement.
        for (int i = 1; i <= 8; ++i) {
            runner->step(1);
            pushMouse(SDL_MOUSEMOTION, {from.x - 9 * i, from.y + 7 * i});
        }
        runner->step(1);
        pushMouse(SDL_MOUSEBUTTONUP, {from.x - 72, from.y + 56});
        runner->step(5);
        click(*runner, {40, 80});
        runner->step(20);

        pushWindowEvent(*runner, SDL_WINDOWEVENT_MINIMIZED);
        runner->step(3);
        EXPECT_NE(runningGame()->getPauseMenu(), nullptr) << "minimising a play opens the pause menu";
        pushWindowEvent(*runner, SDL_WINDOWEVENT_RESTORED);
        runner->step(30);
        EXPECT_NE(runningGame()->getPauseMenu(), nullptr) << "restoring leaves the play paused";
        recorder.finish();
        // The recorder is destroyed before the runner, being declared later, so the runner must
        // not keep a pointer to it.
        runner->setInputObserver(nullptr);
        windowTrace = session.traceText();
    }
    const std::string script = recording.str();
    // The headless run gets no window events: minimising and restoring can reach it only as these
    // script lines.
    ASSERT_NE(script.find("background\n"), std::string::npos) << script;
    ASSERT_NE(script.find("foreground\n"), std::string::npos) << script;

    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(parseScript(script, "recorded.txt", commands, error)) << error;
    // The session below is seeded from the constant, not from the script, so this check ties the
    // two together.
    ASSERT_EQ(scriptSeed(commands), std::optional<std::uint32_t>(kSeed));
    engine::HeadlessRunner runner(kFrame);
    PlaySession session(kSeed);
    ASSERT_TRUE(session.launch(runner, "game:1"));
    ASSERT_EQ(playScript(commands, "recorded.txt", runner, error), ScriptOutcome::Finished) << error;
    EXPECT_EQ(session.traceText(), windowTrace) << script;
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_NE(runningGame()->getPauseMenu(), nullptr);
}

// Hears where the window's touches land.
class Touches : public engine::InputObserver {
public:
    // The phase is not kept: a press and its release add one point each.
    void touched(engine::EventTouch::Phase, const engine::TouchPoint& finger) override { points.push_back(finger.location); }
    void keyed(engine::KeyCode, bool) override {}
    void wentToBackground() override {}
    void cameToForeground() override {}
    std::vector<engine::Vec2> points;
};

// A window under the off-screen driver and a session to play in it; skipped where no GL context can be made.
class WindowOnScreen : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, so the tests use the runner without a null
    // check.
    void SetUp() override
    {
        runner = openOffscreenWindow(kFrame);
        if (!runner)
            GTEST_SKIP() << "no GL context off screen";
    }
    std::unique_ptr<engine::DesktopRunner> runner;
    // Declared after the runner and so destroyed before it.
    PlaySession session{1};
};

// Twice as wide as the frame: the picture keeps its 640 x 960 pixels, centred between two bars of 320.
void widenTwice(engine::DesktopRunner& runner)
{
    runner.step(2);
    SDL_SetWindowSize(runner.getWindow().getSDLWindow(), static_cast<int>(kFrame.width * 2),
                      static_cast<int>(kFrame.height));
    runner.step(2);
}

TEST_F(WindowOnScreen, AWiderWindowIsLetterboxedAndTouchesAtItsEdgesLandWhereDrawn)
{
    ASSERT_TRUE(session.launch(*runner, "title"));
    widenTwice(*runner);
    const engine::Size window = runner->getWindow().getWindowSize();
    ASSERT_EQ(window.width, kFrame.width * 2);
    const engine::Rect picture = engine::letterbox(kFrame, window);
    EXPECT_FLOAT_EQ(picture.origin.x, kFrame.width / 2);
    EXPECT_FLOAT_EQ(picture.size.width, kFrame.width);

    Touches touches;
    runner->setInputObserver(&touches);
    const int middle = static_cast<int>(window.height / 2);
    // The picture spans x 320 to 960 in the 1280 pixel window; these two clicks should land at
    // design x 0 and the full design width.
    for (const int x : {static_cast<int>(picture.origin.x), static_cast<int>(picture.getMaxX())}) {
        pushMouse(SDL_MOUSEBUTTONDOWN, {x, middle});
        pushMouse(SDL_MOUSEBUTTONUP, {x, middle});
        runner->step(1);
    }
    runner->setInputObserver(nullptr);
    const engine::Size design = engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    // Two clicks of two points each: the presses are at indexes 0 and 2.
    ASSERT_EQ(touches.points.size(), 4u);
    EXPECT_NEAR(touches.points[0].x, 0, 0.01);
    EXPECT_NEAR(touches.points[0].y, design.height / 2, 0.5);
    EXPECT_NEAR(touches.points[2].x, design.width, 0.01);

    // Drawn there too: the bar is black, the picture beside it is not.
    const engine::Size drawable = runner->getWindow().getDrawableSize();
    // The columns below are worked out in window pixels, so they fit the read frame only if both
    // widths agree.
    if (drawable.width != window.width)
        GTEST_SKIP() << "the off-screen drawable did not follow the window";
    engine::FramePixels frame;
    std::string error;
    engine::Director::getInstance()->drawFrame();
    ASSERT_TRUE(engine::getRenderBackend()->readFrame(frame, error)) << error;
    // The brightness of one column of the frame, summed over its rows.
    auto column = [&](int x) {
        // Alpha is left out, so an opaque black column sums to 0, and one lit pixel is enough to
        // raise it.
        long sum = 0;
        for (int y = 0; y < frame.height; ++y) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + x) * 4;
            sum += frame.rgba[at] + frame.rgba[at + 1] + frame.rgba[at + 2];
        }
        return sum;
    };
    // Column 319 is the last of the bar and column 320 the first of the picture.
    const int left = static_cast<int>(picture.origin.x);
    // The off-screen surface keeps the size it was made with, so only the left
    // bar and edge can be seen in the read frame; the right edge is mapped above.
    EXPECT_EQ(column(left - 1), 0);
    EXPECT_GT(column(left), 0);
}

TEST_F(WindowOnScreen, AButtonOfAResizedWindowIsPressedWhereItIsDrawn)
{
    ASSERT_TRUE(session.launch(*runner, "title"));
    widenTwice(*runner);
    auto* title = dynamic_cast<TitleLayer*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(title, nullptr);
    const engine::Node* start = findTopmostFrame(*title, "title_btn_start.png");
    ASSERT_NE(start, nullptr);
    const engine::Rect box = start->getBoundingBox();
    // The bounding box is in the parent's coordinates, so it is the parent that converts its
    // centre.
    const engine::Vec2 middle = start->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    // Design units to window pixels by hand: 2 pixels a unit, y down, the left bar first.
    const engine::Size design = engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    // Not using toScreen keeps this check independent of it. A centre at x 160 gives 320 + 320 =
    // 640, the middle of the widened window.
    const SDL_Point at{static_cast<int>(kFrame.width / 2 + middle.x * 2),
                       static_cast<int>((design.height - middle.y) * 2)};
    pushMouse(SDL_MOUSEBUTTONDOWN, at);
    runner->step(1);
    pushMouse(SDL_MOUSEBUTTONUP, at);
    runner->step(60);
    EXPECT_NE(dynamic_cast<StageSelectLayer*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(WindowOnScreen, ClosingTheWindowDuringAPlaySavesNothingMoreAndLosesNothing)
{
    ASSERT_TRUE(session.launch(*runner, "game:3"));
    PrivateUserDefault::setUnlockedStage(3);
    runner->step(30);
    engine::UserDefault& store = engine::UserDefault::getInstance();
    // Counted after the play has settled, so only a flush caused by closing would change it.
    const unsigned flushes = store.getFlushCount();

    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    runner->step(1);
    EXPECT_TRUE(runner->isQuitRequested());
    EXPECT_EQ(store.getFlushCount(), flushes);
    // Makes the reads below go through a new instance instead of the one used so far; the store
    // reference must not be used after this.
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), 3);
    EXPECT_EQ(PrivateUserDefault::getCurrentStage(), 3);
}

} // namespace
