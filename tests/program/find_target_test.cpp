// find-target as QA and the demo lean on it: every stage, many seeds, found.

#include "Demo.h"
#include "PlayerMoves.h"
#include "PlaySession.h"

#include "support/SoakPlays.h"

#include "GameLayer.h"
#include "GameScene.h"
#include "Utils/SeededRandom.h"

#include "engine/backends/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

const engine::Size kFrame{640, 1136};
constexpr int kStages = 10;
constexpr std::uint32_t kSeeds = 50;

TEST(FindTargetPlay, FindsTheTargetOfEveryStageForFiftySeeds)
{
    engine::HeadlessRunner runner(kFrame);
    PlaySession session(1);
    ASSERT_TRUE(session.launch(runner, ""));
    for (int stage = 1; stage <= kStages; ++stage)
        for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE("stage " + std::to_string(stage) + ", seed " + std::to_string(seed));
            SeededRandom::install(seed);
            GameScene* game = soak::startPlay(runner, stage);
            ASSERT_TRUE(game->getIsGameStart());
            std::string error;
            EXPECT_TRUE(findTarget(runner, *game, error)) << error;
            GameLayer* field = game->getGameLayer();
            EXPECT_TRUE(field->getIsCorrect()) << "the tap missed the target";
            EXPECT_EQ(field->getChildByTag(GameLayer::kTagMiss), nullptr) << "a stroke was judged as a wrong tap";
        }
}

// Seeds on which the demo's target lay within a finger's margin of the window's
// edge while the camera stood at the picture's edge.
TEST(FindTargetPlay, TheDemoFindsTargetsTheCameraCannotCentre)
{
    for (const std::uint32_t seed : {50u, 14u, 24u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine::HeadlessRunner runner(kFrame);
        PlaySession session(seed);
        ASSERT_TRUE(session.launch(runner, ""));
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(playDemo(runner, seed, {}, out, error)) << error << '\n' << out.str();
        EXPECT_EQ(out.str().find("not found"), std::string::npos) << out.str();
    }
}

} // namespace
