// One frame of a loop driven from outside the runner, as the browser drives the page's.

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

TEST(WindowFrame, TicksTheGivenTimeAfterTheWindowsEventsUnlessStoppedOrQuitting)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    std::unique_ptr<engine::DesktopRunner> runner = engine::DesktopRunner::create("test", engine::Size(64, 96), error);
    if (!runner)
        GTEST_SKIP() << "no GL context off screen: " << error;
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    float ticked = 0;
    director->getScheduler()->scheduleUpdate(scene, 0, [&ticked](float seconds) { ticked += seconds; });
    director->runWithScene(scene);

    runner->runFrame(0.25f);
    runner->runFrame(0.125f);
    EXPECT_EQ(runner->getTicks(), 2u);
    EXPECT_FLOAT_EQ(ticked, 0.375f);
    EXPECT_EQ(runner->getRenderer().getStats().frames, 2u);

    director->stopAnimation();
    runner->runFrame(0.25f);
    EXPECT_EQ(runner->getTicks(), 2u);
    director->startAnimation();

    // The quit is taken from the window's events before the tick would run.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    runner->runFrame(0.25f);
    EXPECT_TRUE(runner->isQuitRequested());
    EXPECT_EQ(runner->getTicks(), 2u);
    EXPECT_FLOAT_EQ(ticked, 0.375f);
}

} // namespace
