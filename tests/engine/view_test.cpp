/*
 * Checks how a View turns a frame in pixels into a window in design units, using a headless runner
 * in place of a real screen.
 */
#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(View, FixedWidthPolicyRoundsTheHeightUp)
{
    struct Case {
        Size frame;
        Size design;
        Size window;
    };
    // The width stays as designed and the height follows the frame: 1920 * 320 / 1080 = 568.9,
    // rounded up to 569. Exact results such as 1136 * 320 / 640 = 568 stay as they are.
    const Case cases[] = {
        {{1080, 1920}, {320, 480}, {320, 569}},
        {{1920, 1080}, {480, 320}, {480, 270}},
        {{640, 960}, {320, 480}, {320, 480}},
        {{640, 1136}, {320, 480}, {320, 568}},
    };
    for (const Case& c : cases) {
        HeadlessRunner runner(c.frame);
        View* view = runner.installView(c.design.width, c.design.height, ResolutionPolicy::FIXED_WIDTH);
        EXPECT_EQ(Director::getInstance()->getWinSize(), c.window);
        EXPECT_EQ(view->getVisibleSize(), c.window);
        EXPECT_EQ(view->getFrameSize(), c.frame);
    }
}

TEST(View, FramePixelsMapToWindowUnitsWithYUp)
{
    HeadlessRunner runner(Size(640, 960));
    View* view = runner.installView(320, 480);
    // Two pixels make one unit here. Frame y grows downwards and window y upwards, so the frame's
    // top, 0, becomes 480.
    const Vec2 topLeft = view->framePointToWindow(Vec2(0, 0));
    const Vec2 bottomRight = view->framePointToWindow(Vec2(640, 960));
    EXPECT_EQ(topLeft, Vec2(0, 480));
    EXPECT_EQ(bottomRight, Vec2(320, 0));
}
