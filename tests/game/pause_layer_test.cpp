/*
 * Drives a pause or loading layer through simulated ticks and taps, and checks its children, its
 * gauge, its start button and the requests its buttons send out. The fixture puts a layer into the
 * scene, and the delegate and host recorders append to one shared list, so a test can compare the
 * order across both. A scripted random source fixes the filling animation, whose height at a given
 * time is worked out separately and compared with the carrier and the gauge. The source has to be
 * scripted before the layer is created, because the draws happen during creation.
 */
#include "GameFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioBackend.h"
#include "support/RecordingHostHandler.h"

#include "MeterSprite.h"
#include "PauseDelegate.h"
#include "PauseLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/menus.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites.h"

#include "support/FrameLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kSheet = "loading/main_gameimage_loading.plist";
constexpr int kPauseZ = 303;
constexpr int kLoadingZ = 304;

// What the layer reports, in order, with the host requests it makes in between.
struct Recorder : PauseDelegate {
    // Borrowed from the fixture, which sets it in SetUp(). The callbacks dereference it without a
    // check, so it has to be set before a layer can report here.
    std::vector<std::string>* events = nullptr;
    // Lets a test act from inside the callback, for example by removing the layer. The call is
    // recorded first, so whatever the hook triggers comes later in the list; an empty hook is
    // skipped.
    std::function<void()> onTitle;
    void restartTouched() override { events->push_back("delegate restartTouched"); }
    void titleTouched() override
    {
        events->push_back("delegate titleTouched");
        if (onTitle)
            onTitle();
    }
    void moreAppsTouched() override { events->push_back("delegate moreAppsTouched"); }
    void playTouched() override { events->push_back("delegate playTouched"); }
};

// The ten draws of the filling animation, in the order they are drawn, and the
// smallest value of each draw's range.
struct Draws {
    // t is the whole duration in tenths of a second. The m values weight the three rises and the w
    // values the waits before them, sharing that duration in proportion; the p values share the
    // climb from 0 to 100 in the same way.
    int t, m1, m2, m3, w1, w2, w3, p1, p2, p3;
};
// Keeps the order of the fields above and of the list built in script(), which subtracts these
// entry by entry. Changing one order alone would feed a draw the wrong offset.
constexpr int kDrawMins[10] = {40, 5, 20, 5, 5, 5, 20, 40, 40, 20};

// The carrier's y after `t` seconds of the filling animation.
double animatedY(const Draws& d, double t)
{
    const float total = static_cast<float>(d.t) * 0.1f;
    const float weights = static_cast<float>(d.m1 + d.m2 + d.m3 + d.w1 + d.w2 + d.w3);
    const float steps = static_cast<float>(d.p1 + d.p2 + d.p3);
    // With t = 43 the total is 4.3 s. Weights of 10, 30, 15, 8, 12 and 25 add up to 100, so a wait
    // of weight 8 lasts 0.344 s and a rise of weight 30 lasts 1.29 s.
    const auto seconds = [&](int weight) { return static_cast<double>(static_cast<float>(weight) * total / weights); };
    // Steps of 50, 45 and 25 add up to 120 and give levels of 0, about 41.67, about 79.17 and 100.
    // The last one is written out, so rounding cannot leave it short.
    const double levels[] = {0, d.p1 * 100.0 / steps, (d.p1 + d.p2) * 100.0 / steps, 100};
    const int waits[] = {d.w1, d.w2, d.w3};
    const int rises[] = {d.m1, d.m2, d.m3};
    // Each finished phase is taken off t, so t is the time into the phase being looked at. A wait
    // holds the level already reached; a rise moves in a straight line to the next one.
    for (int i = 0; i < 3; ++i) {
        if (t < seconds(waits[i]))
            return levels[i];
        t -= seconds(waits[i]);
        if (t < seconds(rises[i]))
            return levels[i] + (levels[i + 1] - levels[i]) * t / seconds(rises[i]);
        t -= seconds(rises[i]);
    }
    // Times beyond the last rise stay at the top, which lets a test keep comparing after the
    // animation has ended.
    return 100;
}



// A position is given in the parent's space, so the parent does the conversion. The node must have
// a parent, and the result is its centre only if its position marks its centre.
Vec2 worldCentreOf(const Node* node)
{
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Holds the newest layer as a plain pointer, so a test that inspects it after it may have left the
// scene takes a RefPtr first.
class PauseLayerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The sound manager and the audio engine are single shared instances, so both are renewed
        // before the recording backend goes in; state from an earlier test could otherwise carry
        // over.
        SoundManager::destroyInstance();
        AudioEngine::getInstance().reset();
        audioCalls = RecordingAudioBackend::install();
        delegate.events = &events;
        host.onRequest = [this](const HostRequestSeen& request) { events.push_back("host " + describe(request)); };
    }
    void TearDown() override
    {
        // The scripted source captures this fixture, so it is taken out before the fixture goes
        // away. A later draw would otherwise use members that no longer exist.
        RandomHelper::setSource({});
        GameFixture::TearDown();
        SoundManager::destroyInstance();
        AudioEngine::getInstance().reset();
    }

    // Returns null if creation fails, which is why the tests assert on the result before they use
    // the layer. The z-order serves as the tag too.
    PauseLayer* addLayer(bool isLoading, PauseDelegate* receiver)
    {
        layer = PauseLayer::create(receiver, isLoading);
        if (layer) {
            const int z = isLoading ? kLoadingZ : kPauseZ;
            scene->addChild(layer, z, z);
        }
        return layer;
    }
    PauseLayer* addLayer(bool isLoading) { return addLayer(isLoading, &delegate); }

    void script(const Draws& d)
    {
        drawn = {d.t, d.m1, d.m2, d.m3, d.w1, d.w2, d.w3, d.p1, d.p2, d.p3};
        drawCount = 0;
        // Hands over the distance from the minimum of the range, not the value itself: a wanted t
        // of 43 with a minimum of 40 gives 3. Counting goes on past the tenth draw, where 0 is
        // returned, so a surplus draw shows in drawCount.
        RandomHelper::setSource([this]() -> std::uint32_t {
            const int i = drawCount++;
            return i < 10 ? static_cast<std::uint32_t>(drawn[i] - kDrawMins[i]) : 0u;
        });
    }

    Node* child(int tag) const { return layer->getChildByTag(tag); }
    // Null when the menu is missing, when it has no child with that tag, or when that child is not
    // a menu item. startEnabled() uses the result unchecked, so it needs a loading layer.
    MenuItem* item(int menuTag, int itemTag) const
    {
        Node* menu = child(menuTag);
        return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
    }
    MeterSprite* gauge() const { return dynamic_cast<MeterSprite*>(child(PauseLayer::kTagGauge)); }
    float carrierY() const { return child(PauseLayer::kTagCarrier)->getPositionY(); }
    bool startEnabled() const { return item(PauseLayer::kTagStartMenu, PauseLayer::kTagStartButton)->isEnabled(); }
    bool captionShown() const { return child(PauseLayer::kTagCaption)->isVisible(); }

    // A node under the layer that claims every touch it is asked about.
    void addClaimerBeneath()
    {
        // Sits at z-order 0, below the layers added at 303 and 304, so touchesBeneath counts the
        // touches that got past them.
        Node* beneath = Layer::create();
        scene->addChild(beneath, 0);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBeneath;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);
    }

    // Loading finished at once, and the animation given time to end.
    void finishLoading()
    {
        // Progress goes first because the gauge shows the lesser of progress and animation. The
        // 5.1 s outlast 50 tenths, the longest duration scripted in these tests. A failed
        // assertion here leaves only this helper, not the calling test.
        layer->setPercentage(100);
        runner->advance(5.1);
        ASSERT_TRUE(startEnabled());
    }

    Recorder delegate;
    std::vector<std::string> events;
    RecordingHostHandler host;
    std::shared_ptr<RecordingAudioBackend::Journal> audioCalls;
    PauseLayer* layer = nullptr;
    std::vector<int> drawn;
    int drawCount = 0;
    int touchesBeneath = 0;
};

TEST_F(PauseLayerTest, PauseMenuChildren)
{
    // Emptied first, so that the check for a loaded sheet below proves the layer brings it in by
    // itself.
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    ASSERT_NE(addLayer(false), nullptr);
    EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(kSheet));
    EXPECT_EQ(layer->getDelegate(), &delegate);
    EXPECT_EQ(layer->getPercentage(), 0);

    const Size window = Director::getInstance()->getWinSize();
    const Vec2 panel(VisibleRect::center().x, window.height * 0.3f);
    // Tags double as z-orders, so one list checks identity, stacking and the order of the
    // children.
    const std::vector<int> tags = {1, 2, 6, 7};
    ASSERT_EQ(layer->getChildrenCount(), tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(layer->getChildren()[i]->getTag(), tags[i]);
        EXPECT_EQ(layer->getChildren()[i]->getLocalZOrder(), tags[i]);
    }

    auto* dimmer = dynamic_cast<LayerColor*>(child(1));
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(dimmer->getOpacity(), 128);
    EXPECT_EQ(dimmer->getColor(), Color3B::BLACK);
    EXPECT_EQ(dimmer->getContentSize(), window);

    EXPECT_EQ(frameOf(child(2)), "main_pause.png");
    EXPECT_EQ(child(2)->getOpacity(), 0);
    EXPECT_EQ(child(2)->getPosition(), panel);
    EXPECT_EQ(child(2)->getAnchorPoint(), Vec2(0.5f, 0.5f));

    ASSERT_EQ(layer->getMenu(), child(6));
    EXPECT_EQ(layer->getMenu()->getPosition(), panel);
    const float game = frameSize("main_btn_backgame.png").width;
    const float title = frameSize("main_btn_backtitle.png").width;
    const Size apps = frameSize("main_btn_zantro.png");
    // The row is centred on the menu's origin with a gap of 15. Widths of 100 and 60 would make a
    // row of 175, starting at -87.5, with the button centres at -37.5 and 57.5.
    const float left = -(game + 15 + title) / 2;
    struct Button {
        int menu, tag;
        const char* frame;
        Vec2 position;
    };
    const Button buttons[] = {
        {6, 3, "main_btn_backgame.png", Vec2(left + game / 2, 0)},
        {6, 4, "main_btn_backtitle.png", Vec2(left + game + 15 + title / 2, 0)},
        {7, 5, "main_btn_zantro.png", Vec2(0, 0)},
    };
    for (const Button& b : buttons) {
        auto* button = dynamic_cast<MenuItemSpriteFrame*>(item(b.menu, b.tag));
        ASSERT_NE(button, nullptr) << b.frame;
        EXPECT_EQ(button->getParent()->getChildrenCount(), b.menu == 6 ? 2u : 1u);
        EXPECT_EQ(frameOf(button->getNormalImage()), b.frame);
        EXPECT_EQ(frameOf(button->getSelectedImage()), b.frame);
        EXPECT_EQ(button->getDisabledImage(), nullptr);
        EXPECT_NEAR(button->getPositionX(), b.position.x, 1e-4) << b.frame;
        EXPECT_EQ(button->getPositionY(), b.position.y) << b.frame;
        // One frame serves both states, so a press shows only by the tint, which has to go back to
        // white on release.
        button->selected();
        EXPECT_EQ(button->getColor(), Color3B(166, 166, 166)) << b.frame;
        button->unselected();
        EXPECT_EQ(button->getColor(), Color3B::WHITE) << b.frame;
    }
    // The third button's menu hangs below the row by the height of its own picture plus 10.
    EXPECT_EQ(child(7)->getPosition(), Vec2(panel.x, panel.y - apps.height - 10));

    // The frames outlive the layer.
    layer->removeFromParent();
    runner->step();
    EXPECT_NE(SpriteFrameCache::getInstance().findSpriteFrame("main_btn_backgame.png"), nullptr);
}

TEST_F(PauseLayerTest, LoadingLayerChildren)
{
    ASSERT_NE(addLayer(true), nullptr);
    EXPECT_EQ(layer->getMenu(), nullptr);

    const Size window = Director::getInstance()->getWinSize();
    const Vec2 panel(VisibleRect::center().x, window.height * 0.3f);
    const Size start = frameSize("loading_btn_gamestart.png");
    const std::vector<int> tags = {1, 2, 8, 10, 11, 12};
    ASSERT_EQ(layer->getChildrenCount(), tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        EXPECT_EQ(layer->getChildren()[i]->getTag(), tags[i]);
        EXPECT_EQ(layer->getChildren()[i]->getLocalZOrder(), tags[i]);
    }

    EXPECT_EQ(child(1)->getOpacity(), 208);
    EXPECT_EQ(child(1)->getContentSize(), window);
    EXPECT_EQ(frameOf(child(2)), "main_pause.png");
    EXPECT_EQ(child(2)->getOpacity(), 0);
    EXPECT_EQ(child(2)->getPosition(), panel);

    ASSERT_NE(gauge(), nullptr);
    EXPECT_EQ(frameOf(gauge()), "loading_gage_empty.png");
    EXPECT_EQ(frameOf(gauge()->getProgress()->getSprite()), "loading_gage_full.png");
    EXPECT_EQ(gauge()->getPosition(), panel);
    EXPECT_EQ(gauge()->getPercentage(), 0);

    auto* menu = dynamic_cast<Menu*>(child(8));
    ASSERT_NE(menu, nullptr);
    // The button sits at (0, 0) in its menu, so this is also its centre. A picture 200 wide would
    // have its centre 110 from the window's right edge and its own right edge 10 from it.
    EXPECT_EQ(menu->getPosition(), Vec2(window.width - start.width * 0.55f, panel.y - start.height * 1.3f));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* button = dynamic_cast<MenuItemSprite*>(item(8, 9));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dynamic_cast<MenuItemSpriteFrame*>(button), nullptr);
    EXPECT_EQ(button->getPosition(), Vec2(0, 0));
    EXPECT_FALSE(button->isEnabled());
    // Its right edge sits 0.05 of its width inside the window.
    EXPECT_NEAR(worldCentreOf(button).x + start.width / 2, window.width - start.width * 0.05f, 1e-3);
    // The same frame is used three times, so grey alone sets the pressed and disabled images apart
    // from the normal one. Unlike the pause buttons, this one does have a disabled image.
    const std::pair<Node*, Color3B> images[] = {{button->getNormalImage(), Color3B::WHITE},
                                                {button->getSelectedImage(), Color3B::GRAY},
                                                {button->getDisabledImage(), Color3B::GRAY}};
    for (const auto& [image, colour] : images) {
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(frameOf(image), "loading_btn_gamestart.png");
        EXPECT_EQ(image->getColor(), colour);
    }

    EXPECT_EQ(frameOf(child(11)), "loading_text.png");
    // The caption is centred in the space left of the button, whose left edge lies 1.05 picture
    // widths from the window's right edge.
    EXPECT_EQ(child(11)->getPosition(),
              Vec2((window.width - start.width * 1.05f) * 0.5f, panel.y - start.height * 1.3f));
    EXPECT_TRUE(child(11)->isVisible());

    // An empty layer: its y serves as the animated number, which runs from 0 to 100 and is what
    // carrierY() reads.
    Node* carrier = child(12);
    EXPECT_NE(dynamic_cast<Layer*>(carrier), nullptr);
    EXPECT_EQ(carrier->getChildrenCount(), 0u);
    EXPECT_EQ(carrier->getPosition(), Vec2(0, 0));
}

TEST_F(PauseLayerTest, FillingAnimationDrawsTenTimesAndMovesTheCarrier)
{
    // Every draw differs from its neighbours, so a draw out of order changes a duration or a level.
    const Draws d{43, 10, 30, 15, 8, 12, 25, 50, 45, 25};
    script(d);
    const double tick = 0.005;
    runner->setTickLength(static_cast<float>(tick));
    ASSERT_NE(addLayer(true), nullptr);
    EXPECT_EQ(drawCount, 10);
    // Full progress takes the real loading out of the comparison, so the gauge has to match the
    // animation alone.
    layer->setPercentage(100);

    // 4.3 s at 0.005 s a tick make about 860 ticks; the 20 extra ones check that the carrier rests
    // at 100.
    const unsigned ticks = static_cast<unsigned>(d.t * 0.1 / tick) + 20;
    for (unsigned n = 1; n <= ticks; ++n) {
        runner->step();
        // The time is computed from the tick count instead of being summed, so the expected side
        // gathers no error from tick to tick. The tolerance leaves room for rounding on the other
        // side.
        const double expected = animatedY(d, n * tick);
        ASSERT_NEAR(carrierY(), expected, 0.01) << "after " << n << " ticks";
        ASSERT_NEAR(gauge()->getPercentage(), expected, 0.01) << "after " << n << " ticks";
    }
    EXPECT_EQ(carrierY(), 100);
    EXPECT_EQ(drawCount, 10);
}

TEST_F(PauseLayerTest, StartButtonTurnsActiveAfterTheAnimation)
{
    // The first row equals the minimum of each range, so its draws are all handed over as 0. The
    // rows last 4.0, 5.0 and 4.3 s.
    const Draws cases[] = {
        {40, 5, 20, 5, 5, 5, 20, 40, 40, 20},
        {50, 20, 40, 20, 20, 20, 40, 60, 60, 30},
        {43, 10, 30, 15, 8, 12, 25, 50, 45, 25},
    };
    // No tick ends near a whole tenth of a second.
    const double tick = 0.007;
    for (const Draws& d : cases) {
        SCOPED_TRACE(d.t);
        script(d);
        runner->setTickLength(static_cast<float>(tick));
        ASSERT_NE(addLayer(true), nullptr);
        layer->setPercentage(100);
        // The last tick that ends before the animation does. 4.0 / 0.007 is about 571.4, so after
        // 571 ticks 3.997 s have passed and the button is still off; the next tick reaches 4.004 s
        // and must turn it on.
        const auto before = static_cast<unsigned>(std::floor(d.t * 0.1 / tick));
        runner->step(before);
        EXPECT_FALSE(startEnabled());
        EXPECT_TRUE(captionShown());
        EXPECT_LT(gauge()->getPercentage(), 100);
        runner->step();
        EXPECT_TRUE(startEnabled());
        EXPECT_FALSE(captionShown());
        EXPECT_EQ(gauge()->getPercentage(), 100);
        // Ready is final: the gauge no longer follows the progress.
        layer->setPercentage(50);
        runner->step(3);
        EXPECT_EQ(gauge()->getPercentage(), 100);
        layer->removeFromParent();
    }
}

TEST_F(PauseLayerTest, GaugeWaitsForTheRealProgress)
{
    ASSERT_NE(addLayer(true), nullptr);
    // Held at 60 while the animation runs out, so the gauge has to stay at the lesser value
    // however long it waits. With the animation already over, the later jump to 100 has to take
    // effect within one tick.
    layer->setPercentage(60);
    runner->advance(5.5);
    EXPECT_EQ(carrierY(), 100);
    EXPECT_EQ(gauge()->getPercentage(), 60);
    runner->advance(10);
    EXPECT_EQ(gauge()->getPercentage(), 60);
    EXPECT_FALSE(startEnabled());
    EXPECT_TRUE(captionShown());

    layer->setPercentage(100);
    runner->step();
    EXPECT_EQ(gauge()->getPercentage(), 100);
    EXPECT_TRUE(startEnabled());
    EXPECT_FALSE(captionShown());
}

TEST_F(PauseLayerTest, GaugeFollowsTheSlowerOfAnimationAndProgressAndNeverDrops)
{
    // Lasts 4.5 s. The first wait keeps the carrier at 0 while progress is already above 5, so
    // progress leads at the start.
    script({45, 12, 25, 8, 6, 10, 30, 55, 42, 22});
    ASSERT_NE(addLayer(true), nullptr);
    // As the play field reports: 5 at first, then steps up to 95 while the crowd is made, then 100.
    float progress = 5;
    layer->setPercentage(progress);
    float shown = 0;
    bool progressAhead = false;
    bool animationAhead = false;
    // Gives up after 400 ticks, so a button that never turns on fails the checks below instead of
    // hanging the test.
    for (int n = 0; n < 400 && !startEnabled(); ++n) {
        // Sixty raises of 1.5 take the progress from 5 to 95, the last one at n = 236. It then
        // holds until n = 300, which gives the animation time to overtake it.
        if (n % 4 == 0 && progress < 95)
            layer->setPercentage(progress = std::min(95.0f, progress + 1.5f));
        if (n == 300)
            layer->setPercentage(progress = 100);
        runner->step();
        const float animated = carrierY();
        ASSERT_GE(gauge()->getPercentage(), shown) << "after " << n + 1 << " ticks";
        shown = gauge()->getPercentage();
        if (startEnabled())
            break;
        ASSERT_EQ(shown, std::min(animated, progress)) << "after " << n + 1 << " ticks";
        progressAhead = progressAhead || progress > animated;
        animationAhead = animationAhead || animated > progress;
    }
    // Both flags are needed, since the comparison with the smaller value would also pass if one
    // side had led throughout.
    EXPECT_TRUE(progressAhead);
    EXPECT_TRUE(animationAhead);
    EXPECT_TRUE(startEnabled());
    EXPECT_EQ(shown, 100);
}

TEST_F(PauseLayerTest, MissingGaugeFramesKeepTheStartButtonOff)
{
    // The sheet has to be loaded before a frame can be taken out of it; the layer then has to cope
    // with the gap when it is created.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    SpriteFrameCache::getInstance().removeSpriteFrameByName("loading_gage_full.png");
    // Starts after the sheet was changed, so that only messages from the layer count.
    LogCapture log;
    ASSERT_NE(addLayer(true), nullptr);
    EXPECT_EQ(gauge(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("loading_gage_full.png"), std::string::npos);
    layer->setPercentage(100);
    runner->advance(6);
    EXPECT_FALSE(startEnabled());
    EXPECT_TRUE(captionShown());
}

TEST_F(PauseLayerTest, TouchesOnTheDarkenedAreaReachNothingBeneath)
{
    const Size window = Director::getInstance()->getWinSize();
    // The y axis points up, so these are the top left corner, the centre and the bottom right
    // corner, with the corner points 5 in from the edges.
    const Vec2 darkened[] = {Vec2(5, window.height - 5), VisibleRect::center(), Vec2(window.width - 5, 5)};
    for (bool isLoading : {false, true}) {
        SCOPED_TRACE(isLoading ? "loading" : "pause");
        touchesBeneath = 0;
        events.clear();
        addClaimerBeneath();
        ASSERT_NE(addLayer(isLoading), nullptr);
        // The pause menu is up while the engine is paused; its buttons still work.
        if (!isLoading)
            Director::getInstance()->pause();
        for (const Vec2& point : darkened) {
            runner->touchDown(0, point);
            runner->touchMove(0, point + Vec2(30, -30));
            runner->touchUp(0, point + Vec2(30, -30));
        }
        EXPECT_EQ(touchesBeneath, 0);

        // Both branches end with the layer closing itself, so a reference is kept for the parent
        // check afterwards.
        RefPtr<PauseLayer> kept(layer);
        if (isLoading) {
            // A start button that is not active yet does not let the touch through either.
            const Vec2 start = worldCentreOf(item(8, 9));
            runner->tap(start);
            EXPECT_EQ(touchesBeneath, 0);
            EXPECT_TRUE(events.empty());
            finishLoading();
            runner->tap(start);
            EXPECT_EQ(events, std::vector<std::string>{"delegate playTouched"});
        } else {
            // More apps is tapped first because it leaves the menu open, while back to game closes
            // it.
            runner->tap(worldCentreOf(item(7, 5)));
            runner->tap(worldCentreOf(item(6, 3)));
            EXPECT_EQ(events, (std::vector<std::string>{"delegate moreAppsTouched", "host onSceneEnter(0)",
                                                        "delegate restartTouched"}));
            Director::getInstance()->resume();
        }
        EXPECT_EQ(touchesBeneath, 0);
        EXPECT_EQ(kept->getParent(), nullptr);
        // Closed, it no longer stands in the way.
        runner->tap(darkened[0]);
        // This also shows that the claimer works; without it the zeros above would prove nothing.
        EXPECT_EQ(touchesBeneath, 1);
        // Drops the claimer along with the rest, so the next round again has just one.
        scene->removeAllChildren();
    }
}

TEST_F(PauseLayerTest, ModalLayerBlocksOnlyWhileInTheScene)
{
    addClaimerBeneath();
    RefPtr<ModalLayer> modal(ModalLayer::create());
    ASSERT_TRUE(modal);
    const Vec2 point = VisibleRect::center();
    const EventDispatcher& dispatcher = *Director::getInstance()->getEventDispatcher();
    // Counted with the claimer in place and the modal layer still outside the scene, so the
    // difference of one below is the modal layer's own listener.
    const std::size_t listeners = dispatcher.getListenerCount();
    // The second round would expose a listener that is added twice, or not at all, when the layer
    // returns to the scene.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        touchesBeneath = 0;
        scene->addChild(modal.get(), 1);
        EXPECT_EQ(dispatcher.getListenerCount(), listeners + 1);
        runner->tap(point);
        EXPECT_EQ(touchesBeneath, 0);
        // Taken out without clean-up: its listener goes with it, and comes back once on return.
        modal->removeFromParentAndCleanup(false);
        EXPECT_EQ(dispatcher.getListenerCount(), listeners);
        runner->tap(point);
        EXPECT_EQ(touchesBeneath, 1);
    }
    scene->addChild(modal.get(), 1);
    modal->menuCloseCallBack(nullptr);
    EXPECT_EQ(modal->getParent(), nullptr);
    runner->tap(point);
    // One touch is left over from the second round and this tap adds another, so closing through
    // the callback frees the way too.
    EXPECT_EQ(touchesBeneath, 2);
}

TEST_F(PauseLayerTest, ButtonCallbacks)
{
    struct Case {
        const char* name;
        bool isLoading;
        int menu, button;
        std::vector<std::string> events; // with a delegate; without one the delegate's entries go
        bool closes;
        bool stopsEffects;
    };
    // For the title button the host hears of the scene before the delegate is called and is asked
    // for the ad rank after it, so whatever the delegate does falls between the two requests.
    const Case cases[] = {
        {"back to game", false, 6, 3, {"host onSceneEnter(0)", "delegate restartTouched"}, true, true},
        {"back to title",
         false,
         6,
         4,
         {"host onSceneEnter(1)", "delegate titleTouched", "host showOptionalAdRank()"},
         true,
         true},
        {"more apps", false, 7, 5, {"delegate moreAppsTouched"}, false, false},
        {"start", true, 8, 9, {"delegate playTouched"}, true, false},
    };
    for (const Case& c : cases) {
        for (bool withDelegate : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withDelegate ? "" : " without a delegate"));
            ASSERT_NE(addLayer(c.isLoading, withDelegate ? &delegate : nullptr), nullptr);
            if (c.isLoading)
                finishLoading();
            RefPtr<PauseLayer> kept(layer);
            // A looping effect, for the buttons that stop every effect to stop.
            AudioEngine::getInstance().stopAllEffects();
            const unsigned int loop = AudioEngine::getInstance().playEffect("SE_Voice.mp3", true);
            // Emptied after the loop has started, so that only calls caused by the tap remain.
            audioCalls->clear();
            events.clear();

            runner->tap(worldCentreOf(item(c.menu, c.button)));

            // Without a delegate the host requests still have to come, in the same order; only
            // entries that begin with "delegate" are left out.
            std::vector<std::string> expected;
            for (const std::string& event : c.events)
                if (withDelegate || event.rfind("delegate", 0) != 0)
                    expected.push_back(event);
            EXPECT_EQ(events, expected);
            EXPECT_EQ(kept->getParent() == nullptr, c.closes);
            EXPECT_EQ(*audioCalls, c.stopsEffects ? std::vector<std::string>{"stopEffect " + std::to_string(loop)}
                                                  : std::vector<std::string>{});
            scene->removeAllChildren();
            runner->step();
        }
    }
}

TEST_F(PauseLayerTest, BackToTitlePressedTwiceRunsOnce)
{
    struct Case {
        const char* name;
        std::function<void(PauseLayer*)> onTitle;
    };
    const Case cases[] = {
        {"delegate stays", [](PauseLayer*) {}},
        // As the game scene does: the title comes through a fade.
        {"delegate replaces the scene",
         [](PauseLayer*) { Director::getInstance()->replaceScene(TransitionFade::create(0.8f, Scene::create())); }},
        {"delegate drops the layer itself", [](PauseLayer* shown) { shown->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own scene because one of them replaces it. The step lets the change
        // take effect, and the fixture's pointer has to follow, since addLayer() adds to it.
        Scene* own = Scene::create();
        Director::getInstance()->replaceScene(own);
        runner->step();
        scene = own;
        events.clear();
        delegate.onTitle = [this, &c] { c.onTitle(layer); };
        ASSERT_NE(addLayer(false), nullptr);
        // The button and its place are taken before the first tap, since the delegate may drop the
        // layer and with it the chain of parents that the conversion needs.
        RefPtr<MenuItem> button(item(6, 4));
        const Vec2 at = worldCentreOf(button.get());
        runner->tap(at);
        runner->tap(at);
        EXPECT_FALSE(button->isEnabled());
        // Even when the delegate removes the layer in the middle of the callback, the last host
        // request has to follow, so the layer must outlive its own removal.
        EXPECT_EQ(events, (std::vector<std::string>{"host onSceneEnter(1)", "delegate titleTouched",
                                                    "host showOptionalAdRank()"}));
        // Longer than the 0.8 s fade, so the transition is over before the next case puts in its
        // scene.
        runner->advance(1);
        delegate.onTitle = nullptr;
    }
}

} // namespace
