/*
 * Shows the result screen for cleared and timed-out plays and checks its layout, its new-record
 * badge, its play count, its buttons and the life of its sprite sheet. The expected positions are
 * worked out again here from the sizes of the loaded frames, so they follow the art and not fixed
 * coordinates. show() ends the running screen, saves the stage, builds the result scene and steps
 * once; the helpers then read the menu through `layer`. Host requests and audio calls are drained
 * before an action, so that what is compared afterwards belongs to that action alone.
 */
#include "ScreenFixture.h"

#include "ClearLayer.h"
#include "GameScene.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/VisibleRect.h"

#include "engine/base/RefPtr.h"
#include "engine/menus/Menu.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// The frame names also identify the buttons: button() finds an item by the frame it shows. The
// tables below store these very pointers, which is why comparing with == against kSelect or kShare
// works.
const char* const kNext = "ending_btn_nextstage.png";
const char* const kTitle = "ending_btn_title.png";
const char* const kRetry = "ending_btn_retry.png";
const char* const kShare = "ending_btn_twitter.png";
const char* const kSelect = "ending_btn_stageselect.png";

// Where the screen's elements stand, from the frame sizes of the sheets.
struct Layout {
    // Applies to the four buttons; the panel and the badge keep their full size.
    float scale;
    Vec2 next, title, retry, share, select, panel, badge;
    // Which branch placed the panel and the stage-select button. The tests assert it, so that a
    // change in the art or the frame size cannot quietly leave a branch untested.
    enum class Room { Enough, SharedOutAfterBanner, SharedOut, NoneFree } room;
};

// Works from the bottom up. The button row stands on base.y, which is 265 or, on a wide screen,
// half the window's height; the stage-select button goes above the title button, and the panel
// hangs 100 below the top. If the last two overlap, both are placed again in the space that is
// left.
Layout expectedLayout(const Size& window, bool wide, const char* panelFrame)
{
    Layout l{};
    l.scale = wide ? 0.9f : 1.0f;
    const auto scaled = [&](const char* frame) { return frameSize(frame) * l.scale; };
    const Size next = scaled(kNext), title = scaled(kTitle), share = scaled(kShare), select = scaled(kSelect);
    const Size panel = frameSize(panelFrame);
    const Size badge = frameSize("ending_newrecord.png");

    const Vec2 base = wide ? Vec2(window.width / 2, window.height / 2) : Vec2(window.width / 2, 265);
    l.next = base;
    l.retry = base;
    l.title = Vec2(base.x - next.width / 2 - title.width / 2 - 20, base.y);
    l.share = Vec2(base.x + next.width / 2 + share.width / 2 + 20, base.y);
    // The row's buttons are anchored at their bottom edge, so the top is a full height up. The
    // stage-select button and the panel are anchored at their centres and count half a height each
    // way.
    const float titleTop = base.y + title.height;
    l.select = Vec2(l.title.x, titleTop + select.height / 2 + 10);
    l.panel = Vec2(window.width / 2, window.height - 100 - panel.height / 2);
    l.room = Layout::Room::Enough;
    // Compares the panel's lower edge with the button's upper edge. Edges that just touch are no
    // overlap, and the first placement stands.
    if (l.panel.y - panel.height / 2 < l.select.y + select.height / 2) {
        // The height left under a 50-unit strip at the top, split into two equal gaps: one below
        // the stage-select button and one between it and the panel.
        float free = (window.height - 50 - titleTop - select.height - panel.height) / 2;
        l.room = Layout::Room::SharedOut;
        // Each gap gives up 25 if it has that much. With 60 units left the gaps are 30 and shrink
        // to 5; with 40 left they are 20 and stay so. A gap of exactly 25 drops to 0 and ends in
        // the last branch.
        if (25 <= free) {
            free -= 25;
            l.room = Layout::Room::SharedOutAfterBanner;
        }
        if (free > 0) {
            l.select.y = titleTop + free + select.height / 2;
            l.panel.y = l.select.y + select.height / 2 + free + panel.height / 2;
        } else {
            // No gap can be given: the row, the stage-select button and the panel are stacked edge
            // to edge.
            l.room = Layout::Room::NoneFree;
            l.select.y = titleTop + select.height / 2;
            l.panel.y = l.select.y + select.height / 2 + panel.height / 2;
        }
    }
    // The x is 0.7 of the panel's width counted from the window's left edge, not from the panel's.
    // The y lies 0.35 of the badge's height under the panel's top edge.
    l.badge = Vec2(0.7f * panel.width, l.panel.y + panel.height / 2 - 0.35f * badge.height);
    return l;
}

void expectNear(const Vec2& actual, const Vec2& expected, const char* what)
{
    // The screen may add up the same terms in another order, so float rounding is allowed for.
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

HostRequestSeen event(const char* key) { return {"reportFlurryWithEvent", {key}}; }

// A share text: what the result says, the hashtag line, the store line with the build's store link.
std::string shareText(const char* said)
{
    // Starting from a std::string makes each + a concatenation; two bare literals could not be
    // added.
    return std::string(said) + "\n#ザントロ #Zantro #シャイグリンプス" + "\n【Storeはコチラ☆】" + SHYGLIMPSE_STORE_LINK;
}

const char* const kShareImage = "images/share_image.png";

class ClearLayerTest : public ScreenFixture {
protected:
    // The result screen of a play of `stage`, built as the game flow does (the
    // current stage is saved by then), and run without a transition.
    ClearLayer* show(bool cleared, int stage, long long score = 0, GameMode mode = GameMode::Normal)
    {
        // The tables call show() case after case, and the previous result screen has to be gone
        // before the next one loads the same sheet.
        leaveScreen();
        // sceneWithResult() takes the mode, the score and the outcome but no stage, so the stage
        // has to be in the saved data before the scene is built.
        PrivateUserDefault::setCurrentStage(stage);
        Scene* result = ClearLayer::sceneWithResult(mode, score, cleared);
        Director::getInstance()->replaceScene(result);
        // With no transition, this one step both enters the scene and finishes entering it, so the
        // play is already counted when show() returns.
        runner->step();
        layer = dynamic_cast<ClearLayer*>(result->getChildByTag(ClearLayer::kTagLayer));
        return layer;
    }

    Menu* menu() const { return dynamic_cast<Menu*>(layer->getChildByTag(ClearLayer::kTagMenu)); }
    Calls menuFrames() const
    {
        Calls frames;
        // The cast is unchecked and relies on the menu's children all being sprite items.
        for (Node* item : menu()->getChildren())
            frames.push_back(frameOf(static_cast<MenuItemSprite*>(item)->getNormalImage()));
        return frames;
    }
    MenuItemSpriteFrame* button(const char* frame) const
    {
        for (Node* item : menu()->getChildren()) {
            auto* button = dynamic_cast<MenuItemSpriteFrame*>(item);
            if (button && frameOf(button->getNormalImage()) == frame)
                return button;
        }
        // Null when no item shows that frame; the tests that look the button up in a loop assert
        // on it before use.
        return nullptr;
    }
    // How often the host was asked `method` since the last look, keeping the other requests.
    int timesAsked(const std::string& method)
    {
        // Looking empties the host's record, so the names are kept in `asked` and the count is a
        // running total: a request seen at one look is still counted at the next. Clear `asked` to
        // start again from 0.
        for (RecordedHostCall& call : host.takeCalls())
            asked.push_back(call.request.method);
        return static_cast<int>(std::count(asked.begin(), asked.end(), method));
    }

    std::vector<std::string> asked;

    // Borrowed from the running scene; it is valid until the next show(), launch() or change of
    // scene.
    ClearLayer* layer = nullptr;
};

struct ResultCase {
    const char* name;
    bool cleared;
    int stage;
    const char* panel;
    const char* secondButton; // next stage or retry
};

TEST_F(ClearLayerTest, MenuAndPanelFollowTheResult)
{
    // A clear of stage 10 gets a panel of its own and a retry button where stage 3 offers the next
    // stage. A time-up gets the retry button too.
    const ResultCase cases[] = {
        {"clear of stage 3", true, 3, "ending_effect_stageclear.png", kNext},
        {"clear of stage 10", true, 10, "ending_effect_allstageclear.png", kRetry},
        {"time up", false, 3, "ending_detailback.png", kRetry},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(show(c.cleared, c.stage), nullptr);
        EXPECT_EQ(layer->getIsClear(), c.cleared);
        EXPECT_EQ(layer->getContentSize(), window());
        const Layout expected = expectedLayout(window(), false, c.panel);
        // Makes sure that this frame tests the shared-out placement and not another one.
        ASSERT_EQ(expected.room, Layout::Room::SharedOut);

        std::vector<int> tags;
        for (Node* child : layer->getChildren()) {
            tags.push_back(child->getTag());
            // Each child is drawn at the level of its own tag, so the tags also fix what covers
            // what.
            EXPECT_EQ(child->getLocalZOrder(), child->getTag());
        }
        // Child 13 is the time-up mark, missing after a clear. No particles are expected, since
        // show() passes a score of 0 here, which is not a record.
        EXPECT_EQ(tags, c.cleared ? (std::vector<int>{1, 3, 12, 14}) : (std::vector<int>{1, 3, 12, 13, 14}));

        Node* background = layer->getChildByTag(ClearLayer::kTagBackground);
        EXPECT_EQ(frameOf(background), "ending_back.png");
        EXPECT_EQ(background->getPosition(), Vec2(window().width / 2, window().height / 2));
        // The two axes are scaled apart, so the background fills a window of another shape by
        // stretching.
        EXPECT_FLOAT_EQ(background->getScaleX(), window().width / 320);
        EXPECT_FLOAT_EQ(background->getScaleY(), window().height / 480);

        ASSERT_NE(menu(), nullptr);
        EXPECT_EQ(menu()->getPosition(), Vec2::ZERO);
        // The order inside the menu counts as well, not just which buttons are there.
        EXPECT_EQ(menuFrames(), (Calls{kTitle, c.secondButton, kShare, kSelect}));
        const std::pair<const char*, Vec2> buttons[] = {{kTitle, expected.title},
                                                        {c.secondButton, expected.next},
                                                        {kShare, expected.share},
                                                        {kSelect, expected.select}};
        for (const auto& [frame, position] : buttons) {
            MenuItemSpriteFrame* item = button(frame);
            ASSERT_NE(item, nullptr) << frame;
            expectNear(item->getPosition(), position, frame);
            // The row is placed by the middle of its lower edge, the stage-select button by its
            // centre. expectedLayout() relies on both.
            EXPECT_EQ(item->getAnchorPoint(), frame == kSelect ? Vec2(0.5f, 0.5f) : Vec2(0.5f, 0)) << frame;
            EXPECT_EQ(item->getScale(), 1.0f) << frame;
            // Pressed and unpressed use the same picture; the press shows as a grey tint, which is
            // why the colour is checked after selected().
            EXPECT_EQ(frameOf(item->getSelectedImage()), frame);
            item->selected();
            EXPECT_EQ(item->getColor(), Color3B::GRAY) << frame;
            item->unselected();
        }

        Node* panel = layer->getChildByTag(ClearLayer::kTagPanel);
        EXPECT_EQ(frameOf(panel), c.panel);
        expectNear(panel->getPosition(), expected.panel, "panel");
        Node* timeUp = layer->getChildByTag(ClearLayer::kTagTimeUp);
        if (c.cleared) {
            EXPECT_EQ(timeUp, nullptr);
        } else {
            ASSERT_NE(timeUp, nullptr);
            EXPECT_EQ(frameOf(timeUp), "main_effect_timeup.png");
            // The mark shares the panel's centre, so it lies on top of it.
            expectNear(timeUp->getPosition(), expected.panel, "time-up mark");
            EXPECT_FLOAT_EQ(timeUp->getScale(), 0.9f);
        }
        Node* badge = layer->getChildByTag(ClearLayer::kTagNewRecord);
        EXPECT_EQ(frameOf(badge), "ending_newrecord.png");
        expectNear(badge->getPosition(), expected.badge, "badge");
        EXPECT_FLOAT_EQ(badge->getScale(), 0.8f);
        // The badge is part of the screen after any result and merely stays hidden without a
        // record.
        EXPECT_FALSE(badge->isVisible());
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(ClearLayerTest, LayoutOnOtherScreens)
{
    struct FrameCase {
        Size pixels;
        bool wide;
        Layout::Room room;
    };
    // The window stays 320 across, so the frame's shape decides the height: 900 x 1000 gives about
    // 356 units and no free space, 640 x 1060 gives 530, and 640 x 1136 gives 568, where the first
    // placement holds. 768 x 1024 and 1536 x 2048 have the same shape and must give the same
    // layout.
    const FrameCase cases[] = {
        {Size(768, 1024), true, Layout::Room::SharedOut},
        {Size(1536, 2048), true, Layout::Room::SharedOut},
        {Size(900, 1000), true, Layout::Room::NoneFree},
        {Size(640, 1060), false, Layout::Room::SharedOutAfterBanner},
        {Size(640, 1136), false, Layout::Room::Enough},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.width << " x " << c.pixels.height);
        // Each case needs a launch of its own, because the screen metrics are cached for a run.
        launch(c.pixels);
        ASSERT_NE(show(true, 3), nullptr);
        const Layout expected = expectedLayout(window(), c.wide, "ending_effect_stageclear.png");
        // The branch is asserted before the positions, so a mismatch here points at the table and
        // not at the screen.
        ASSERT_EQ(expected.room, c.room);
        const std::pair<const char*, Vec2> buttons[] = {
            {kTitle, expected.title}, {kNext, expected.next}, {kShare, expected.share}, {kSelect, expected.select}};
        for (const auto& [frame, position] : buttons) {
            MenuItemSpriteFrame* item = button(frame);
            ASSERT_NE(item, nullptr) << frame;
            EXPECT_FLOAT_EQ(item->getScale(), expected.scale) << frame;
            expectNear(item->getPosition(), position, frame);
        }
        expectNear(layer->getChildByTag(ClearLayer::kTagPanel)->getPosition(), expected.panel, "panel");
        expectNear(layer->getChildByTag(ClearLayer::kTagNewRecord)->getPosition(), expected.badge, "badge");
        if (c.wide) {
            // The button row stands on the centre line.
            EXPECT_FLOAT_EQ(button(kNext)->getBoundingBox().getMinY(), window().height / 2);
            EXPECT_FLOAT_EQ(button(kTitle)->getBoundingBox().getMinY(), window().height / 2);
        }
    }
}

TEST_F(ClearLayerTest, NewRecordBadgeParticlesAndReviewPrompt)
{
    struct BadgeCase {
        const char* name;
        GameMode mode;
        long long score;
        long long normalBest, premiumBest;
        bool newRecord;
    };
    // A score equal to the best counts as a record, a lower one does not, and 0 never does, even
    // above a best of -5. Each mode looks at its own table: premium 120 is a record beside a
    // normal best of 500, and none against a premium best of 150 although the normal best is 0.
    const BadgeCase cases[] = {
        {"score 0 on an empty table", GameMode::Normal, 0, 0, 0, false},
        {"score 0 above a negative best", GameMode::Normal, 0, -5, 0, false},
        {"120 against a best of 120", GameMode::Normal, 120, 120, 0, true},
        {"100 against a best of 150", GameMode::Normal, 100, 150, 0, false},
        {"premium 120 against its own best of 120", GameMode::Premium, 120, 500, 120, true},
        {"premium 120 against its own best of 150", GameMode::Premium, 120, 0, 150, false},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are written for every case, as the store keeps the values of the case
        // before.
        PrivateUserDefault::setNormalBestScore(1, c.normalBest);
        PrivateUserDefault::setPremiumBestScore(1, c.premiumBest);
        host.takeCalls();
        // Forgets the prompt counted in the previous case; the total would carry over otherwise.
        asked.clear();
        ASSERT_NE(show(true, 3, c.score, c.mode), nullptr);
        EXPECT_EQ(layer->getGameMode(), c.mode);
        EXPECT_EQ(layer->getScorePoint(), c.score);
        const HostRequests entered = takeHostCalls();
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(entered.front(), (HostRequestSeen{"onSceneEnter", {2}}));
        EXPECT_EQ(layer->getChildByTag(ClearLayer::kTagNewRecord)->isVisible(), c.newRecord);

        Node* particles = layer->getChildByTag(ClearLayer::kTagParticle);
        // The particles exist only with a record, unlike the badge, which is built and hidden.
        EXPECT_EQ(particles != nullptr, c.newRecord);
        if (particles) {
            EXPECT_NE(dynamic_cast<ParticleSystemQuad*>(particles), nullptr);
            EXPECT_EQ(particles->getLocalZOrder(), ClearLayer::kTagParticle);
            // The emitter stands 150 above the window's top edge.
            EXPECT_EQ(particles->getPosition(), VisibleRect::top() + Vec2(0, 150));
        }

        // The prompt is due a second after the screen appears, at 60 ticks a second. After
        // show()'s own step and 59 more it must not have come yet; two steps later it must have.
        runner->step(59);
        EXPECT_EQ(timesAsked("showReviewPopup"), 0);
        runner->step(2);
        EXPECT_EQ(timesAsked("showReviewPopup"), c.newRecord ? 1 : 0);
        runner->advance(2);
        // Two more seconds pass to show that the prompt is not repeated.
        EXPECT_EQ(timesAsked("showReviewPopup"), c.newRecord ? 1 : 0);
    }
}

TEST_F(ClearLayerTest, LeavingWithinASecondCancelsTheReviewPrompt)
{
    // A best equal to the score makes this a record, so the prompt really is pending when the
    // screen is left.
    PrivateUserDefault::setNormalBestScore(1, 120);
    ASSERT_NE(show(true, 3, 120), nullptr);
    runner->advance(0.5);
    Director::getInstance()->replaceScene(Scene::create());
    // Runs well past the moment the prompt was due, 0.5 s after the scene was replaced.
    runner->advance(2);
    EXPECT_EQ(timesAsked("showReviewPopup"), 0);
}

TEST_F(ClearLayerTest, EndOfTheEnteringTransitionCountsThePlay)
{
    // As the game flow hands over: a fade of 0.3 s.
    PrivateUserDefault::setCurrentStage(3);
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.3f, ClearLayer::sceneWithResult(GameMode::Normal, 0, true)));
    runner->step();
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {2}}}));
    // During the fade the host knows of the screen, but the play is not counted and no music
    // starts. Both wait for the end of the transition.
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 0);
    EXPECT_EQ(takeAudioCalls(), Calls{});

    // Slightly longer than the 0.3 s fade, so that it has ended.
    runner->advance(0.35);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 1);
    EXPECT_EQ(takeHostCalls(), (HostRequests{{"reportFlurryWithGameCount", {1}}, {"showOptionalAd", {1}}}));
    EXPECT_EQ(takeAudioCalls(), Calls{"playMusic BGM_Result.mp3 loop=1"});

    // Shown without a fade, the screen enters and counts in the same step, so the three requests
    // arrive together.
    ASSERT_NE(show(false, 3), nullptr);
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 2);
    EXPECT_EQ(takeHostCalls(),
              (HostRequests{{"onSceneEnter", {2}}, {"reportFlurryWithGameCount", {2}}, {"showOptionalAd", {2}}}));
    // Saved at once.
    EXPECT_EQ(restartStore().getIntegerForKey("ShyGlimpse_playCount", 0), 2);
}

// 2147483647 is the largest 32-bit int, so adding one more play would overflow. The host is still
// told of the play and asked for the ad, with the unchanged number.
TEST_F(ClearLayerTest, APlayCountAtItsLargestStaysThere)
{
    // A count at the top, or a real the store clamps to it: no result screen wraps it to a negative one.
    for (const char* entry : {"<integer key=\"ShyGlimpse_playCount\">2147483647</integer>",
                              "<float key=\"ShyGlimpse_playCount\">inf</float>"}) {
        SCOPED_TRACE(entry);
        restartStoreWith(entry);
        takeHostCalls();
        ASSERT_NE(show(true, 3), nullptr);
        EXPECT_EQ(takeHostCalls(), (HostRequests{{"onSceneEnter", {2}},
                                                 {"reportFlurryWithGameCount", {2147483647}},
                                                 {"showOptionalAd", {2147483647}}}));
        EXPECT_EQ(PrivateUserDefault::getPlayCount(), 2147483647);
        EXPECT_EQ(restartStore().getIntegerForKey("ShyGlimpse_playCount"), 2147483647);
    }
}

TEST_F(ClearLayerTest, ButtonsChangeTheSceneAndTellTheHost)
{
    // Buttons that leave the screen stop the music before the sound plays; sharing stays on the
    // screen and leaves the music alone.
    const Calls leaving = {"stopMusic release=0", "playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1"};
    const Calls staying = {"playEffect SE_Enter.mp3 loop=0 pitch=1 pan=0 gain=1"};
    struct ButtonCase {
        const char* name;
        bool cleared;
        int stage;
        const char* button;
        HostRequests host;
        Calls audio;
        // The scene running after the fade; true when it is the expected one.
        std::function<bool(Scene*, Scene* result)> lands;
    };
    // Builds the check for a button that starts a play: the running scene has to be a normal game
    // of the given stage, so next after stage 3 must land on 4 and a retry on the stage just
    // played.
    const auto playOf = [](int stage) {
        return [stage](Scene* running, Scene*) {
            auto* game = dynamic_cast<GameScene*>(running);
            return game && game->getStageNo() == stage && game->getGameMode() == GameMode::Normal;
        };
    };
    const ButtonCase cases[] = {
        {"title", true, 3, kTitle, {event("E_TITLE_BUTTON"), {"showOptionalAdRank", {}}}, leaving,
         [](Scene* running, Scene*) { return dynamic_cast<TitleLayer*>(running) != nullptr; }},
        {"next after stage 3", true, 3, kNext, {event("E_OTHER_BUTTON")}, leaving, playOf(4)},
        {"retry after stage 10", true, 10, kRetry, {event("E_RETRY_BUTTON")}, leaving, playOf(10)},
        {"retry after a time-up", false, 3, kRetry, {event("E_RETRY_BUTTON")}, leaving, playOf(3)},
        {"stage select", false, 5, kSelect, {event("E_OTHER_BUTTON")}, leaving,
         [](Scene* running, Scene*) { return dynamic_cast<StageSelectLayer*>(running) != nullptr; }},
        {"share after stage 3", true, 3, kShare,
         {event("E_TWITTER"), {"launchTwitterWithImage", {shareText("ステージ3で見つけちゃった。。\nこっちを見ているのはだ〜れだっ！"), kShareImage}}},
         staying, [](Scene* running, Scene* result) { return running == result; }},
        {"share after stage 10", true, 10, kShare,
         {event("E_TWITTER"), {"launchTwitterWithImage", {shareText("ステージ10で見つけちゃった。。\nこっちを見ているのはだ〜れだっ！"), kShareImage}}},
         staying, [](Scene* running, Scene* result) { return running == result; }},
        {"share after a time-up", false, 3, kShare,
         {event("E_TWITTER"), {"launchTwitterWithImage", {shareText("あああぁぁああ！\nこっちを見ている奴は一体どこに..."), kShareImage}}},
         staying, [](Scene* running, Scene* result) { return running == result; }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(show(c.cleared, c.stage), nullptr);
        // Keeps the result scene alive after it is replaced, so that its address cannot be taken
        // by a new scene and the comparison in `lands` stays meaningful.
        RefPtr<Scene> result(Director::getInstance()->getRunningScene());
        // Drops what entering the screen caused, leaving the tap's own requests and sounds.
        takeHostCalls();
        takeAudioCalls();

        // Taps at the button's place in the window, so the press goes through the menu's touch
        // handling and not straight to the callback.
        runner->tap(worldCentreOf(button(c.button)));
        EXPECT_EQ(takeHostCalls(), c.host);
        EXPECT_EQ(takeAudioCalls(), c.audio);
        runner->advance(0.4);
        // The change of scene has to be a fade still running after 0.4 s; sharing starts none. By
        // 0.9 s the new scene has to be the running one.
        EXPECT_TRUE(Director::getInstance()->isInTransition() || c.button == kShare);
        runner->advance(0.5);
        EXPECT_TRUE(c.lands(Director::getInstance()->getRunningScene(), result.get()));
    }
}

TEST_F(ClearLayerTest, TheBackKeyDoesNothing)
{
    // The score is 0, so no record prompt falls into the second waited below and the list of
    // requests can be expected to be empty.
    ASSERT_NE(show(true, 3), nullptr);
    Scene* result = Director::getInstance()->getRunningScene();
    takeHostCalls();
    takeAudioCalls();
    runner->keyPress(KeyCode::BACK);
    runner->advance(1);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), result);
    EXPECT_EQ(takeHostCalls(), HostRequests{});
    EXPECT_EQ(takeAudioCalls(), Calls{});
}

TEST_F(ClearLayerTest, APressTwiceInOneFrameLeavesOnce)
{
    struct PressCase {
        const char* button;
        HostRequests host;
        int stage; // of the play that follows; 0 for none
    };
    const PressCase cases[] = {
        {kTitle, {event("E_TITLE_BUTTON"), {"showOptionalAdRank", {}}}, 0},
        // A new play records its stage as it is built: a second press would start the one after.
        {kNext, {event("E_OTHER_BUTTON")}, 4},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NE(show(true, 3), nullptr);
        takeHostCalls();
        // Held so that the item can still be asked whether it is enabled, whatever the presses do
        // to its screen.
        RefPtr<MenuItemSpriteFrame> pressed(button(c.button));
        const Vec2 at = worldCentreOf(pressed.get());
        runner->tap(at);
        // No step lies between the two taps, so the item has to be disabled by the first press
        // itself and not by the scene change that follows.
        runner->tap(at);
        EXPECT_FALSE(pressed->isEnabled());
        EXPECT_EQ(takeHostCalls(), c.host);
        const Calls audio = takeAudioCalls();
        // Counts by the start of the entry, since the call's arguments come after the file name.
        EXPECT_EQ(std::count_if(audio.begin(), audio.end(),
                                [](const std::string& call) { return call.rfind("playEffect SE_Enter.mp3", 0) == 0; }),
                  1);
        runner->advance(1);
        // The title case has stage 0 and skips this. For the next-stage button both the running
        // game and the saved stage must be 4; a second press taking effect would make them 5.
        if (c.stage) {
            auto* game = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
            ASSERT_NE(game, nullptr);
            EXPECT_EQ(game->getStageNo(), c.stage);
            EXPECT_EQ(PrivateUserDefault::getCurrentStage(), c.stage);
        }
    }
}

// Asks the layer for its text directly, without a tap. A clear names the stage; the time-up text
// does not, so stage 7 appears nowhere in it.
TEST_F(ClearLayerTest, ShareTexts)
{
    const std::string tail = std::string("\n#ザントロ #Zantro #シャイグリンプス\n【Storeはコチラ☆】") + SHYGLIMPSE_STORE_LINK;
    struct TextCase {
        bool cleared;
        int stage;
        std::string text;
    };
    const TextCase cases[] = {
        {true, 3, "ステージ3で見つけちゃった。。\nこっちを見ているのはだ〜れだっ！" + tail},
        {true, 10, "ステージ10で見つけちゃった。。\nこっちを見ているのはだ〜れだっ！" + tail},
        {false, 7, "あああぁぁああ！\nこっちを見ている奴は一体どこに..." + tail},
    };
    for (const TextCase& c : cases) {
        ASSERT_NE(show(c.cleared, c.stage), nullptr);
        EXPECT_EQ(layer->getShareText(), c.text);
    }
}

TEST_F(ClearLayerTest, SheetLivesAsLongAsTheLayer)
{
    const char* sheet = "ending_gameimage.plist";
    // The launch must not have loaded this sheet already, or the checks below would prove nothing
    // about the layer.
    ASSERT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
    {
        // The layer is never put into a scene, so `shown` is what keeps it alive, and the end of
        // this block lets it go.
        RefPtr<ClearLayer> shown(ClearLayer::createWithResult(GameMode::Normal, 0, true));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
        EXPECT_NE(TextureCache::getInstance().getTextureForKey("ending_gameimage.png"), nullptr);
        runner->step();
    }
    // Gives the engine a frame to finish before looking at the caches.
    runner->step();
    EXPECT_FALSE(SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(sheet));
    // Unloading has to clear all three: the record of the loaded sheet, its frames and its
    // texture. A frame left behind would still be found by name.
    EXPECT_EQ(SpriteFrameCache::getInstance().findSpriteFrame("ending_back.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("ending_gameimage.png"), nullptr);
    // The launch's sheets stay.
    EXPECT_NE(SpriteFrameCache::getInstance().findSpriteFrame("main_effect_timeup.png"), nullptr);
}

} // namespace
