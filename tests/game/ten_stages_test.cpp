// Every shipped stage played to its end as a player would: through loading and
// the tap-to-start screen, panning to the target with drags, and tapping it.

#include "PlayFixture.h"

#include "GameLayer.h"
#include "PauseLayer.h"
#include "StageBuildReport.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/VisibleRect.h"

#include "engine/menus/MenuItem.h"
#include "engine/scene/Director.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class TenStages : public PlayFixture, public ::testing::WithParamInterface<int> {
protected:
    // A fixed sequence of draws for the stage (xorshift32).
    static void seedDraws(std::uint32_t seed)
    {
        // The lambda keeps its own state from draw to draw. The seed must not be 0, since xorshift
        // would then return 0 forever.
        RandomHelper::setSource([state = seed]() mutable {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        });
    }

    void loadAndStart()
    {
        PauseLayer* loading = game->getLoadLayer();
        ASSERT_NE(loading, nullptr);
        Node* menu = loading->getChildByTag(PauseLayer::kTagStartMenu);
        auto* start = dynamic_cast<MenuItem*>(menu->getChildByTag(PauseLayer::kTagStartButton));
        // The button is enabled once loading is done; the cap of 600 frames turns a hung load into
        // a failure.
        for (int ticks = 0; !start->isEnabled() && ticks < 600; ++ticks)
            runner->step();
        ASSERT_TRUE(start->isEnabled());
        runner->tap(menu->convertToWorldSpace(start->getPosition()));
        runner->step();
        // The button alone doesn't begin the play: this second tap does.
        runner->tap(Vec2(160, 200));
        ASSERT_TRUE(game->getIsGameStart());
        runner->step();
    }

    // Drags the picture until the camera anchor is at `goal`, in strokes that
    // stay inside the window; each stroke's first move only arms the drag.
    void panTo(GameLayer* field, Vec2 goal)
    {
        Node* anchor = field->getChildByTag(GameLayer::kTagCameraAnchor);
        const Vec2 centre = VisibleRect::center();
        for (int stroke = 0; stroke < 40; ++stroke) {
            const Vec2 rest = anchor->getPosition() - goal;
            // Close enough. A rest below the drag limit of 10 points could be taken for a tap
            // instead of a drag.
            if (std::hypot(rest.x, rest.y) < 12)
                return;
            // The picture follows the finger, so dragging by the rest brings the anchor to the
            // goal. A rest of (300, -50) takes three strokes: x goes 300, 180, 60, 0, and y is
            // done in the first.
            const Vec2 move(std::clamp(rest.x, -120.0f, 120.0f), std::clamp(rest.y, -160.0f, 160.0f));
            // Centring the stroke keeps it within 60 points sideways and 80 up or down of the
            // window centre.
            const Vec2 from = centre - move * 0.5f;
            runner->touchDown(0, from);
            runner->touchMove(0, from + Vec2(0.5f, 0));
            constexpr int kSteps = 8;
            for (int i = 1; i <= kSteps; ++i) {
                runner->touchMove(0, from + Vec2(0.5f, 0) + move * (static_cast<float>(i) / kSteps));
                runner->step();
            }
            runner->touchUp(0, from + Vec2(0.5f, 0) + move);
            runner->step();
        }
    }
};

TEST_P(TenStages, TheTargetIsFoundByPanningToItAndTappingTheMiddleOfItsHitRectangle)
{
    const int stage = GetParam();
    // Gives each stage its own repeatable draws; none of the ten seeds is 0.
    seedDraws(0x9E3779B9u ^ static_cast<std::uint32_t>(stage));
    PrivateUserDefault::setUnlockedStage(stage);
    runGameScene(stage);
    loadAndStart();

    GameLayer* field = game->getGameLayer();
    const StageBuildReport& report = field->getBuildReport();
    // The message, and with it front(), is evaluated only when the check fails, so an empty list
    // is never read.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front().file << ": " << report.errors.front().key;
    ASSERT_GE(report.targetIndex, 0);
    const Rect hit = report.targetHitRect;
    const Vec2 middle(hit.getMidX(), hit.getMidY());

    panTo(field, field->clampToCamera(middle));
    // Taken after the pan, which may stop up to 12 points short of the goal.
    const Vec2 onScreen = field->convertToWorldSpace(middle);
    const Rect visible = VisibleRect::getVisibleRect();
    const float frameHeight = Sprite::createWithSpriteFrameName("main_frame_back.png")->getContentSize().height;
    ASSERT_TRUE(visible.containsPoint(onScreen));
    ASSERT_LE(onScreen.y, visible.size.height - frameHeight) << "under the top frame";
    const float left = game->getTimer();

    runner->tap(onScreen);
    EXPECT_TRUE(field->getIsCorrect());
    EXPECT_GT(left, 0.0f);
    // The game is over on exactly the 180th frame after the tap.
    runner->step(179);
    EXPECT_FALSE(game->getIsGameOver());
    runner->step();
    EXPECT_TRUE(game->getIsGameOver());
    EXPECT_TRUE(game->getIsGameClear());

    runner->step(ticksFor(2.0 + 0.3) + 2);
    ASSERT_NE(runningResult(), nullptr);
    EXPECT_TRUE(runningResult()->getIsClear());
    // Reopens the store, so the checks below read what was saved.
    restartStore();
    // Clearing the highest unlocked stage opens the next; stage 10 leaves 11.
    EXPECT_EQ(PrivateUserDefault::getUnlockedStage(), stage + 1);
    EXPECT_TRUE(PrivateUserDefault::getStageClear(stage));
}

// Range leaves out its end, so this runs stages 1 to 10.
INSTANTIATE_TEST_SUITE_P(Shipped, TenStages, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& info) { return "stage" + std::to_string(info.param); });

} // namespace
