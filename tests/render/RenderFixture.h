#pragma once
// A window drawn off screen (SDL_VIDEODRIVER=offscreen unless set otherwise): a 640 x 960 pixel frame
// showing a 320 x 480 unit design (2 pixels per unit, pictures at twice the design
// size), the test fixtures as the resource root, a running empty scene. Skips the
// test, saying why, where no GL context can be made.

#include "engine/backends/desktop/DesktopRunner.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

class RenderTest : public ::testing::Test {
protected:
    static constexpr int FRAME_WIDTH = 640;
    static constexpr int FRAME_HEIGHT = 960;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        runner = engine::DesktopRunner::create("render test", engine::Size(FRAME_WIDTH, FRAME_HEIGHT), error);
        if (!runner)
            GTEST_SKIP() << "no GL context, rendering not tested: " << error;
        engine::FileUtils::getInstance().setResourceRoot(SHYGLIMPSE_TEST_DATA_DIR);
        engine::Director* director = engine::Director::getInstance();
        engine::View* view = engine::View::create("render test");
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FIXED_WIDTH);
        director->setOpenGLView(view);
        director->setContentScaleFactor(2);
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override { runner.reset(); }

    engine::GLRenderer& renderer() { return runner->getRenderer(); }

    // Draws the running scene and reads it back.
    void draw()
    {
        engine::Director::getInstance()->drawFrame();
        std::string error;
        ASSERT_TRUE(renderer().readFrame(frame, error)) << error;
        ASSERT_EQ(frame.width, FRAME_WIDTH);
        ASSERT_EQ(frame.height, FRAME_HEIGHT);
    }

    // The colour at a frame pixel (column, row from the top), without alpha.
    std::array<int, 3> pixel(int column, int row) const
    {
        const std::uint8_t* p = frame.rgba.data() + (static_cast<std::size_t>(row) * FRAME_WIDTH + column) * 4;
        return {p[0], p[1], p[2]};
    }
    // The colour at the pixel just up and right of a design point (units, origin bottom left).
    std::array<int, 3> at(float x, float y) const
    {
        return pixel(static_cast<int>(x * 2), FRAME_HEIGHT - 1 - static_cast<int>(y * 2));
    }

    std::unique_ptr<engine::DesktopRunner> runner;
    engine::Scene* scene = nullptr;
    engine::FramePixels frame;
};

using Rgb = std::array<int, 3>;

// The colours of the test pictures (render/quadrants.png, render/white.png) and the cleared frame.
inline const Rgb BLACK{0, 0, 0};
inline const Rgb RED{255, 0, 0};
inline const Rgb GREEN{0, 255, 0};
inline const Rgb BLUE{0, 0, 255};
inline const Rgb WHITE{255, 255, 255};
