/*
 * Drives the stage select screen through a test runner and checks its layout, its locks and
 * figures, and where its buttons lead. Each test calls show(), which replaces the running screen
 * with a new one, then finds nodes by tag, taps them and compares the host and audio calls
 * recorded. Those calls pile up from entering the screen onwards, so tests that check a press take
 * and drop them first. Progress is saved through PrivateUserDefault before show(). The expected
 * positions are worked out afresh by expectedLayout() from the frame sizes and the window.
 */
#include "ScreenFixture.h"

#include "GameScene.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/sprites/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// The line recorded when a button press plays its sound. Audio calls are compared as whole
// strings, so a change in volume, pitch or looping also fails the tests.
const char* const kEnter = "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1";

std::string stageFrame(int stage)
{
    return "main_select_stage_" + std::to_string(stage) + ".png";
}

// Where the screen's elements stand, from the frame sizes of the sheet.
struct Layout {
    float scale;
    float titleY;
    std::vector<Vec2> buttons; // stage 1 to 10
    float backY;
    bool titleInBanner; // the title moved down out of the top strip, the gap narrowed
    bool figuresShrunk;
};

// Spreads what is left of the height evenly over three gaps, then places the title, two rows of
// five buttons and the back button. The buttons and the back button count with their scaled size,
// the title and the figures with their full size.
Layout expectedLayout(const Size& window, bool wide)
{
    Layout l{};
    l.scale = wide ? 0.9f : 1.0f;
    const float width = window.width, height = window.height;
    const float title = frameSize("main_select_title.png").height;
    const float figure = frameSize("main_select_back_2_1.png").height;
    const float back = frameSize("main_select_titleback.png").height * l.scale;
    const Size first = frameSize(stageFrame(1).c_str()) * l.scale;

    // The 15 is the space between the two rows, so the rows together take two button heights plus
    // 15. The result can be small or negative in a low window, which the next steps deal with.
    float gap = (height - title - (2 * first.height + 15) - figure - back) / 3;
    l.titleY = height - gap - title / 2;
    // The title's top edge is at height - gap, so this is true just when the gap is under 50. A
    // gap of 45 puts the top 5 into the strip, a gap of 60 leaves it 10 below.
    l.titleInBanner = height - 50 < l.titleY + title / 2;
    if (l.titleInBanner)
        gap = 40;
    // Taken before the title is moved down: the rows hang from where the even gap would have put
    // the title, not from where it ends up. Moving the title first would lower all ten buttons.
    const float titleBottom = l.titleY - title / 2;
    float lastBottom = 0;
    for (int j = 0; j < 10; ++j) {
        const Size button = frameSize(stageFrame(j + 1).c_str()) * l.scale;
        // Six equal spaces: one before each column and one after the last. In a window 640 wide
        // with buttons 104 wide each space is 20, so the centres stand at 72, 196, 320, 444 and
        // 568.
        const float hgap = (width - 5 * button.width) / 6;
        // j % 5 is the column and j / 5, a whole-number division, the row. Stage 8 has j = 7 and
        // so stands in the third column of the second row.
        const Vec2 at(button.width / 2 + hgap + (button.width + hgap) * static_cast<float>(j % 5),
                      titleBottom - gap - button.height / 2 - (button.height + 15) * static_cast<float>(j / 5));
        l.buttons.push_back(at);
        // Overwritten on each pass, so after the loop it holds the bottom edge of stage 10, in the
        // lower row.
        lastBottom = at.y - button.height / 2;
    }
    if (l.titleInBanner)
        l.titleY = height - 50 - title / 2;
    // The figures stand on the window's lower edge, so their height is also where their tops
    // reach. They shrink when that is above the bottom of the lower row.
    l.figuresShrunk = figure > lastBottom;
    l.backY = 50 + back;
    return l;
}

class StageSelectTest : public ScreenFixture {
protected:
    // Leaves the old screen before making the new one, then steps once so that the replacement
    // takes effect and the screen is entered. The pointer kept in `select` is for use while that
    // screen is still the running one.
    StageSelectLayer* show()
    {
        leaveScreen();
        select = StageSelectLayer::scene();
        Director::getInstance()->replaceScene(select);
        runner->step();
        return select;
    }
    // Null when the child is missing or is no Menu. stageButton() and backButton() use the result
    // unchecked, so the layout test asserts it first.
    Menu* menu() const { return dynamic_cast<Menu*>(select->getChildByTag(StageSelectLayer::kTagMenu)); }
    MenuItemSprite* stageButton(int stage) const
    {
        return dynamic_cast<MenuItemSprite*>(menu()->getChildByTag(StageSelectLayer::kTagFirstStageButton + stage - 1));
    }
    MenuItemSprite* backButton() const
    {
        return dynamic_cast<MenuItemSprite*>(menu()->getChildByTag(StageSelectLayer::kTagBackButton));
    }
    // Each lock is a child of its own button and has its own tag, counted up from the first as the
    // button tags are.
    Node* lockOf(int stage) const
    {
        return stageButton(stage)->getChildByTag(StageSelectLayer::kTagFirstLock + stage - 1);
    }
    // The ten figures share one tag, so a lookup by tag could not tell them apart. They come in
    // child order, which the tests read as stage order: index 0 belongs to stage 1.
    std::vector<Node*> figures() const
    {
        std::vector<Node*> found;
        for (Node* child : select->getChildren())
            if (child->getTag() == StageSelectLayer::kTagFigure)
                found.push_back(child);
        return found;
    }

    StageSelectLayer* select = nullptr;
};

TEST_F(StageSelectTest, LayoutFromTheSheet)
{
    struct FrameCase {
        Size pixels;
        bool wide, titleInBanner, figuresShrunk;
    };
    // Between them the cases reach both scales, both title positions and both figure sizes. Width
    // alone does not make a window wide: the one lying flat keeps the full scale.
    const FrameCase cases[] = {
        {Size(640, 960), false, false, false},
        {Size(640, 1136), false, false, false},
        {Size(768, 1024), true, false, false},
        {Size(900, 1000), true, true, false},
        // Lying flat, the rows reach down among the figures.
        {Size(2000, 800), false, true, true},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width << " x " << c.pixels.height);
        launch(c.pixels);
        ASSERT_NE(show(), nullptr);
        const Layout expected = expectedLayout(window(), c.wide);
        // Compares the calculation with the case's own flags. Without this, a change in the
        // sheet's frame sizes could leave a branch of the layout untested while the test still
        // passed.
        ASSERT_EQ(expected.titleInBanner, c.titleInBanner);
        ASSERT_EQ(expected.figuresShrunk, c.figuresShrunk);

        Node* background = select->getChildByTag(StageSelectLayer::kTagBackground);
        EXPECT_EQ(frameOf(background), "main_select_back_1.png");
        EXPECT_EQ(background->getPosition(), Vec2(window().width / 2, window().height / 2));
        EXPECT_EQ(background->getLocalZOrder(), 1);

        Node* title = select->getChildByTag(StageSelectLayer::kTagTitle);
        EXPECT_EQ(frameOf(title), "main_select_title.png");
        EXPECT_EQ(title->getLocalZOrder(), 15);
        EXPECT_FLOAT_EQ(title->getPositionX(), window().width / 2);
        EXPECT_NEAR(title->getPositionY(), expected.titleY, 1e-3);

        const std::vector<Node*> row = figures();
        ASSERT_EQ(row.size(), 10u);
        for (int i = 1; i <= 10; ++i) {
            Node* figure = row[i - 1];
            EXPECT_EQ(frameOf(figure), "main_select_back_2_" + std::to_string(i) + ".png");
            EXPECT_EQ(figure->getLocalZOrder(), 2);
            EXPECT_EQ(figure->getAnchorPoint(), Vec2(0.5f, 0));
            // Ten figures at elevenths of the width leave the same distance at both sides as
            // between neighbours. With the anchor at the bottom middle, y = 0 stands them on the
            // lower edge.
            EXPECT_EQ(figure->getPosition(), Vec2(window().width / 11 * static_cast<float>(i), 0));
            EXPECT_FLOAT_EQ(figure->getScale(), expected.figuresShrunk ? 0.9f : 1.0f);
        }

        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->getLocalZOrder(), 523);
        EXPECT_EQ(menu()->getPosition(), Vec2::ZERO);
        // Ten stage buttons and the back button, which is the last child.
        ASSERT_EQ(menu()->getChildrenCount(), 11u);
        for (int stage = 1; stage <= 10; ++stage) {
            MenuItemSprite* button = stageButton(stage);
            ASSERT_NE(button, nullptr) << stage;
            EXPECT_EQ(menu()->getChildren()[stage - 1], button);
            EXPECT_NEAR(button->getPositionX(), expected.buttons[stage - 1].x, 1e-3) << stage;
            EXPECT_NEAR(button->getPositionY(), expected.buttons[stage - 1].y, 1e-3) << stage;
            EXPECT_FLOAT_EQ(button->getScale(), expected.scale);
            EXPECT_EQ(frameOf(button->getNormalImage()), stageFrame(stage));
            EXPECT_EQ(frameOf(button->getSelectedImage()), stageFrame(stage));
            EXPECT_EQ(frameOf(button->getDisabledImage()), stageFrame(stage));
            EXPECT_EQ(button->getSelectedImage()->getColor(), Color3B::GRAY);
            EXPECT_EQ(button->getDisabledImage()->getColor(), Color3B::GRAY);
            Node* lock = lockOf(stage);
            ASSERT_NE(lock, nullptr) << stage;
            EXPECT_EQ(frameOf(lock), "main_select_stage_lock.png");
            EXPECT_EQ(lock->getLocalZOrder(), 420 + stage - 1);
            // Its lower-left corner on the button's.
            EXPECT_EQ(lock->getBoundingBox().origin, Vec2::ZERO);
        }
        MenuItemSprite* back = backButton();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(menu()->getChildren().back(), back);
        EXPECT_EQ(frameOf(back->getNormalImage()), "main_select_titleback.png");
        EXPECT_EQ(back->getDisabledImage()->getColor(), Color3B::GRAY);
        EXPECT_EQ(back->getSelectedImage()->getColor(), Color3B::GRAY);
        EXPECT_FLOAT_EQ(back->getScale(), expected.scale);
        EXPECT_FLOAT_EQ(back->getPositionX(), window().width / 2);
        EXPECT_NEAR(back->getPositionY(), expected.backY, 1e-3);
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(StageSelectTest, ProgressUnlocksStagesAndShowsFigures)
{
    // A case gives the progress saved before the screen opens and what it must make of it. The
    // number saved and the number of stages open can differ: 12 opens ten stages yet stays 12,
    // while 0 and -3 are both raised to 1.
    struct ProgressCase {
        const char* name;
        int savedUnlocked;
        std::vector<int> cleared;
        int playable; // stages 1 to this are open
        int unlockedAfter;
    };
    const ProgressCase cases[] = {
        {"no progress", 0, {}, 1, 1},
        {"4 unlocked, 3 cleared", 4, {1, 2, 3}, 4, 4},
        {"more than 10 unlocked", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 12},
        {"a broken saved value", -3, {}, 1, 1},
        {"a clear mark without its unlock", 2, {7}, 2, 2},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so marks left by an earlier case would show figures in the
        // next one.
        for (int stage = 1; stage <= 10; ++stage)
            PrivateUserDefault::setStageClear(stage, false);
        for (int stage : c.cleared)
            PrivateUserDefault::setStageClear(stage, true);
        PrivateUserDefault::setUnlockedStage(c.savedUnlocked);
        ASSERT_NE(show(), nullptr);
        // The default of 0 is not the expected value of any case, so a missing key fails here too.
        EXPECT_EQ(restartStore().getIntegerForKey("ShyGlimpse_UnlockedStageNumber", 0), c.unlockedAfter);

        const std::vector<Node*> row = figures();
        ASSERT_EQ(row.size(), 10u);
        for (int stage = 1; stage <= 10; ++stage) {
            const bool open = stage <= c.playable;
            EXPECT_EQ(stageButton(stage)->isEnabled(), open) << stage;
            EXPECT_EQ(lockOf(stage)->isVisible(), !open) << stage;
            // A figure follows the clear mark alone. In the last case stage 7 shows its figure
            // although its button is still locked.
            const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), stage) != c.cleared.end();
            EXPECT_EQ(row[stage - 1]->isVisible(), cleared) << stage;
        }
    }
}

TEST_F(StageSelectTest, EnteringTellsTheHostAndPlaysTheTitleMusic)
{
    ASSERT_NE(show(), nullptr);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {5}}}));
    EXPECT_EQ(takeAudioCalls(), Calls{"playMusic BGM_Title.mp3 loop=1"});
}

TEST_F(StageSelectTest, StageButtonsStartOnlyOpenStages)
{
    struct TapCase {
        int stage;
        bool starts;
    };
    // With four stages unlocked, 4 and 5 lie on either side of the limit. The closed stages are
    // expected to make no call at all, not even the press sound.
    const TapCase cases[] = {{5, false}, {10, false}, {1, true}, {4, true}};
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.stage);
        PrivateUserDefault::setUnlockedStage(4);
        ASSERT_NE(show(), nullptr);
        // Entering the screen has already told the host and started the music, as the test above
        // shows. Dropping those calls leaves just what the tap causes.
        takeHostCalls();
        takeAudioCalls();

        runner->tap(worldCentreOf(stageButton(c.stage)));
        EXPECT_EQ(takeHostCalls(), c.starts ? (HostRequests{{"reportFlurryWithEvent", {"T_GAME_START"}}}) : HostRequests{});
        EXPECT_EQ(takeAudioCalls(), c.starts ? (Calls{"stopMusic release=0", kEnter}) : Calls{});
        runner->advance(1);
        Scene* running = Director::getInstance()->getRunningScene();
        if (c.starts) {
            auto* game = dynamic_cast<GameScene*>(running);
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), c.stage);
            EXPECT_EQ(game->getGameMode(), GameMode::Normal);
        } else {
            EXPECT_EQ(running, select);
        }
    }
}

TEST_F(StageSelectTest, StartWithoutAStageButtonPlaysStageOne)
{
    // Two ways to start without a button to read the stage from: a touch with no sender, and a
    // direct call. Both must fall back to stage 1.
    const std::vector<std::function<void(StageSelectLayer*)>> starts = {
        [](StageSelectLayer* layer) { layer->startTouched(nullptr); },
        [](StageSelectLayer* layer) { layer->gameStart(); },
    };
    for (const auto& start : starts) {
        ASSERT_NE(show(), nullptr);
        start(select);
        runner->advance(1);
        auto* game = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getStageNo(), 1);
    }
}

TEST_F(StageSelectTest, BackButtonReturnsToTheTitle)
{
    ASSERT_NE(show(), nullptr);
    takeHostCalls();
    takeAudioCalls();
    runner->tap(worldCentreOf(backButton()));
    EXPECT_EQ(takeHostCalls(), HostRequests{});
    // Unlike starting a stage, going back does not stop the music.
    EXPECT_EQ(takeAudioCalls(), Calls{kEnter});
    // Two looks at the fade: still running after 0.4 s, and over with the title in place by 0.9 s.
    runner->advance(0.4);
    EXPECT_TRUE(Director::getInstance()->isInTransition());
    runner->advance(0.5);
    EXPECT_NE(dynamic_cast<TitleLayer*>(Director::getInstance()->getRunningScene()), nullptr);
}

TEST_F(StageSelectTest, TheFirstPressThatLeavesWinsTheFrame)
{
    struct PressCase {
        const char* what;
        int first, second; // stage buttons; 0 is the back button
        HostRequests host;
        Calls audio;
    };
    // The expected calls are those of a single press although two are made. In the last case no
    // T_GAME_START may appear, since the back button came first.
    const PressCase cases[] = {
        {"a stage twice", 1, 1, {{"reportFlurryWithEvent", {"T_GAME_START"}}}, {"stopMusic release=0", kEnter}},
        {"a stage, then another", 1, 2, {{"reportFlurryWithEvent", {"T_GAME_START"}}}, {"stopMusic release=0", kEnter}},
        {"back twice", 0, 0, {}, {kEnter}},
        {"back, then a stage", 0, 1, {}, {kEnter}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Stage 2 has to be open, or the second tap of "a stage, then another" would be ignored
        // for being locked and prove nothing about the order of presses.
        PrivateUserDefault::setUnlockedStage(2);
        ASSERT_NE(show(), nullptr);
        takeHostCalls();
        takeAudioCalls();
        auto at = [this](int stage) { return worldCentreOf(stage ? stageButton(stage) : backButton()); };
        // No time is advanced between the taps, so the second one reaches a screen that is already
        // on its way out.
        runner->tap(at(c.first));
        runner->tap(at(c.second));
        EXPECT_EQ(takeHostCalls(), c.host);
        EXPECT_EQ(takeAudioCalls(), c.audio);
        runner->advance(1);
        Scene* running = Director::getInstance()->getRunningScene();
        if (c.first) {
            auto* game = dynamic_cast<GameScene*>(running);
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), c.first);
        } else {
            EXPECT_NE(dynamic_cast<TitleLayer*>(running), nullptr);
        }
    }
}

TEST_F(StageSelectTest, TheBackKeyDoesNothing)
{
    ASSERT_NE(show(), nullptr);
    takeHostCalls();
    takeAudioCalls();
    runner->keyPress(KeyCode::BACK);
    // A full second is longer than the 0.9 s within which the back button reaches the title, so a
    // screen change set off by the key would have shown by now.
    runner->advance(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), select);
    EXPECT_EQ(takeHostCalls(), HostRequests{});
    EXPECT_EQ(takeAudioCalls(), Calls{});
}

TEST_F(StageSelectTest, SheetLivesAsLongAsTheScreen)
{
    const char* sheet = "main_select_gameimage1.plist";
    // The sheet must be absent at the start; otherwise finding it loaded afterwards would not show
    // that the screen loaded it.
    ASSERT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
    ASSERT_NE(show(), nullptr);
    EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("main_select_gameimage1.png"), nullptr);
    // From here `select` must not be used, as its screen has been replaced. The steps give the
    // replacement and the unloading time to happen before the caches are looked at.
    Director::getInstance()->replaceScene(Scene::create());
    runner->step(2);
    EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("main_select_stage_1.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("main_select_gameimage1.png"), nullptr);
}

} // namespace
