/*
 * Checks the help overlay: how it fills windows of different shapes, what it reports to the host
 * on opening and closing, and how a tap fades it out and removes it from its opener. The layer
 * reports 3 when it is created and, once the fade of its page has ended, the code of the screen it
 * returns to: 1 for the title by default, or the one named by its creator. Tests open it from the
 * real title or on an empty scene, tap through the runner, and drain the recorded calls before the
 * part they check.
 */
#include "ScreenLaunchFixture.h"

#include "HelpLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"

#include "engine/base/RefPtr.h"
#include "engine/menus.h"
#include "engine/sprites.h"

#include "support/FrameLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {


// Maps two opposite corners through the parent, so the parent's position and scale are counted in.
// The node needs a parent, and the result fits the node only without rotation.
Rect worldBox(const Node* node)
{
    const Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return Rect(low, Size(high.x - low.x, high.y - low.y));
}

class HelpPages : public ScreenLaunchFixture {
protected:
    // The title, entered, with the help opened from its help button.
    HelpLayer* openFromTitle()
    {
        launch(Size(640, 960));
        title = TitleLayer::scene();
        run(title);
        Node* icons = title->getChildByTag(TitleLayer::kTagIconMenu);
        Node* helpButton = icons->getChildByTag(TitleLayer::kTagHelpButton);
        // The button's position is relative to its menu, while the tap is given in world
        // coordinates.
        runner->tap(icons->convertToWorldSpace(helpButton->getPosition()));
        takeHostCalls();
        takeAudioCalls();
        return dynamic_cast<HelpLayer*>(title->getChildByTag(TitleLayer::kTagHelp));
    }

    TitleLayer* title = nullptr;
};

struct WindowCase {
    const char* name;
    Size frame;
    Size design; // empty: the game's own design resolution
};

// The backdrop stretches by each axis' own rate against 320 x 480, the page by the smaller of the
// two. At 640 x 1200 the rates are 2 and 2.5, so the page is scaled by 2 and stays undistorted.
TEST_F(HelpPages, BackdropFillsTheWindowAndThePageKeepsItsProportions)
{
    const WindowCase cases[] = {
        {"320 x 480", {640, 960}, {}},
        {"320 x 427 (3:4)", {768, 1024}, {}},
        {"320 x 569", {1080, 1920}, {}},
        {"640 x 1200", {640, 1200}, {640, 480}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        launch(c.frame);
        if (c.design.width > 0) {
            Director::getInstance()->getOpenGLView()->setDesignResolutionSize(c.design.width, c.design.height,
                                                                              ResolutionPolicy::FIXED_WIDTH);
            // The resolution changed after the launch, so values cached for the first window must
            // go before the layer is laid out.
            GameViewHelper::resetCachesForTesting();
        }
        const Size window = Director::getInstance()->getWinSize();
        const Vec2 rate(window.width / 320, window.height / 480);
        Scene* scene = Scene::create();
        run(scene);

        HelpLayer* help = HelpLayer::create();
        ASSERT_NE(help, nullptr);
        // Already reported by create, before the layer is added to a scene.
        EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {3}}}));
        EXPECT_EQ(help->getBackSceneCode(), GameSceneCode::Title);
        EXPECT_EQ(help->getPageCount(), 1);
        EXPECT_EQ(help->getContentSize(), window);
        scene->addChild(help, 23, 23);

        ASSERT_EQ(help->getChildrenCount(), 2u);
        auto* menu = dynamic_cast<Menu*>(help->getChildren()[0]);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getTag(), 1);
        EXPECT_EQ(menu->getLocalZOrder(), 1);
        EXPECT_EQ(menu->getPosition(), VisibleRect::center());
        ASSERT_EQ(menu->getChildrenCount(), 1u);
        auto* close = dynamic_cast<MenuItemSpriteFrame*>(menu->getChildren()[0]);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(frameOf(close->getNormalImage()), "help_back.png");
        EXPECT_EQ(frameOf(close->getSelectedImage()), "help_back.png");
        EXPECT_FLOAT_EQ(close->getScaleX(), rate.x);
        EXPECT_FLOAT_EQ(close->getScaleY(), rate.y);
        const Rect backdrop = worldBox(close);
        EXPECT_NEAR(backdrop.getMinX(), 0, 1e-3);
        EXPECT_NEAR(backdrop.getMinY(), 0, 1e-3);
        EXPECT_NEAR(backdrop.getMaxX(), window.width, 1e-3);
        EXPECT_NEAR(backdrop.getMaxY(), window.height, 1e-3);
        // The item covers the whole window, so a pressed look would tint the entire backdrop; its
        // colour has to stay white.
        close->selected();
        EXPECT_EQ(close->getColor(), Color3B::WHITE);
        close->unselected();

        Node* page = help->getChildren()[1];
        EXPECT_EQ(page->getTag(), 2);
        EXPECT_EQ(page->getLocalZOrder(), 2);
        EXPECT_EQ(frameOf(page), "help_help.png");
        EXPECT_EQ(page->getPosition(), VisibleRect::center());
        EXPECT_FLOAT_EQ(page->getScaleX(), std::min(rate.x, rate.y));
        EXPECT_FLOAT_EQ(page->getScaleY(), std::min(rate.x, rate.y));
    }
}

TEST_F(HelpPages, TheOpenerMayNameTheBackScene)
{
    launch(Size(640, 960));
    Scene* scene = Scene::create();
    run(scene);
    HelpLayer* help = HelpLayer::createWithDefinedBackScene(GameSceneCode::Result);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getBackSceneCode(), GameSceneCode::Result);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {3}}}));
    scene->addChild(help);
    runner->step();
    runner->tap(VisibleRect::center());
    runner->advance(0.25);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {2}}})) << "closed, it names the opener's screen";
}

TEST_F(HelpPages, ATapAnywhereClosesItAfterTheFadeAndTheTitleBeneathIsNotTouched)
{
    // The references keep the layer and its two children alive after the removal, so their parent
    // and opacity can still be read.
    RefPtr<HelpLayer> help(openFromTitle());
    ASSERT_TRUE(help);
    RefPtr<Node> backdrop(help->getChildByTag(HelpLayer::kTagBackMenu));
    RefPtr<Node> page(help->getChildByTag(HelpLayer::kTagPage));

    // Right over the start button.
    Node* mainMenu = title->getChildByTag(TitleLayer::kTagMainMenu);
    runner->tap(mainMenu->convertToWorldSpace(mainMenu->getChildByTag(TitleLayer::kTagStartButton)->getPosition()));
    // The overlay takes the tap: the start button below causes neither sound nor request, and the
    // closing is not reported until the fade has ended.
    EXPECT_TRUE(takeHostCalls().empty());
    EXPECT_TRUE(takeAudioCalls().empty());

    // The page fades out in 0.2 s (12 ticks), and its end removes the overlay.
    runner->step(11);
    EXPECT_EQ(help->getParent(), title);
    EXPECT_GT(page->getOpacity(), 0);
    EXPECT_LT(page->getOpacity(), 255);
    runner->step(2);
    EXPECT_EQ(help->getParent(), nullptr);
    EXPECT_EQ(title->getChildByTag(TitleLayer::kTagHelp), nullptr);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {1}}}));
    EXPECT_GT(backdrop->getOpacity(), 0);
    EXPECT_LT(backdrop->getOpacity(), 255);

    // The backdrop's slower fade went with the overlay: nothing more is reported.
    runner->advance(0.5);
    EXPECT_TRUE(takeHostCalls().empty());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), title);
}

// No RefPtr is held here, unlike in the test before. The end of the fade removes the overlay from
// the scene, which may drop its last reference while its own code is still running, and the report
// of code 1 must still go out. Afterwards the test looks at the scene and never at the layer.
TEST_F(HelpPages, AnOverlayHeldOnlyByItsOpenerSurvivesItsOwnRemoval)
{
    launch(Size(640, 960));
    Scene* scene = Scene::create();
    run(scene);
    scene->addChild(HelpLayer::create(), 23, 23);
    runner->step();
    takeHostCalls();
    runner->tap(VisibleRect::center());
    runner->advance(0.25);
    EXPECT_EQ(scene->getChildByTag(23), nullptr);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {1}}}));
}

} // namespace
