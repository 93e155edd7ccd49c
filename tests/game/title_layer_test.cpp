/*
 * Exercises the title screen: its layout, badge, animation, buttons, sound switch and the sharing
 * of a screenshot. Most tests launch a window with openTitle(), which enters a title and sets
 * aside the calls made on entering, so that takeHostCalls() and takeAudioCalls() later return what
 * the test itself caused. Time comes from two sources: the runner's ticks move animations and
 * fades, while `clockNow` feeds the title's own clock for the badge. The share tests depend on
 * order, because the capture is asked for by a tap and answered later, when a frame has been
 * drawn.
 */
#include "ScreenLaunchFixture.h"

#include "HelpLayer.h"
#include "ResourceCatalogue.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/Label.h"
#include "engine/menus.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/sprites.h"

#include "support/FrameLookups.h"

#include "support/StillFrameBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Seconds in a day; the badge's limit of 864000 seconds is ten of these.
constexpr std::time_t kDay = 86400;
const Size kPhone(640, 960);
const Size kWide(768, 1024);
const char* const kEnterEffect = "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1";
// The title's share text: message, hashtag line, store line with the build's store link.
const std::string kShareText = std::string("こっちを見ているのはだ〜れだっ！\nって、こいつの顔はらたつwww")
                               + "\n#ザントロ #Zantro #シャイグリンプス" + "\n【Storeはコチラ☆】" + SHYGLIMPSE_STORE_LINK;



// A node's bounding box is in its parent's space, so it is the parent that converts the point to
// world space. The node must therefore have a parent.
Vec2 worldCentre(const Node* node)
{
    const Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
}

// A text shorter than the prefix does not match, since compare() then sees two strings of
// different length.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::size_t countStartingWith(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return startsWith(call, prefix); }));
}

// x of each item of a row laid out side by side `padding` apart and centred on
// the menu's origin; items are anchored at their middle.
std::vector<float> rowXs(const std::vector<float>& widths, float padding)
{
    // Padding stands between items, not outside them, hence one fewer than the items. Widths 100
    // and 60 with padding 20 make a row of 180 from -90 to 90, with the centres at -40 and 60.
    float total = padding * static_cast<float>(widths.size() - 1);
    for (float w : widths)
        total += w;
    std::vector<float> xs;
    float left = -total / 2;
    for (float w : widths) {
        xs.push_back(left + w / 2);
        left += w + padding;
    }
    return xs;
}


class TitleScreen : public ScreenLaunchFixture {
protected:
    void SetUp() override
    {
        ScreenLaunchFixture::SetUp();
        // The title asks this function each time it needs the date, and it reads the field at that
        // moment. A test can thus move time on by changing `clockNow`, even with a title already
        // on screen.
        TitleLayer::setClock([this] { return clockNow; });
    }
    void TearDown() override
    {
        // Some tests install a backend that is a local of the test body and is gone by now. The
        // runner's own must be back before the base class takes the screen down. The runner is
        // null if nothing was launched.
        if (runner)
            installBackend(&runner->getBackend());
        title = nullptr;
        ScreenLaunchFixture::TearDown();
        // The clock captured this fixture, which is destroyed right after TearDown, so it must not
        // stay behind for the next test.
        TitleLayer::setClock({});
    }

    // A title made and entered on the running launch; what entering asked for is kept.
    TitleLayer* showTitle()
    {
        title = TitleLayer::scene();
        run(title);
        // Taken as soon as the title has been entered, so a test can check the entering calls
        // apart from those of its own presses.
        enterHostCalls = takeHostCalls();
        enterAudioCalls = takeAudioCalls();
        return title;
    }
    TitleLayer* openTitle(const Size& frame = kPhone)
    {
        launch(frame);
        return showTitle();
    }

    Node* child(int tag) const { return title->getChildByTag(tag); }
    // Null when the menu is absent or the tagged child is no menu item, so callers can assert on
    // it.
    MenuItem* item(int menuTag, int itemTag) const
    {
        Node* menu = child(menuTag);
        return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
    }
    void tapItem(int menuTag, int itemTag)
    {
        MenuItem* button = item(menuTag, itemTag);
        // A failed assertion returns from this helper alone; the test that called it carries on,
        // without the tap.
        ASSERT_NE(button, nullptr) << itemTag;
        runner->tap(worldCentre(button));
    }
    // Every child with the character's tag but the character itself.
    std::vector<Node*> sparkles() const
    {
        std::vector<Node*> found;
        // Sparkles carry the same tag as the character. A lookup by tag gives one node, taken to
        // be the character, so the others have to be gathered by walking the children.
        for (Node* node : title->getChildren())
            if (node->getTag() == TitleLayer::kTagCharacter && node != child(TitleLayer::kTagCharacter))
                found.push_back(node);
        return found;
    }

    // 400 days past the release date keeps the saved visits of the badge cases, at most 10 days
    // back, well after the release. A visit before the release follows a rule of its own.
    std::time_t clockNow = CommonFunction::getEntryReleaseDate() + 400 * kDay;
    TitleLayer* title = nullptr;
    HostRequests enterHostCalls;
    std::vector<std::string> enterAudioCalls;
};

struct LayoutCase {
    Size frame;
    bool wide;
};

TEST_F(TitleScreen, PortraitLayoutFollowsTheWindow)
{
    const LayoutCase cases[] = {{kPhone, false}, {kWide, true}, {{1080, 1920}, false}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.frame.width) + " x " + std::to_string(c.frame.height));
        launch(c.frame);
        // Created but never entered, so this is the bare layout: no badge, no host call and the
        // best score still at its placeholder text.
        title = TitleLayer::create();
        ASSERT_NE(title, nullptr);
        // Positions follow the Director's window size, which need not equal the frame's pixels.
        const Size window = Director::getInstance()->getWinSize();
        const float W = window.width;
        const float H = window.height;
        const float s = c.wide ? 0.9f : 1.0f;

        // Background, character, title picture, three menus and the best score, in child order.
        // Each tag is also the node's z order, so one list checks both.
        const std::vector<int> tags = {1, 2, 6, 7, 8, 9, 22};
        ASSERT_EQ(title->getChildrenCount(), tags.size());
        for (std::size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(title->getChildren()[i]->getTag(), tags[i]);
            EXPECT_EQ(title->getChildren()[i]->getLocalZOrder(), tags[i]);
        }

        struct Picture {
            int tag;
            const char* frame;
            Vec2 position;
        };
        const Picture pictures[] = {
            {1, "title_back_1.png", Vec2(W / 2, H / 2)},
            {2, "title_back_2.png", Vec2(W / 2, H / 2 + 40)},
            {6, "title_title.png", Vec2(W / 2, 0.75f * H)},
        };
        for (const Picture& p : pictures) {
            EXPECT_EQ(frameOf(child(p.tag)), p.frame);
            EXPECT_EQ(child(p.tag)->getPosition(), p.position) << p.frame;
        }

        // Menus and their buttons, left to right.
        Sprite* moreAppsPicture = Sprite::create("title_btn_moreapps.png");
        ASSERT_NE(moreAppsPicture, nullptr);
        const Size moreApps = moreAppsPicture->getContentSize();
        const Size icon = frameSize("title_icon_twitter.png");
        const Size speaker = frameSize("title_icon_speaker_on.png");
        // Measured from the top of the speaker icon: its upper edge lies 60 below the window's
        // top, or 30 in a wide window.
        const float iconsY = H - speaker.height / 2 - (c.wide ? 30 : 60);
        struct Row {
            int menu;
            Vec2 position;
            std::vector<int> tags;
            std::vector<float> widths; // unscaled
            float scale, padding;
        };
        // The two lower menus are centred in the window, while the icon row starts 10 from the
        // left edge. With icons 60 wide the row is (60 + 10) * 3 - 10 = 200 long, so its middle is
        // at 200 / 2 + 10 = 110.
        const Row rows[] = {
            {7, Vec2(W / 2, 0.3f * H), {12, 13},
             {frameSize("title_btn_start.png").width, frameSize("title_btn_worldranking.png").width}, s, 20},
            {8, Vec2(W / 2, 0.17f * H), {15, 16}, {moreApps.width, frameSize("title_btn_zantro.png").width}, s, 20},
            {9, Vec2(((icon.width + 10) * 3 - 10) / 2 + 10, iconsY), {17, 18, 19},
             {speaker.width, icon.width, frameSize("title_icon_help.png").width}, 1, 10},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE(r.menu);
            Node* menu = child(r.menu);
            ASSERT_NE(dynamic_cast<Menu*>(menu), nullptr);
            EXPECT_NEAR(menu->getPositionX(), r.position.x, 1e-4);
            EXPECT_NEAR(menu->getPositionY(), r.position.y, 1e-4);
            ASSERT_EQ(menu->getChildrenCount(), r.tags.size());
            // Widths are scaled before the row is laid out but the padding is not: in a wide
            // window the buttons shrink to 0.9 and still stand 20 apart.
            std::vector<float> scaled;
            for (float w : r.widths)
                scaled.push_back(w * r.scale);
            const std::vector<float> xs = rowXs(scaled, r.padding);
            for (std::size_t i = 0; i < r.tags.size(); ++i) {
                Node* button = menu->getChildren()[i];
                EXPECT_EQ(button->getTag(), r.tags[i]);
                EXPECT_EQ(button->getScaleX(), r.scale) << r.tags[i];
                EXPECT_EQ(button->getScaleY(), r.scale) << r.tags[i];
                EXPECT_NEAR(button->getPositionX(), xs[i], 1e-4) << r.tags[i];
                EXPECT_EQ(button->getPositionY(), 0) << r.tags[i];
            }
        }

        // The frame buttons tint gray while pressed.
        struct Button {
            int menu, tag;
            const char* frame;
        };
        // The more apps button and the speaker toggle are left out here because they are built
        // differently; both are checked below.
        const Button buttons[] = {{7, 12, "title_btn_start.png"},   {7, 13, "title_btn_worldranking.png"},
                                  {8, 16, "title_btn_zantro.png"},  {9, 18, "title_icon_twitter.png"},
                                  {9, 19, "title_icon_help.png"}};
        for (const Button& b : buttons) {
            auto* button = dynamic_cast<MenuItemSpriteFrame*>(item(b.menu, b.tag));
            ASSERT_NE(button, nullptr) << b.frame;
            EXPECT_EQ(frameOf(button->getNormalImage()), b.frame);
            EXPECT_EQ(frameOf(button->getSelectedImage()), b.frame);
            EXPECT_EQ(button->getDisabledImage(), nullptr);
            button->selected();
            EXPECT_EQ(button->getColor(), Color3B::GRAY) << b.frame;
            button->unselected();
        }
        auto* moreAppsButton = dynamic_cast<MenuItemSprite*>(item(8, 15));
        ASSERT_NE(moreAppsButton, nullptr);
        // Not being a MenuItemSpriteFrame, this button has no tint of its own. Its pressed look is
        // a second image coloured gray.
        EXPECT_EQ(dynamic_cast<MenuItemSpriteFrame*>(moreAppsButton), nullptr);
        EXPECT_EQ(moreAppsButton->getContentSize(), moreApps);
        ASSERT_NE(moreAppsButton->getSelectedImage(), nullptr);
        EXPECT_EQ(moreAppsButton->getNormalImage()->getColor(), Color3B::WHITE);
        EXPECT_EQ(moreAppsButton->getSelectedImage()->getColor(), Color3B::GRAY);
        EXPECT_EQ(moreAppsButton->getDisabledImage(), nullptr);

        auto* toggle = dynamic_cast<MenuItemToggle*>(item(9, 17));
        ASSERT_NE(toggle, nullptr);
        ASSERT_EQ(toggle->getSubItems().size(), 2u);
        // Index 0 is the speaker that is on, matching the order of `speakers`.
        EXPECT_EQ(toggle->getSelectedIndex(), 0u);
        const char* speakers[] = {"title_icon_speaker_on.png", "title_icon_speaker_off.png"};
        for (int i = 0; i < 2; ++i) {
            auto* entry = dynamic_cast<MenuItemSpriteFrame*>(toggle->getSubItems()[i]);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(frameOf(entry->getNormalImage()), speakers[i]);
            // With no selected image and a colour that stays white while pressed, the speaker
            // shows a press just by changing its picture.
            EXPECT_EQ(entry->getSelectedImage(), nullptr);
            EXPECT_EQ(entry->getDisabledImage(), nullptr);
            entry->selected();
            EXPECT_EQ(entry->getColor(), Color3B::WHITE);
            entry->unselected();
        }

        Label* best = title->getBestLabel();
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best, child(22));
        // Placeholder text that stands until the title is entered; entering then puts in the
        // score, or nothing for 0.
        EXPECT_EQ(best->getString(), "best 0");
        EXPECT_EQ(best->getTTFConfig().fontFilePath, kFontBasic);
        EXPECT_EQ(best->getTTFConfig().fontSize, 17);
        EXPECT_EQ(best->getColor(), Color3B::BLACK);
        EXPECT_EQ(best->getAnchorPoint(), Vec2(1, 0.5f));
        // The label is anchored at its right edge, so a longer score grows to the left and keeps
        // its distance of 10 from the window's side.
        EXPECT_NEAR(best->getPositionX(), W - 10, 1e-4);
        EXPECT_NEAR(best->getPositionY(), iconsY + 10, 1e-4);
        title = nullptr;
    }
}

TEST_F(TitleScreen, LandscapeStaysEmpty)
{
    openTitle({960, 640});
    EXPECT_EQ(title->getChildrenCount(), 0u);
    EXPECT_EQ(title->getBestLabel(), nullptr);
    EXPECT_EQ(enterHostCalls, (HostRequests{{"onSceneEnter", {1}}}));
    // On a first launch the badge would be due, but there is no button to hang it on. The call
    // must cope with that and add nothing.
    title->setNewBadge();
    EXPECT_EQ(title->getChildrenCount(), 0u);
}

struct EnterCase {
    const char* name;
    // When false nothing is written to the store, and the case's score and last view are ignored.
    bool saved;
    std::int64_t best;
    std::time_t lastViewBeforeNow; // seconds before the clock's now
    const char* bestText;
    bool badge;
};

TEST_F(TitleScreen, EnteringShowsTheBestScoreAndTheDueBadge)
{
    // The first launch has to stay first, because later cases write to the store and the launch is
    // shared. The limit is inclusive: 863999 seconds since the last view show no badge, 864000 do.
    const EnterCase cases[] = {
        {"first launch", false, 0, 0, "", true},
        {"1234, looked yesterday", true, 1234, kDay, "1234", false},
        {"9 days", true, 0, 9 * kDay, "", false},
        {"a second short of 10 days", true, 0, 864000 - 1, "", false},
        {"10 days", true, 0, 864000, "", true},
    };
    launch(kPhone);
    for (const EnterCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.saved) {
            PrivateUserDefault::setNormalBestScore(1, c.best);
            PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(clockNow - c.lastViewBeforeNow));
        }
        showTitle();
        EXPECT_EQ(enterHostCalls, (HostRequests{{"onSceneEnter", {1}}}));
        EXPECT_EQ(enterAudioCalls, std::vector<std::string>{"playMusic BGM_Title.mp3 loop=1"});
        EXPECT_EQ(title->getBestLabel()->getString(), c.bestText);

        Node* badge = child(TitleLayer::kTagNewBadge);
        ASSERT_EQ(badge != nullptr, c.badge);
        if (badge) {
            EXPECT_EQ(badge->getLocalZOrder(), 20);
            EXPECT_EQ(frameOf(badge), "title_new.png");
            const Rect button = item(8, 16)->getBoundingBox();
            // The button's box is in its menu's space and the badge is a child of the title, so
            // the menu's position is added. The badge sits at the button's upper right corner, a
            // quarter of its own width to the left: 20 for a badge 80 wide.
            const Vec2 expected = child(8)->getPosition()
                                  + Vec2(button.getMaxX() - 0.25f * frameSize("title_new.png").width, button.getMaxY());
            EXPECT_NEAR(badge->getPositionX(), expected.x, 1e-4);
            EXPECT_NEAR(badge->getPositionY(), expected.y, 1e-4);
        }
    }
}

TEST_F(TitleScreen, ALastViewBeforeTheReleaseIsDueHoweverRecent)
{
    // The last view is a day and a second ago, far short of ten days, so the badge can be due here
    // just because that view came before the release.
    const std::time_t release = CommonFunction::getEntryReleaseDate();
    clockNow = release + kDay;
    launch(kPhone);
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(release - 1));
    showTitle();
    EXPECT_NE(child(TitleLayer::kTagNewBadge), nullptr);
}

TEST_F(TitleScreen, CharacterLooksUpEveryFourSecondsWithASparkle)
{
    openTitle();
    Node* character = child(TitleLayer::kTagCharacter);
    const int loop = 240; // 4 s of ticks
    std::vector<int> lookUps, lookAways, sparkleTicks;
    std::string shown = frameOf(character);
    EXPECT_EQ(shown, "title_back_2.png");
    int sparkleLife = 0;
    // 510 ticks are 8.5 s. They take in two full loops and the second look away at about tick 481,
    // and end before a third look up near tick 601.
    for (int tick = 1; tick <= 2 * loop + 30; ++tick) {
        runner->step();
        const std::string now = frameOf(character);
        // The change is noted at the tick where it becomes visible. A change to a frame other than
        // title_back_3.png counts as looking away.
        if (now != shown)
            (now == "title_back_3.png" ? lookUps : lookAways).push_back(tick);
        shown = now;
        const std::vector<Node*> found = sparkles();
        ASSERT_LE(found.size(), 1u);
        if (!found.empty()) {
            // Tells a new sparkle from one still on screen. One first seen at tick 180 is expected
            // at 181, 182 and so on, with sparkleLife keeping pace; the next, near tick 420, comes
            // after a gap and so starts a new entry.
            if (sparkleTicks.empty() || sparkleTicks.back() + 1 + sparkleLife < tick) {
                sparkleTicks.push_back(tick);
                sparkleLife = 0;
                Node* sparkle = found.front();
                const Rect box = character->getBoundingBox();
                EXPECT_EQ(frameOf(sparkle), "ef_item_light_1.png");
                EXPECT_EQ(sparkle->getLocalZOrder(), 2);
                EXPECT_EQ(sparkle->getColor(), Color3B::BLACK);
                // The point is a fraction of the character's box, so it follows the character's
                // place and size.
                EXPECT_NEAR(sparkle->getPositionX(), box.getMinX() + 0.5859375f * box.size.width, 1e-3);
                EXPECT_NEAR(sparkle->getPositionY(), box.getMinY() + 0.5193662f * box.size.height, 1e-3);
            } else {
                ++sparkleLife;
            }
        }
    }
    // The look up shows 2 s in, the look away 2 s later; the sparkle comes 1 s
    // after the look up was asked for (a frame change shows one tick late) and
    // stays for its 0.6 s.
    ASSERT_EQ(lookUps.size(), 2u);
    ASSERT_EQ(lookAways.size(), 2u);
    ASSERT_EQ(sparkleTicks.size(), 2u);
    EXPECT_NEAR(lookUps[0], 120 + 1, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(lookAways[i] - lookUps[i], 120, 1);
        // Taking 1 from the look up gives the tick at which it was asked for. Seen at 121, it was
        // asked for at 120, which puts the sparkle at 180.
        EXPECT_NEAR(sparkleTicks[i] - (lookUps[i] - 1), 60, 1);
    }
    EXPECT_NEAR(lookUps[1] - lookUps[0], loop, 1);
    EXPECT_NEAR(sparkleTicks[1] - sparkleTicks[0], loop, 1);
    // sparkleLife leaves out the first tick, hence the 1: 0.6 s are 36 ticks. It is reset for each
    // sparkle, so this measures the second one.
    EXPECT_NEAR(sparkleLife + 1, 36, 1);
}

// What a sparkle shows `t` seconds after it started: its frame number and opacity.
struct BlinkState {
    bool present;
    int frame;
    float opacity;
};

BlinkState expectedBlink(float delay, float pause, bool once, float t)
{
    // A fade takes the first 30% of a phase of three frames: 0.09 s of 0.3 s at delay 0.1. For the
    // rest of the phase the opacity stays at its end value.
    const float fade = delay * 3 * 0.3f;
    const float play = delay * 3;
    const auto in = [&](float u) { return 255 * std::min(1.0f, u / fade); };
    const auto out = [&](float u) { return 255 * std::max(0.0f, 1 - u / fade); };
    // Both frame functions take the time since their own phase began, which must be less than
    // `play` for the result to lie between 1 and 3.
    const auto up = [&](float u) { return static_cast<int>(u / delay) + 1; };
    const auto down = [&](float u) { return 3 - static_cast<int>(u / delay); };
    if (once) {
        if (t < play)
            return {true, up(t), in(t)};
        if (t < 2 * play)
            return {true, down(t - play), out(t - play)};
        return {false, 0, 0};
    }
    if (t < play)
        return {true, down(t), out(t)};
    if (t < play + pause)
        return {true, 1, 0};
    if (t < 2 * play + pause)
        return {true, up(t - play - pause), in(t - play - pause)};
    return {false, 0, 0};
}

TEST_F(TitleScreen, BlinkSparklePlaysItsFramesAndFadesThenGoes)
{
    openTitle();
    struct Case {
        float delay, pause;
        bool once;
    };
    const Case cases[] = {{0.1f, 0.2f, true}, {0.1f, 0.2f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.once ? "once" : "out, pause, in");
        // The sparkle takes itself off its parent at the end. This reference keeps it alive so
        // that its missing parent can still be checked.
        RefPtr<Sprite> sparkle(title->createBlinkSprite(c.delay, c.pause, c.once));
        ASSERT_TRUE(sparkle);
        EXPECT_EQ(sparkle->getParent(), nullptr);
        title->addChild(sparkle.get(), 50);
        const float end = 2 * c.delay * 3 + (c.once ? 0 : c.pause);
        // Rounded, not cut, because a float product just below 36 would lose a tick. The ends are
        // ticks 36 and 48, both skipped below as multiples of 6, so the two extra ticks are what
        // show the sparkle gone.
        const int lastTick = static_cast<int>(std::lround(end * 60));
        for (int tick = 1; tick <= lastTick + 2; ++tick) {
            runner->step();
            const float t = static_cast<float>(tick) / 60;
            // Phases and frames change on tenths of a second, every sixth tick: too close to call.
            if (tick % 6 == 0)
                continue;
            SCOPED_TRACE(tick);
            const BlinkState expected = expectedBlink(c.delay, c.pause, c.once, t);
            ASSERT_EQ(sparkle->getParent() != nullptr, expected.present);
            if (!expected.present)
                continue;
            EXPECT_EQ(frameOf(sparkle.get()), "ef_item_light_" + std::to_string(expected.frame) + ".png");
            // During a fade the opacity moves by about 47 per tick, since 0.09 s are 5.4 ticks.
            // The margin of 1.5 allows for rounding but not for being a tick off.
            EXPECT_NEAR(sparkle->getOpacity(), expected.opacity, 1.5);
        }
    }
}

struct HandlerCase {
    const char* name;
    int menu, tag;
    HostRequests host;
    std::vector<std::string> audioPrefixes;
};

TEST_F(TitleScreen, EachButtonPlaysItsSoundAndAsksTheHost)
{
    // Calls must match in order as well as in content. The speaker toggle has its own test further
    // down, as it plays no press sound.
    const HandlerCase cases[] = {
        {"start", 7, 12, {{"reportFlurryWithEvent", {"T_GAME_START"}}}, {"stopMusic release=0", kEnterEffect}},
        {"ranking",
         7,
         13,
         {{"rankingShowLeaderBoard", {1}}, {"reportFlurryWithEvent", {"T_WORLD_RANKING"}}, {"showOptionalAdRank", {}}},
         {kEnterEffect}},
        {"more apps", 8, 15, {{"showWallAd", {}}, {"reportFlurryWithEvent", {"T_RECOMMEND_BUTTON"}}}, {kEnterEffect}},
        {"maker's apps",
         8,
         16,
         {{"launchWebView", {"zantro_appinfo"}}, {"reportFlurryWithEvent", {"T_ZANTRO_APPS"}}},
         {kEnterEffect}},
        {"twitter", 9, 18, {{"reportFlurryWithEvent", {"T_TWITTER"}}, {"showIndicator", {}}}, {kEnterEffect}},
        {"help", 9, 19, {{"reportFlurryWithEvent", {"T_HELP"}}, {"onSceneEnter", {3}}}, {kEnterEffect}},
    };
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        openTitle();
        logLines.clear();
        tapItem(c.menu, c.tag);
        EXPECT_EQ(takeHostCalls(), c.host);
        const std::vector<std::string> audio = takeAudioCalls();
        ASSERT_EQ(audio.size(), c.audioPrefixes.size());
        for (std::size_t i = 0; i < audio.size(); ++i)
            EXPECT_TRUE(startsWith(audio[i], c.audioPrefixes[i])) << audio[i];
        // Just the more apps button, tag 15, writes this line, so the check also covers its
        // absence for the others.
        EXPECT_EQ(logged("moreAppsTouched"), c.tag == 15);
        runner->step(); // the capture's answer, if any, comes now
    }
}

TEST_F(TitleScreen, StartFadesToTheStageSelectAndUnloadsTheSheet)
{
    openTitle();
    tapItem(7, 12);
    runner->advance(0.8);
    runner->step(2);
    EXPECT_NE(dynamic_cast<StageSelectLayer*>(Director::getInstance()->getRunningScene()), nullptr);
    // The sheet's frames and its texture must both be gone, since they sit in separate caches.
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("title_back_1.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("title_gameimage.png"), nullptr);
}

TEST_F(TitleScreen, ATitleThatReplacesATitleKeepsTheSheet)
{
    openTitle();
    // The second title is made while the first still runs, so both use the sheet for a while. The
    // first one's leaving must not unload it.
    showTitle();
    logLines.clear();
    // Just past the first look up at 2 s, when title_back_3.png is needed. Had the sheet gone with
    // the first title, the frame would be missing at this point.
    runner->advance(2.1);
    EXPECT_EQ(frameOf(child(TitleLayer::kTagCharacter)), "title_back_3.png");
    EXPECT_FALSE(logged("title_back_3.png"));
    // With the last title replaced, the sheet must go after all.
    run(Scene::create());
    runner->step();
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("title_back_3.png"), nullptr);
}

TEST_F(TitleScreen, MakersAppsRemembersTheVisitAndDropsTheBadge)
{
    openTitle();
    ASSERT_NE(child(TitleLayer::kTagNewBadge), nullptr);
    tapItem(8, 16);
    // The badge goes at the press itself, without waiting for the next entry.
    EXPECT_EQ(child(TitleLayer::kTagNewBadge), nullptr);
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), static_cast<int>(clockNow));
    // One second short of ten days after the visit, asking again must not bring the badge back.
    clockNow += 864000 - 1;
    title->setNewBadge();
    EXPECT_EQ(child(TitleLayer::kTagNewBadge), nullptr);
}

TEST_F(TitleScreen, HelpOpensTheOverlayOverTheTitle)
{
    openTitle();
    tapItem(9, 19);
    auto* help = dynamic_cast<HelpLayer*>(child(TitleLayer::kTagHelp));
    ASSERT_NE(help, nullptr);
    // One above the best score label's 22, the highest z order in the title's own layout.
    EXPECT_EQ(help->getLocalZOrder(), 23);
    EXPECT_EQ(help->getBackSceneCode(), GameSceneCode::Title);
}

struct SwitchCase {
    bool soundOn, musicOn;
    unsigned int index;
};

TEST_F(TitleScreen, SoundToggleStartsFromTheSavedSwitchesAndSwitchesBoth)
{
    // The speaker shows as on just when both switches are on. A mixed pair starts as off, and the
    // first tap then turns both on.
    const SwitchCase cases[] = {{true, true, 0}, {false, true, 1}, {true, false, 1}, {false, false, 1}};
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(std::string("sound ") + (c.soundOn ? "on" : "off") + ", music " + (c.musicOn ? "on" : "off"));
        launch(kPhone);
        // Set before the title is made, because it reads the switches while building the toggle
        // and on entering.
        SoundManager::getInstance()->setSoundEnable(c.soundOn);
        SoundManager::getInstance()->setBackgroundMusicEnable(c.musicOn);
        showTitle();
        // Depends on the music switch alone: with sound off and music on, the music plays although
        // the speaker shows as off.
        EXPECT_EQ(countStartingWith(enterAudioCalls, "playMusic"), c.musicOn ? 1u : 0u);
        auto* toggle = dynamic_cast<MenuItemToggle*>(item(9, 17));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSelectedIndex(), c.index);

        for (int tap = 0; tap < 2; ++tap) {
            logLines.clear();
            tapItem(9, 17);
            const unsigned int index = toggle->getSelectedIndex();
            const bool on = index == 0;
            // The index flips with each tap. Starting at 0 the taps give 1 then 0; starting at 1
            // they give 0 then 1.
            EXPECT_EQ(index, 1 - (c.index + tap) % 2);
            EXPECT_TRUE(logged("soundTouched toggle.selected:" + std::to_string(index)));
            EXPECT_EQ(takeHostCalls(), (HostRequests{{"reportFlurryWithEvent", {on ? "T_SOUND_ON" : "T_SOUND_OFF"}}}));
            const std::vector<std::string> audio = takeAudioCalls();
            EXPECT_EQ(countStartingWith(audio, "playEffect"), 0u);
            EXPECT_EQ(countStartingWith(audio, "playMusic BGM_Title.mp3 loop=1"), on ? 1u : 0u);
            EXPECT_EQ(countStartingWith(audio, "stopMusic"), on ? 0u : 1u);
            EXPECT_EQ(SoundManager::getInstance()->isSoundEnable(), on);
            EXPECT_EQ(SoundManager::getInstance()->isBackgroundMusicEnable(), on);
            // The default is the opposite of the expected value, so a switch that was never saved
            // fails the check.
            EXPECT_EQ(UserDefault::getInstance().getBoolForKey("sound_state", !on), !on);
            EXPECT_EQ(UserDefault::getInstance().getBoolForKey("music_state", !on), !on);
        }
    }
}

TEST_F(TitleScreen, AFailedCaptureSharesTheTextAlone)
{
    openTitle();
    tapItem(9, 18);
    takeHostCalls();
    // The capture is answered when this frame has been drawn. No picture comes of it here, so the
    // indicator is hidden and the text goes out without an image.
    runner->step();
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"hideIndicator", {}}, {"launchTwitterWithMessage", {kShareText}}}));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_dir) / "result.png"));
}

TEST_F(TitleScreen, AWrittenCaptureIsSharedWithTheText)
{
    StillFrameBackend reader;
    openTitle();
    // Installed after the launch, which sets up the runner's own backend, and put back in
    // TearDown.
    installBackend(&reader);
    tapItem(9, 18);
    takeHostCalls();
    // Tells the capture directly that a frame has been drawn, in place of a runner step, so the
    // answer arrives within this call.
    ScreenCapture::getInstance().frameDrawn();
    // Normalised because the path is compared as text, where a doubled separator or a dot would
    // count as a difference.
    const std::string capture = (std::filesystem::path(m_dir) / "result.png").lexically_normal().string();
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"hideIndicator", {}}, {"launchTwitterWithImage", {kShareText, capture}}}));
    EXPECT_TRUE(std::filesystem::exists(capture));
}

TEST_F(TitleScreen, TheCaptureAnswerMayComeAfterTheTitleIsGone)
{
    StillFrameBackend reader;
    openTitle();
    installBackend(&reader);
    tapItem(9, 18);
    takeHostCalls();
    // The title is replaced between the press and the answer, so `title` must not be used from
    // here on. The answer must still hide the indicator and share the picture.
    run(Scene::create());
    runner->step();
    ScreenCapture::getInstance().frameDrawn();
    const std::string capture = (std::filesystem::path(m_dir) / "result.png").lexically_normal().string();
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"hideIndicator", {}}, {"launchTwitterWithImage", {kShareText, capture}}}));
    // Waiting for the capture must not hold on to the title's sheet for good: a step after the
    // answer it is unloaded.
    runner->step();
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("title_back_1.png"), nullptr);
}

TEST_F(TitleScreen, TwoPressesInOneFrameRunTheButtonOncePerPress)
{
    struct PressCase {
        const char* name;
        int menu, tag;
        HostRequests host; // after both presses
        std::size_t effects;
    };
    const HostRequests ranking = {
        {"rankingShowLeaderBoard", {1}}, {"reportFlurryWithEvent", {"T_WORLD_RANKING"}}, {"showOptionalAdRank", {}}};
    // A button that stays on the title and waits for nothing runs twice, calls and sound alike.
    // The other two ignore the second press.
    const PressCase cases[] = {
        // Leaves the screen: the second press would build a second stage select.
        {"start", 7, 12, {{"reportFlurryWithEvent", {"T_GAME_START"}}}, 1},
        // Waits for its capture: the second press would open a second composer.
        {"twitter", 9, 18, {{"reportFlurryWithEvent", {"T_TWITTER"}}, {"showIndicator", {}}}, 1},
        {"ranking", 7, 13, {ranking[0], ranking[1], ranking[2], ranking[0], ranking[1], ranking[2]}, 2},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        openTitle();
        // Both taps come before the next step, so neither the screen change nor the capture's
        // answer can happen in between.
        tapItem(c.menu, c.tag);
        tapItem(c.menu, c.tag);
        EXPECT_EQ(takeHostCalls(), c.host);
        EXPECT_EQ(countStartingWith(takeAudioCalls(), kEnterEffect), c.effects);
        runner->step(); // the capture's answer, if any, comes now
    }
}

TEST_F(TitleScreen, ShareTakesAPressAgainOnceTheCaptureHasAnswered)
{
    openTitle();
    tapItem(9, 18);
    // Brings the capture's answer, which makes the button take presses again. Without this step
    // the next tap would be dropped, as in the test above.
    runner->step();
    const HostRequests pressed = {{"reportFlurryWithEvent", {"T_TWITTER"}}, {"showIndicator", {}}};
    EXPECT_EQ(takeHostCalls(), (HostRequests{pressed[0], pressed[1], {"hideIndicator", {}},
                                             {"launchTwitterWithMessage", {kShareText}}}));
    tapItem(9, 18);
    EXPECT_EQ(takeHostCalls(), pressed);
    // Lets the second capture answer while the title is still there, so no request is left waiting
    // at the end of the test.
    runner->step();
}

TEST_F(TitleScreen, TheBackKeyIsLeftAlone)
{
    openTitle();
    const std::size_t children = title->getChildrenCount();
    runner->keyPress(KeyCode::BACK);
    runner->step();
    EXPECT_EQ(Director::getInstance()->getRunningScene(), title);
    // An overlay such as the help would leave the same scene running, so the children are counted
    // as well.
    EXPECT_EQ(title->getChildrenCount(), children);
    EXPECT_TRUE(takeHostCalls().empty());
    EXPECT_TRUE(takeAudioCalls().empty());
}

} // namespace
