/*
 * Shows the result of a play: a panel for cleared or time-up, a new-record badge and the buttons
 * that lead on. sceneWithResult wraps the layer in a scene, and initWithResult stores the result
 * before initPortraitLayout builds the nodes from it. Entering the scene decides on the record;
 * the end of the transition starts the music and counts the play. Most buttons stop the music,
 * report an event and fade to another scene, while sharing stays here. The stage number is read
 * from PrivateUserDefault wherever it is needed, not kept in the layer.
 */
#include "ClearLayer.h"

#include "Bridge/NativeInterface.h"
#include "GameScene.h"
#include "GameSceneCode.h"
#include "StageSelectLayer.h"
#include "TitleLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/menus/Menu.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include <climits>
#include <vector>

using namespace engine;

namespace {

const char* const kSheet = "ending_gameimage.plist";
const char* const kSheetTexture = "ending_gameimage.png";
const char* const kReviewKey = "ClearLayer::callReviewPopup";

constexpr float kButtonGap = 20; // between neighbouring bottom buttons; half of it above the title button
constexpr float kButtonRowBottom = 265;
constexpr float kPanelTopMargin = 100;
// The stage without a successor: clearing it shows the all-clear panel and offers retry instead of
// next.
constexpr int kLastStage = 10;
constexpr float kParticleRise = 150;
constexpr float kReviewDelay = 1.0f;
constexpr float kTransitionSeconds = 0.8f;

const char* const kStoreLine = "\n【Storeはコチラ☆】";
const char* const kHashTags = "\n#ザントロ #Zantro #シャイグリンプス";
const char* const kClearMessageHead = "ステージ";
const char* const kClearMessageTail = "で見つけちゃった。。\nこっちを見ているのはだ〜れだっ！";
const char* const kTimeUpMessage = "あああぁぁああ！\nこっちを見ている奴は一体どこに...";

// One frame serves both the normal and the pressed look, with the grey tint marking the press.
// Returns nullptr when the item cannot be made, which callers must check before placing it.
MenuItemSpriteFrame* endingButton(const char* frame, float scale, const MenuItem::Callback& callback)
{
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, callback);
    if (!button)
        return nullptr;
    button->setSelectedColor(Color3B::GRAY);
    button->setScale(scale);
    return button;
}

// A missing button stands as an empty box where it would have been.
Rect boxOf(const Node* node, const Vec2& fallback)
{
    return node ? node->getBoundingBox() : Rect(fallback, Size::ZERO);
}

void playEnterSound()
{
    SoundManager::getInstance()->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
}

void fadeTo(Scene* next)
{
    Director::getInstance()->replaceScene(TransitionFade::create(kTransitionSeconds, next));
}

} // namespace

// The sheet is set up in the constructor, before initWithResult asks for sprites by frame name.
ClearLayer::ClearLayer() : sheet(kSheet, kSheetTexture) {}

ClearLayer::~ClearLayer() = default;

// When the layer fails, the scene is still returned, empty, and the failure is logged; nullptr
// means that the scene itself could not be made.
Scene* ClearLayer::sceneWithResult(GameMode mode, long long score, bool isClear)
{
    Scene* scene = Scene::create();
    if (!scene)
        return nullptr;
    if (ClearLayer* layer = createWithResult(mode, score, isClear))
        scene->addChild(layer, kTagLayer, kTagLayer);
    else
        logError("result", "the result screen could not be built");
    return scene;
}

ClearLayer* ClearLayer::createWithResult(GameMode mode, long long score, bool isClear)
{
    auto* layer = new ClearLayer();
    return autoreleasedOrNull(layer, layer->initWithResult(mode, score, isClear));
}

bool ClearLayer::initWithResult(GameMode mode, long long score, bool cleared)
{
    if (!Node::init())
        return false;
    // The result, window size and centre must be set before the layout runs, which reads them.
    gameMode = mode;
    scorePoint = score;
    isClear = cleared;
    winSize = Director::getInstance()->getWinSize();
    setContentSize(winSize);
    center = Point(winSize.width * 0.5f, winSize.height * 0.5f);
    initPortraitLayout();
    return true;
}

void ClearLayer::initPortraitLayout()
{
    const bool wide = GameViewHelper::isAspectRatioWidePortrait();
    buttonScale = wide ? 0.9f : 1.0f;

    if (Sprite* background = Sprite::createWithSpriteFrameName("ending_back.png")) {
        const Size rate = CommonFunction::getBGScaleRate();
        background->setPosition(center);
        background->setScale(rate.width, rate.height);
        addChild(background, kTagBackground, kTagBackground);
    }

    // The bottom edge of the button row: the middle of the window on wide screens, a fixed height
    // on others.
    const Vec2 base = wide ? center : Vec2(center.x, kButtonRowBottom);
    // With this anchor a button's position is the middle of its bottom edge, so buttons of
    // different heights stand on one line.
    const Vec2 middleBottom(0.5f, 0);

    MenuItemSpriteFrame* next =
        endingButton("ending_btn_nextstage.png", buttonScale, [this](Ref* sender) { nextTouched(sender); });
    if (next) {
        next->setAnchorPoint(middleBottom);
        next->setPosition(base);
    }
    // The next button is measured even when retry will be shown, since the neighbours are placed
    // around its box.
    const Rect nextBox = boxOf(next, base);

    MenuItemSpriteFrame* title =
        endingButton("ending_btn_title.png", buttonScale, [this](Ref* sender) { titleTouched(sender); });
    if (title) {
        title->setAnchorPoint(middleBottom);
        // Bounding boxes include the scale, so the gap holds at either button size. With the next
        // button's left edge at 200 and a title width of 100, x is 200 - 50 - 20 = 130; the title
        // then ends at 180, 20 short of its neighbour.
        title->setPosition(nextBox.getMinX() - title->getBoundingBox().size.width / 2 - kButtonGap, base.y);
    }
    const Rect titleBox = boxOf(title, Vec2(nextBox.getMinX() - kButtonGap, base.y));

    MenuItemSpriteFrame* retry =
        endingButton("ending_btn_retry.png", buttonScale, [this](Ref* sender) { retryTouched(sender); });
    if (retry) {
        retry->setAnchorPoint(middleBottom);
        // Retry takes the same spot as next, as only one of the two enters the menu.
        retry->setPosition(next ? next->getPosition() : base);
    }

    MenuItemSpriteFrame* share =
        endingButton("ending_btn_twitter.png", buttonScale, [this](Ref* sender) { twitterTouched(sender); });
    if (share) {
        share->setAnchorPoint(middleBottom);
        share->setPosition(nextBox.getMaxX() + share->getBoundingBox().size.width / 2 + kButtonGap, base.y);
    }

    MenuItemSpriteFrame* select =
        endingButton("ending_btn_stageselect.png", buttonScale, [this](Ref* sender) { selectTouched(sender); });
    if (select)
        select->setPosition(titleBox.getMidX(),
                            titleBox.getMaxY() + select->getBoundingBox().size.height / 2 + kButtonGap / 2);

    // Clearing stage 3 offers next; clearing stage 10, or running out of time on any stage, offers
    // retry.
    const bool hasNextStage = getIsClear() && PrivateUserDefault::getCurrentStage() != kLastStage;
    if (Menu* menu = Menu::createWithArray({title, hasNextStage ? next : retry, share, select})) {
        menu->setPosition(0, 0);
        addChild(menu, kTagMenu, kTagMenu);
    }

    const char* panelFrame = "ending_detailback.png";
    if (getIsClear())
        panelFrame = PrivateUserDefault::getCurrentStage() == kLastStage ? "ending_effect_allstageclear.png"
                                                                          : "ending_effect_stageclear.png";
    Sprite* panel = Sprite::createWithSpriteFrameName(panelFrame);
    const float panelTop = winSize.height - kPanelTopMargin;
    // A box without size at the panel's top edge stands in when the panel sprite is missing, so
    // the time-up sprite still has a place.
    Rect panelRect(center.x, panelTop, 0, 0);
    if (panel) {
        const float panelHeight = panel->getBoundingBox().size.height;
        panel->setPosition(center.x, panelTop - panelHeight / 2);

        // Too little room above the buttons: share out what is free between the
        // stage select button and the panel.
        if (select && panel->getBoundingBox().getMinY() < select->getBoundingBox().getMaxY()) {
            const float banner = GameViewHelper::getAdHeight();
            const float titleTop = titleBox.getMaxY();
            const float selectHeight = select->getBoundingBox().size.height;
            // What the window leaves after banner, title button, select button and panel, halved
            // into one gap below the select button and one above it. With height 960, banner 50,
            // title top 450, select 80 and panel 340 this is (960 - 50 - 450 - 80 - 340) / 2 = 20.
            // Half the banner, 25, is more than that, so the gap stays 20.
            float room = (winSize.height - banner - titleTop - selectHeight - panelHeight) / 2;
            if (banner / 2 <= room)
                room -= banner / 2;
            // With nothing to share, the button sits on the title button and the panel on it.
            if (room < 0)
                room = 0;
            // The select button moves first because the panel is placed from its new top edge. In
            // the same example its centre is 450 + 20 + 40 = 510 and its top 550; the panel's
            // centre becomes 550 + 20 + 170 = 740, putting its top at 910, just under the banner.
            select->setPositionY(titleTop + room + selectHeight / 2);
            panel->setPosition(center.x, select->getBoundingBox().getMaxY() + room + panelHeight / 2);
        }

        addChild(panel, kTagPanel, kTagPanel);
        // Read after any move, since the time-up sprite and the badge are placed from the final
        // box.
        panelRect = panel->getBoundingBox();
    }

    if (!getIsClear()) {
        if (Sprite* timeUp = Sprite::createWithSpriteFrameName("main_effect_timeup.png")) {
            timeUp->setPosition(panelRect.getMidX(), panelRect.getMidY());
            timeUp->setScale(0.9f);
            addChild(timeUp, kTagTimeUp, kTagTimeUp);
        }
    }

    if (Sprite* badge = Sprite::createWithSpriteFrameName("ending_newrecord.png")) {
        badge->setPosition(panelRect.size.width * 0.7f, panelRect.getMaxY() - badge->getContentSize().height * 0.35f);
        badge->setScale(0.8f);
        // Hidden until onEnter has compared the score with the table.
        badge->setVisible(false);
        addChild(badge, kTagNewRecord, kTagNewRecord);
    }
}

void ClearLayer::onEnter()
{
    Node::onEnter();
    reportSceneEnter(GameSceneCode::Result);

    Node* badge = getChildByTag(kTagNewRecord);
    // Without the badge the record check ends here, and so neither particles nor the review
    // request follow.
    if (!badge)
        return;
    // The play's score is already in the table, so a new record equals the first place.
    const long long best = GameScene::getBestPoint(getGameMode(), 1);
    const long long score = getScorePoint();
    // Equalling the first place is enough, but a score of 0 is no record even when the best is 0
    // as well.
    const bool newRecord = score >= 1 && score >= best;
    badge->setVisible(newRecord);
    if (newRecord) {
        particleEnding();
        scheduleOnce([this](float elapsed) { callReviewPopup(elapsed); }, kReviewDelay, kReviewKey);
    }
}

// Music and ad wait until the transition is over, so they do not cut into the fade.
void ClearLayer::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    SoundManager::getInstance()->playBackgroundMusic("BGM_Result.mp3", true);
    showInterstitialAd();
}

void ClearLayer::onExit()
{
    Node::onExit();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
}

void ClearLayer::showInterstitialAd()
{
    // The count stays at its largest value rather than wrap to a negative one.
    const int played = PrivateUserDefault::getPlayCount();
    const int count = played < INT_MAX ? played + 1 : played;
    // The new count is stored before the host hears of it, and the same number goes to the report
    // and the ad request: after 41 stored plays both get 42.
    PrivateUserDefault::setPlayCount(count);
    reportFlurryWithGameCount(count);
    showInterstitialAdWithCount(count);
}

void ClearLayer::callReviewPopup(float)
{
    showReviewPopup();
}

void ClearLayer::particleEnding()
{
    ParticleSystemQuad* particles = ParticleSystemQuad::create("ending_particle.plist");
    if (!particles)
        return;
    // The emitter sits 150 units above the visible top edge, out of sight.
    particles->setPosition(VisibleRect::top() + Vec2(0, kParticleRise));
    addChild(particles, kTagParticle, kTagParticle);
}

std::string ClearLayer::getShareText() const
{
    const std::string store = std::string(kStoreLine) + SHYGLIMPSE_STORE_LINK;
    if (getIsClear()) {
        // Widened to match the %lld in the format; stage 3 gives a text that begins with "ステージ3".
        const long long stage = PrivateUserDefault::getCurrentStage();
        return formatString("%s%lld%s%s%s", kClearMessageHead, stage, kClearMessageTail, kHashTags, store.c_str());
    }
    return formatString("%s%s%s", kTimeUpMessage, kHashTags, store.c_str());
}

// Keeps a second tap during the fade from starting another scene change. A sender that is not a
// menu item is left alone.
void ClearLayer::disableSender(Ref* sender)
{
    if (auto* button = dynamic_cast<MenuItem*>(sender))
        button->setEnabled(false);
}

void ClearLayer::titleTouched(Ref* sender)
{
    disableSender(sender);
    SoundManager::getInstance()->stopBackgroundMusic();
    playEnterSound();
    reportFlurryWithEvent("E_TITLE_BUTTON");
    // Of the buttons here, only this one also asks for an ad as the player leaves.
    showInterstitialAdEveryTime();
    fadeTo(TitleLayer::scene());
}

void ClearLayer::retryTouched(Ref* sender)
{
    disableSender(sender);
    SoundManager::getInstance()->stopBackgroundMusic();
    playEnterSound();
    reportFlurryWithEvent("E_RETRY_BUTTON");
    // Replays the stored stage in Normal mode, whatever mode this result was made with.
    fadeTo(GameScene::sceneWithGameMode(GameMode::Normal, PrivateUserDefault::getCurrentStage()));
}

void ClearLayer::nextTouched(Ref* sender)
{
    disableSender(sender);
    SoundManager::getInstance()->stopBackgroundMusic();
    playEnterSound();
    reportFlurryWithEvent("E_OTHER_BUTTON");
    // The layout offers this button only when the current stage is not the last, so stage 10 never
    // leads on to 11.
    fadeTo(GameScene::sceneWithGameMode(GameMode::Normal, PrivateUserDefault::getCurrentStage() + 1));
}

void ClearLayer::selectTouched(Ref* sender)
{
    disableSender(sender);
    SoundManager::getInstance()->stopBackgroundMusic();
    playEnterSound();
    reportFlurryWithEvent("E_OTHER_BUTTON");
    fadeTo(StageSelectLayer::scene());
}

void ClearLayer::twitterTouched(Ref*)
{
    // The screen stays, so the music plays on and the button remains enabled for another share.
    playEnterSound();
    reportFlurryWithEvent("E_TWITTER");
    // The request keeps only a pointer to the text, so the string is held in a local until the
    // call has returned.
    const std::string text = getShareText();
    launchTwitterWithImage(text.c_str(), "images/share_image.png");
}
