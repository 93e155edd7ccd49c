/*
 * Checks the screen measurements that layout relies on: background scale, aspect class,
 * orientation, banner height, pixel scale and the named points of the visible area. Each launch
 * builds a headless engine with a chosen frame and design size, and the helpers are then read
 * against that view. The background rate and the pixel scale are cached at their first reading,
 * while the visible rectangle is worked out anew at each call. The caches are static and outlive
 * the engine, so they have to be reset between launches.
 */
#include "support/LogCapture.h"

#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/VisibleRect.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/scene/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Point;
using engine::Size;

// A headless engine with a view of the given frame and design resolution, and
// empty metric caches, as at launch.
class ScreenMetrics : public ::testing::Test {
protected:
    // Clears the cached values as well as the engine, or the next test would start with the rates
    // of this one.
    void TearDown() override
    {
        m_runner.reset();
        GameViewHelper::resetCachesForTesting();
    }
    engine::View* launch(const Size& frame, float designWidth, float designHeight)
    {
        // Destroys the old engine before the next is built; the assignment alone would construct
        // the new one while the old was still alive.
        m_runner.reset();
        m_runner = std::make_unique<engine::HeadlessRunner>(frame);
        GameViewHelper::resetCachesForTesting();
        return m_runner->installView(designWidth, designHeight);
    }

private:
    std::unique_ptr<engine::HeadlessRunner> m_runner;
};

struct RateCase {
    Size frame;
    Size design;
    Point rate;
};

TEST_F(ScreenMetrics, BackgroundRateComparesTheWindowWithTheReferenceOfItsOrientation)
{
    // The window takes the design width, and its height follows from the frame's proportions. A
    // 640 x 1200 frame with design width 640 gives 640 x 1200, and against 320 x 480 that is 2 and
    // 2.5. In the last row 1920 / 3.375 is about 568.9, and the expected 569 shows that the height
    // is brought to a whole number.
    const RateCase cases[] = {
        {{640, 960}, {320, 480}, {1, 1}},       // window 320 x 480
        {{640, 1200}, {640, 480}, {2, 2.5f}},   // window 640 x 1200
        {{960, 640}, {960, 640}, {2, 2}},       // landscape: the 480 x 320 reference
        {{480, 480}, {480, 320}, {1, 1.5f}},    // a square window counts as landscape
        {{1080, 1920}, {320, 480}, {1, 569.0f / 480}},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        launch(c.frame, c.design.width, c.design.height);
        EXPECT_EQ(GameViewHelper::getBGScaleRate(), c.rate);
        // The forwarding call returns the same pair as a Size, with x as the width and y as the
        // height.
        const Size forwarded = CommonFunction::getBGScaleRate();
        EXPECT_EQ(forwarded, Size(c.rate.x, c.rate.y));
    }
}

TEST_F(ScreenMetrics, TheFirstBackgroundRateIsKept)
{
    engine::View* view = launch({640, 1200}, 640, 480);
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), Point(2, 2.5f));

    // The window is now 320 x 600, which would give 1 and 1.25, yet the first answer stands until
    // the caches are reset.
    view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), Point(2, 2.5f));

    GameViewHelper::resetCachesForTesting();
    EXPECT_EQ(GameViewHelper::getBGScaleRate(), Point(1, 1.25f));
}

struct AspectCase {
    Size frame;
    bool wide;
};

// The shorter side divided by the longer must exceed 2 / 3. 768 / 1024 = 0.75 is wide and 800 /
// 1280 = 0.625 is not; 641 / 960 is over the limit by a single pixel.
TEST_F(ScreenMetrics, OnlyFramesSquatterThanTwoToThreeAreWide)
{
    const AspectCase cases[] = {
        {{640, 960}, false},   // exactly 2:3; the test is strict
        {{320, 480}, false},
        {{960, 640}, false},
        {{720, 1280}, false},
        {{1080, 1920}, false},
        {{800, 1280}, false},
        {{768, 1024}, true},
        {{1536, 2048}, true},
        {{1024, 768}, true},   // proportions only, not orientation
        {{641, 960}, true},
    };
    for (const AspectCase& c : cases) {
        launch(c.frame, 320, 480);
        EXPECT_EQ(GameViewHelper::isAspectRatioWidePortrait(), c.wide)
            << c.frame.width << " x " << c.frame.height;
    }
}

TEST_F(ScreenMetrics, OrientationFollowsTheVisibleSize)
{
    launch({640, 960}, 320, 480);
    EXPECT_TRUE(GameViewHelper::isOrientationPortrait());
    EXPECT_TRUE(CommonFunction::isOrientationPortrait());
    launch({960, 640}, 480, 320);
    EXPECT_FALSE(GameViewHelper::isOrientationPortrait());
    EXPECT_FALSE(CommonFunction::isOrientationPortrait());
}

TEST_F(ScreenMetrics, BannerStripIsFiftyUnitsHigh)
{
    EXPECT_EQ(GameViewHelper::getAdHeight(), 50.0f);
    EXPECT_EQ(CommonFunction::getAdHeight(), 50.0f);
}

TEST_F(ScreenMetrics, NativeScaleIsDesignUnitsPerPixelLoggedOnceAndKept)
{
    engine::View* view = launch({640, 1136}, 320, 480);
    // Capturing starts after the launch, so only lines written by the scale call are counted.
    LogCapture log;
    EXPECT_EQ(GameViewHelper::getNativeScreenScale(), Point(0.5f, 0.5f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"native framesize = 640.000000 1136.000000",
                                                   "visible size = 320.000000 568.000000"}));

    // The new frame would give 320 / 960, a third, but the cached 0.5 is returned and nothing more
    // is logged.
    view->setFrameSize({960, 1440});
    EXPECT_EQ(GameViewHelper::getNativeScreenScale(), Point(0.5f, 0.5f));
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(ScreenMetrics, VisibleRectNamesTheNinePointsOfTheVisibleArea)
{
    // The origin is at the bottom left and y grows upwards, so the top lies at 568 and the middle
    // at 284.
    launch({640, 1136}, 320, 480); // visible 320 x 568 from (0, 0)
    EXPECT_EQ(VisibleRect::getVisibleRect(), engine::Rect(0, 0, 320, 568));
    EXPECT_EQ(VisibleRect::left(), Point(0, 284));
    EXPECT_EQ(VisibleRect::right(), Point(320, 284));
    EXPECT_EQ(VisibleRect::top(), Point(160, 568));
    EXPECT_EQ(VisibleRect::bottom(), Point(160, 0));
    EXPECT_EQ(VisibleRect::center(), Point(160, 284));
    EXPECT_EQ(VisibleRect::leftTop(), Point(0, 568));
    EXPECT_EQ(VisibleRect::rightTop(), Point(320, 568));
    EXPECT_EQ(VisibleRect::leftBottom(), Point(0, 0));
    EXPECT_EQ(VisibleRect::rightBottom(), Point(320, 0));
}

TEST_F(ScreenMetrics, VisibleRectFollowsTheViewAtEveryCall)
{
    engine::View* view = launch({640, 1136}, 320, 480);
    EXPECT_EQ(VisibleRect::top(), Point(160, 568));
    // The frame is scaled by 2 as before, so 960 pixels now show 480 units. Points taken before
    // such a change are stale, and callers have to ask again.
    view->setFrameSize({640, 960});
    EXPECT_EQ(VisibleRect::top(), Point(160, 480));
    EXPECT_EQ(VisibleRect::center(), Point(160, 240));
}

} // namespace
