// What a play asks of the host, through the real Java VM, in the order asked.

#include "JvmTest.h"
#include "LaunchedGame.h"

#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/menus/MenuItem.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

// Runs the launched game on the headless runner over the Java VM of JvmTest, so requests made by
// game code travel the whole way to the recording host.
class PlayHostRequests : public JvmTest {
protected:
    void SetUp() override
    {
        JvmTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        launched.launch(Size(640, 960));
        runner = launched.runner.get();
    }

    GameScene* play(int stage)
    {
        auto* game = GameScene::sceneWithGameMode(GameMode::Normal, stage);
        Director::getInstance()->replaceScene(game);
        // The new scene is entered on this step, so its onSceneEnter is already recorded when the
        // caller looks.
        runner->step();
        return game;
    }

    void tapButton(Node* layer, int menuTag, int buttonTag)
    {
        Node* menu = layer ? layer->getChildByTag(menuTag) : nullptr;
        auto* item = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(buttonTag)) : nullptr;
        ASSERT_NE(item, nullptr) << menuTag << "/" << buttonTag;
        ASSERT_TRUE(item->isEnabled());
        // The item's position is relative to its menu, so the menu converts it to the point to
        // tap.
        runner->tap(menu->convertToWorldSpace(item->getPosition()));
    }

    LaunchedGame launched;
    HeadlessRunner* runner = nullptr;
};

TEST_F(PlayHostRequests, LoadingPausingAndLeavingAPlayTellTheHostEachScreen)
{
    // Drops whatever the launch itself asked for.
    JavaTestVM::takeRequests();
    GameScene* game = play(2);
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(4)\n");

    PauseLayer* loading = game->getLoadLayer();
    ASSERT_NE(loading, nullptr);
    // Loading has to get far enough for the start button to be enabled, which tapButton asserts.
    runner->step(310);
    tapButton(loading, PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton);
    runner->step();
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(0)\n");

    runner->tap(Vec2(160, 200));
    ASSERT_TRUE(game->getIsGameStart());
    runner->step(30);
    game->pauseTouched(nullptr);
    auto* menu = dynamic_cast<PauseLayer*>(game->getChildByTag(GameScene::kTagPauseMenu));
    tapButton(menu, PauseLayer::kTagAppsMenu, PauseLayer::kTagMoreApps);
    tapButton(menu, PauseLayer::kTagGameMenu, PauseLayer::kTagBackGame);
    runner->step();
    game->pauseTouched(nullptr);
    menu = dynamic_cast<PauseLayer*>(game->getChildByTag(GameScene::kTagPauseMenu));
    tapButton(menu, PauseLayer::kTagGameMenu, PauseLayer::kTagBackTitle);
    // In order: the first pause sends 4, the apps button its page and event, going back to the
    // game 0, the second pause 4, and leaving for the title 1 with an ad request.
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(4)\n"
                                          "launchWebView(\"zantro_appinfo\")\n"
                                          "reportFlurryWithEvent(\"P_ZANTRO_APPS\")\n"
                                          "onSceneEnter(0)\n"
                                          "onSceneEnter(4)\n"
                                          "onSceneEnter(1)\n"
                                          "showOptionalAdRank()\n");
}

TEST_F(PlayHostRequests, AFoundTargetIsReportedToTheLeaderboardWithItsStageBeforeTheResultShows)
{
    GameScene* game = play(7);
    game->gameStart();
    JavaTestVM::takeRequests();
    game->gameEnd(true);
    runner->step(121);
    // The stage number, 7, is sent as the score, and it must come before the result screen's 2.
    // The time-up below gets 181 steps and sends the 2 alone.
    EXPECT_EQ(JavaTestVM::takeRequests(), "rankingReportScore(7, 1)\nonSceneEnter(2)\n");

    game = play(3);
    game->gameStart();
    JavaTestVM::takeRequests();
    game->gameEnd(false);
    runner->step(181);
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(2)\n") << "nothing reported for a time-up";
}

} // namespace
