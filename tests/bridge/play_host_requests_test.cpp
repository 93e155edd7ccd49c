// What a play asks of the host, through the real Java VM, in the order asked.

#include "JvmTest.h"

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameScene.h"
#include "PauseLayer.h"
#include "Utils/SoundManager.h"

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/menus/MenuItem.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

// Starts the whole game on the headless runner for each test, with a scratch folder of its own.
// The settings and sound singletons are dropped on both sides of a test, so neither carries over
// into the next.
class PlayHostRequests : public JvmTest {
protected:
    void SetUp() override
    {
        JvmTest::SetUp();
        // A skip raised in the base only returns from the base's SetUp, so it is asked for again
        // here. TearDown still runs afterwards and copes with a null runner and an empty path.
        if (IsSkipped())
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "play_host_test.XXXXXX").string();
        // mkdtemp fills in the X's in place, so pattern names the real folder afterwards. The
        // member is set only after that succeeds, which keeps TearDown from removing a folder that
        // was never made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        writable = pattern;
        FileUtils::getInstance().setWritablePath(writable);
        UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        runner = std::make_unique<HeadlessRunner>(Size(640, 960));
        app = std::make_unique<AppDelegate>();
        ASSERT_TRUE(runner->launch(*app));
        runner->step();
    }
    void TearDown() override
    {
        // The runner was launched with a reference to the app, so it has to go first.
        runner.reset();
        app.reset();
        UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        if (!writable.empty())
            std::filesystem::remove_all(writable);
        JvmTest::TearDown();
    }

    GameScene* play(int stage)
    {
        auto* game = GameScene::sceneWithGameMode(GameMode::Normal, stage);
        Director::getInstance()->replaceScene(game);
        runner->step();
        return game;
    }

    // A failed assertion here leaves only this helper, and the test goes on. A null layer or menu
    // ends up as a null item and is reported with both tags.
    void tapButton(Node* layer, int menuTag, int buttonTag)
    {
        Node* menu = layer ? layer->getChildByTag(menuTag) : nullptr;
        auto* item = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(buttonTag)) : nullptr;
        ASSERT_NE(item, nullptr) << menuTag << "/" << buttonTag;
        ASSERT_TRUE(item->isEnabled());
        runner->tap(menu->convertToWorldSpace(item->getPosition()));
    }

    std::unique_ptr<HeadlessRunner> runner;
    std::unique_ptr<AppDelegate> app;
    std::string writable;
};

TEST_F(PlayHostRequests, LoadingPausingAndLeavingAPlayTellTheHostEachScreen)
{
    // Empties the record of what the launch asked, so the next take holds the play's requests
    // alone.
    JavaTestVM::takeRequests();
    GameScene* game = play(2);
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(4)\n");

    PauseLayer* loading = game->getLoadLayer();
    ASSERT_NE(loading, nullptr);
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
    // Looked up again because the earlier pointer belongs to the first pause, which the back
    // button ended.
    menu = dynamic_cast<PauseLayer*>(game->getChildByTag(GameScene::kTagPauseMenu));
    tapButton(menu, PauseLayer::kTagGameMenu, PauseLayer::kTagBackTitle);
    // One string checks content and order across both pauses: 4 at each pause, 0 on going back to
    // the game, 1 on leaving for the title.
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
    // Drops the requests of loading and starting, so that the 7 below can only come from the end
    // of the game.
    JavaTestVM::takeRequests();
    game->gameEnd(true);
    runner->step(121);
    EXPECT_EQ(JavaTestVM::takeRequests(), "rankingReportScore(7, 1)\nonSceneEnter(2)\n");

    game = play(3);
    game->gameStart();
    JavaTestVM::takeRequests();
    game->gameEnd(false);
    runner->step(181);
    EXPECT_EQ(JavaTestVM::takeRequests(), "onSceneEnter(2)\n") << "nothing reported for a time-up";
}

} // namespace
