/*
 * Drives the play field's camera by calling the field's touch and camera methods directly and
 * reading back the anchor's position. A drag moves the anchor at once, within the limits of
 * clampToCamera(), while the field itself follows the anchor when the next frame runs. The tests
 * cover the clamp, the measured touch path, the drag, the end of play, the zoom reset, a missing
 * anchor and the debug rectangle. Each one calls startPlay() first, which gives it a field and an
 * anchor to work on.
 */
#include "PlayFieldFixture.h"

#include "support/LogCapture.h"

#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

using CameraTest = PlayFieldFixture;

// Half the window, 160 x 240, has to stay between the anchor and each edge of the boundary. Points
// on the limits pass unchanged, and the two axes are clamped apart: (-1000, 2000) ends at the left
// limit and the top one.
TEST_F(CameraTest, TheClampKeepsTheAnchorWhereTheWindowStaysInsideTheBoundary)
{
    startPlay();
    const Size visible = VisibleRect::getVisibleRect().size;
    ASSERT_EQ(visible, Size(320, 480));
    const float left = kCameraBounds.getMinX() + visible.width / 2;    // 160
    const float right = kCameraBounds.getMaxX() - visible.width / 2;   // 480
    const float bottom = kCameraBounds.getMinY() + visible.height / 2; // 190
    const float top = kCameraBounds.getMaxY() - visible.height / 2;    // 780

    struct Case {
        Vec2 in;
        Vec2 out;
    };
    const Case cases[] = {
        {{300, 500}, {300, 500}},   {{left, bottom}, {left, bottom}}, {{right, top}, {right, top}},
        {{0, 0}, {left, bottom}},   {{-1000, 2000}, {left, top}},     {{1000, -1000}, {right, bottom}},
        {{159.5f, 780.5f}, {left, top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y);
        EXPECT_EQ(field->clampToCamera(c.in), c.out);
    }

    // A boundary narrower than the window: the lower bound is tested first,
    // every other point takes the upper bound.
    field->setRectCamera(Rect(0, 0, 200, 300));
    // With a boundary of 200 x 300 the limits cross: the lower ones, 160 and 240, lie above the
    // upper ones, 40 and 60. So x = 100 is below 160 and becomes 160, while x = 170 is not below
    // it, is above 40 and becomes 40.
    const float narrowLeft = visible.width / 2;         // 160
    const float narrowRight = 200 - visible.width / 2;  // 40
    const float narrowBottom = visible.height / 2;      // 240
    const float narrowTop = 300 - visible.height / 2;   // 60
    EXPECT_EQ(field->clampToCamera(Vec2(100, 100)), Vec2(narrowLeft, narrowBottom));
    EXPECT_EQ(field->clampToCamera(Vec2(170, 250)), Vec2(narrowRight, narrowTop));
    EXPECT_EQ(field->clampToCamera(Vec2(20, 20)), Vec2(narrowLeft, narrowBottom));
    // Exactly at the lower bound is not below it.
    EXPECT_EQ(field->clampToCamera(Vec2(narrowLeft, narrowBottom)), Vec2(narrowRight, narrowTop));
}

// The distance is the sum of the steps, not the straight line: 3 across and then 4 up make 7, not
// 5. Only moves add to it, so a lift 50 units away leaves 0, and a new touch starts again from 0.
TEST_F(CameraTest, ATouchMeasuresThePathItMoved)
{
    startPlay();
    const Vec2 start(100, 100);
    field->touchBegan(start);
    field->touchEnded(start + Vec2(50, 0)); // a lift without moves
    EXPECT_EQ(field->getMoveDistance(), 0.0f);

    field->touchBegan(start);
    field->touchMoved(start + Vec2(3, 0));
    field->touchMoved(start + Vec2(3, 4));
    EXPECT_FLOAT_EQ(field->getMoveDistance(), 7.0f);
    EXPECT_EQ(field->getPosTouchPre(), start + Vec2(3, 4));

    field->touchBegan(start);
    EXPECT_EQ(field->getMoveDistance(), 0.0f);
    EXPECT_TRUE(field->getIsTouchBegan());
}

TEST_F(CameraTest, ADragMovesTheAnchorAgainstTheFingerAfterTheFirstDelta)
{
    startPlay();
    const Vec2 centre = anchor->getPosition();
    field->touchBegan(Vec2(100, 100));
    // The first delta after touchBegan() is spent on clearing the flag, however large it is;
    // otherwise the picture would jump by the distance between two separate touches.
    field->changeTouchMoved(Vec2(200, -300)); // measured from the previous touch
    EXPECT_EQ(anchor->getPosition(), centre);
    EXPECT_FALSE(field->getIsTouchBegan());

    field->changeTouchMoved(Vec2(30, 0));
    EXPECT_EQ(anchor->getPosition(), centre - Vec2(30, 0));

    // The picture follows in the next frame: the anchor stays at the window's centre.
    runner->step();
    const Vec2 onScreen = field->convertToWorldSpace(anchor->getPosition());
    EXPECT_EQ(onScreen, VisibleRect::center());

    // Past the boundary the anchor stops at the clamp.
    field->changeTouchMoved(Vec2(1000, -1000));
    // The drag goes right and down, so the anchor runs left and up. Clamping a point far out in
    // that direction gives the same corner.
    EXPECT_EQ(anchor->getPosition(), field->clampToCamera(Vec2(-1e6f, 1e6f)));
}

TEST_F(CameraTest, OnceThePlayIsOverTouchesNeitherMeasureNorPan)
{
    const struct {
        const char* name;
        bool correct;
        bool timeOver;
    } cases[] = {{"found", true, false}, {"time up", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startPlay();
        field->touchBegan(Vec2(100, 100));
        field->touchMoved(Vec2(105, 100));
        // Uses up the first delta, so that the 40 units dragged further down would move the anchor
        // if the play were still on.
        field->changeTouchMoved(Vec2(5, 0));
        field->setIsCorrect(c.correct);
        field->setIsTimeOver(c.timeOver);
        const Vec2 before = anchor->getPosition();

        field->touchBegan(Vec2(10, 10));
        EXPECT_FALSE(field->getIsTouchBegan());
        field->touchMoved(Vec2(50, 10));
        // Still the 5 from before the end: the new touch neither reset the distance nor added its
        // own 40.
        EXPECT_EQ(field->getMoveDistance(), 5.0f);
        field->changeTouchMoved(Vec2(40, 0));
        EXPECT_EQ(anchor->getPosition(), before);
    }
}

TEST_F(CameraTest, ResetShrinksTheWholeFieldToOneTileAndBack)
{
    startPlay();
    const Size field2x3(kTile.width * 2, kTile.height * 3);
    field->setContentSize(field2x3);
    // The field is 2 tiles wide and 3 high, and the larger count decides: 1 / 3 makes the whole
    // height fit one tile.
    const float shrink = 1.0f / std::max(field2x3.width / kTile.width, field2x3.height / kTile.height);
    const Size visible = VisibleRect::getVisibleRect().size;

    field->cameraReset();
    EXPECT_FLOAT_EQ(field->getScale(), 1.0f / 3);
    EXPECT_FLOAT_EQ(field->getScale(), shrink);
    // Half the window times the scale, about (53.3, 80). The second reset puts the anchor at the
    // middle of the field's content instead.
    EXPECT_EQ(anchor->getPosition(), Vec2(visible.width * 0.5f * shrink, visible.height * 0.5f * shrink));
    // Both resets have to leave a follow action running, or the picture would no longer go after
    // the anchor.
    EXPECT_NE(field->getActionByTag(GameLayer::kFollowActionTag), nullptr);

    field->cameraReset();
    EXPECT_EQ(field->getScale(), 1.0f);
    EXPECT_EQ(anchor->getPosition(), Vec2(field2x3.width * 0.5f, field2x3.height * 0.5f));
    EXPECT_NE(field->getActionByTag(GameLayer::kFollowActionTag), nullptr);
}

TEST_F(CameraTest, WithoutACameraAnchorDragsAndResetsDoNothing)
{
    startPlay();
    // Nothing below reads `anchor` again, as its removal may end its life.
    field->removeChild(anchor);
    LogCapture log;
    field->touchBegan(Vec2(100, 100));
    field->changeTouchMoved(Vec2(5, 5));
    field->changeTouchMoved(Vec2(5, 5));
    field->cameraReset();
    EXPECT_EQ(field->getScale(), 1.0f);
    field->hint();
    tap(Vec2(100, 100));
    EXPECT_TRUE(childrenTagged(GameLayer::kTagMiss).empty());
    // The count is exact, so a step that went silent or reported twice would show up here.
    EXPECT_EQ(log.lines.size(), 5u);
    for (const std::string& line : log.lines)
        EXPECT_NE(line.find("no camera anchor"), std::string::npos) << line;
}

TEST_F(CameraTest, TheDebugViewIsAColourLayerOverTheRectReplacingTheOneOfItsTag)
{
    startPlay();
    const int tag = 50;
    // The two calls use the two forms, a Color4B and four numbers. The tag also serves as the z
    // order, and the second call has to remove the first view, not add to it.
    field->showDebugView(Rect(10, 20, 30, 40), Color4B(1, 2, 3, 4), tag);
    field->showDebugView(Rect(100, 200, 300, 400), 255, 0, 128, 64, tag);

    const std::vector<Node*> views = childrenTagged(tag);
    ASSERT_EQ(views.size(), 1u);
    auto* view = dynamic_cast<LayerColor*>(views[0]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), tag);
    EXPECT_EQ(view->getPosition(), Vec2(100, 200));
    EXPECT_EQ(view->getContentSize(), Size(300, 400));
    EXPECT_EQ(view->getColor(), Color3B(255, 0, 128));
    EXPECT_EQ(view->getOpacity(), 64);

    field->nodeRemoveFromParentAndCleanup(view);
    EXPECT_TRUE(childrenTagged(tag).empty());
    // Null has to be accepted without effect.
    field->nodeRemoveFromParentAndCleanup(nullptr);
}

} // namespace
