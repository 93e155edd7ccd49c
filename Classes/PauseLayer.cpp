/*
 * Builds either the loading screen or the pause menu over the game and passes button presses to
 * the delegate. In the loading role two values run towards 100: the progress set from outside and
 * the height of an unseen carrier node moved by a random animation. Each frame the gauge takes the
 * smaller one, and once both are full the update stops and the start button is enabled. Most
 * buttons tell the delegate first and then remove the layer.
 */
#include "PauseLayer.h"

#include "GameSceneCode.h"
#include "MeterSprite.h"
#include "PauseDelegate.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"
#include "Utils/VisibleRect.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cstdint>

using namespace engine;

namespace {

const char* const kSheet = "loading/main_gameimage_loading.plist";
// Scheduling and unscheduling must use this same key, or the update would go on after loading is
// done.
const char* const kMeterUpdateKey = "PauseLayer::meterUpdate";

// Alpha values out of 255: 128 darkens the game by about half, 208 by about four fifths.
constexpr std::uint8_t kPauseDimming = 128;
constexpr std::uint8_t kLoadingDimming = 208;
constexpr float kReferenceHeight = 0.3f; // of the window's height
constexpr float kGameMenuPadding = 15;
constexpr float kAppsMenuGap = 10;
constexpr float kFull = 100;

// Pause menu buttons show their one frame, tinted gray while pressed.
MenuItemSpriteFrame* pauseButton(const char* frame, int tag, const MenuItem::Callback& callback)
{
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, callback);
    if (!button)
        return nullptr;
    button->setSelectedColor(Color3B::GRAY);
    button->setTag(tag);
    return button;
}

// Makes a new sprite on each call, since a node can have only one parent and the start button
// needs two gray pictures.
Sprite* graySprite(const char* frame)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(Color3B::GRAY);
    return sprite;
}

} // namespace

PauseLayer* PauseLayer::create(PauseDelegate* delegate, bool isLoading)
{
    auto* layer = new PauseLayer();
    return autoreleasedOrNull(layer, layer->initWithDelegate(delegate, isLoading));
}

bool PauseLayer::initWithDelegate(PauseDelegate* owner, bool isLoading)
{
    // The sheet comes first, because every sprite below is looked up by its frame name.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    if (!ModalLayer::init())
        return false;
    delegate = owner;
    percentage = 0;

    const Vec2 centre = VisibleRect::center();
    const Size window = Director::getInstance()->getWinSize();

    const Color4B dimming(0, 0, 0, isLoading ? kLoadingDimming : kPauseDimming);
    if (LayerColor* dimmer = LayerColor::create(dimming, window.width, window.height))
        addChild(dimmer, kTagDimmer, kTagDimmer);

    // Never seen: the other elements are placed around where it stands.
    const Vec2 panelPosition(centre.x, window.height * kReferenceHeight);
    if (Sprite* panel = Sprite::createWithSpriteFrameName("main_pause.png")) {
        panel->setPosition(panelPosition);
        panel->setOpacity(0);
        addChild(panel, kTagPanel, kTagPanel);
    }

    if (isLoading) {
        // The gauge and the start button exist before the update is scheduled. The carrier may
        // follow, since meterUpdate returns early while it is absent.
        buildLoading(panelPosition, window);
        schedule([this](float dt) { meterUpdate(dt); }, kMeterUpdateKey);
        startMeterAnim();
    } else {
        buildPauseMenu(panelPosition);
    }
    return true;
}

void PauseLayer::buildPauseMenu(const Vec2& panel)
{
    MenuItemSpriteFrame* backGame =
        pauseButton("main_btn_backgame.png", kTagBackGame, [this](Ref* sender) { restartTouched(sender); });
    MenuItemSpriteFrame* backTitle =
        pauseButton("main_btn_backtitle.png", kTagBackTitle, [this](Ref* sender) { titleTouched(sender); });
    if (Menu* gameMenu = Menu::createWithArray({backGame, backTitle})) {
        gameMenu->alignItemsHorizontallyWithPadding(kGameMenuPadding);
        gameMenu->setPosition(panel);
        addChild(gameMenu, kTagGameMenu, kTagGameMenu);
    }

    MenuItemSpriteFrame* moreApps =
        pauseButton("main_btn_zantro.png", kTagMoreApps, [this](Ref* sender) { moreAppsTouched(sender); });
    if (!moreApps)
        return;
    if (Menu* appsMenu = Menu::create(moreApps, nullptr)) {
        // The second menu hangs below the first by one button height plus the gap: with the panel
        // at y 300 and a button 60 high it stands at 230.
        appsMenu->setPosition(panel.x, panel.y - moreApps->getContentSize().height - kAppsMenuGap);
        addChild(appsMenu, kTagAppsMenu, kTagAppsMenu);
    }
}

void PauseLayer::buildLoading(const Vec2& panel, const Size& window)
{
    if (MeterSprite* gauge = MeterSprite::create("loading_gage_empty.png", "loading_gage_full.png")) {
        gauge->setPosition(panel);
        gauge->setPercentage(0);
        addChild(gauge, kTagGauge, kTagGauge);
    }

    const char* const startFrame = "loading_btn_gamestart.png";
    Size button;
    Sprite* normal = Sprite::createWithSpriteFrameName(startFrame);
    if (normal) {
        button = normal->getContentSize();
        MenuItemSprite* start = MenuItemSprite::create(normal, graySprite(startFrame), graySprite(startFrame),
                                                       [this](Ref* sender) { playTouched(sender); });
        if (start) {
            start->setTag(kTagStartButton);
            // Stays disabled, and so gray, until prepareDone finds it by its tag and enables it.
            start->setEnabled(false);
            if (Menu* startMenu = Menu::create(start, nullptr)) {
                // Leaves a margin of 0.05 button widths at the right: in a window 960 wide, a
                // button 200 wide is centred at 850 and ends at 950.
                startMenu->setPosition(window.width - button.width * 0.55f, panel.y - button.height * 1.3f);
                addChild(startMenu, kTagStartMenu, kTagStartMenu);
            }
        }
    }

    if (Sprite* caption = Sprite::createWithSpriteFrameName("loading_text.png")) {
        // Centres the caption in the space left of the button: with the same 960 and 200, that
        // space ends at 750 and the caption stands at 375.
        caption->setPosition((window.width - button.width * 1.05f) * 0.5f, panel.y - button.height * 1.3f);
        addChild(caption, kTagCaption, kTagCaption);
    }
}

// Null in the loading role, as only buildPauseMenu adds this menu.
Menu* PauseLayer::getMenu() const
{
    return dynamic_cast<Menu*>(getChildByTag(kTagGameMenu));
}

// Animates a plain layer whose y coordinate serves as the displayed percentage, rising from 0 to
// 100 in three moves with a pause before each.
void PauseLayer::startMeterAnim()
{
    Layer* carrier = Layer::create();
    if (!carrier)
        return;
    carrier->setPosition(0, 0);
    addChild(carrier, kTagCarrier, kTagCarrier);

    // Tenths of a second, so 45 gives 4.5 s for the whole animation.
    const float total = static_cast<float>(RandomHelper::getRandInt(40, 50)) * 0.1f;
    const int rise1 = RandomHelper::getRandInt(5, 20);
    const int rise2 = RandomHelper::getRandInt(20, 40);
    const int rise3 = RandomHelper::getRandInt(5, 20);
    const int wait1 = RandomHelper::getRandInt(5, 20);
    const int wait2 = RandomHelper::getRandInt(5, 20);
    const int wait3 = RandomHelper::getRandInt(20, 40);
    const int step1 = RandomHelper::getRandInt(40, 60);
    const int step2 = RandomHelper::getRandInt(40, 60);
    const int step3 = RandomHelper::getRandInt(20, 30);

    // The six weights share out the total time, so the durations always add up to it. With weights
    // summing to 100 and a total of 4.5 s, a weight of 30 lasts 1.35 s.
    const float weights = static_cast<float>(rise1 + rise2 + rise3 + wait1 + wait2 + wait3);
    const float steps = static_cast<float>(step1 + step2 + step3);
    const auto seconds = [total, weights](int weight) { return static_cast<float>(weight) * total / weights; };

    // The stops are running sums of the steps scaled to 100: steps 50, 50 and 25 give 40, 80 and
    // 100. The last target is kFull itself, so no rounding can leave the carrier just short of the
    // value meterUpdate waits for.
    carrier->runAction(Sequence::create(
        DelayTime::create(seconds(wait1)),
        MoveTo::create(seconds(rise1), Vec2(0, static_cast<float>(step1) * kFull / steps)),
        DelayTime::create(seconds(wait2)),
        MoveTo::create(seconds(rise2), Vec2(0, static_cast<float>(step1 + step2) * kFull / steps)),
        DelayTime::create(seconds(wait3)), MoveTo::create(seconds(rise3), Vec2(0, kFull)), nullptr));
}

void PauseLayer::meterUpdate(float)
{
    Node* carrier = getChildByTag(kTagCarrier);
    auto* gauge = dynamic_cast<MeterSprite*>(getChildByTag(kTagGauge));
    if (!carrier || !gauge)
        return;
    const float animated = carrier->getPositionY();
    // The slower value wins: with the animation at 80 and the real progress at 35, the gauge shows
    // 35.
    gauge->setPercentage(animated < percentage ? animated : percentage);
    // Both are tested, so a quick build still waits for the animation and a slow build holds the
    // start button back.
    if (percentage >= kFull && animated >= kFull)
        prepareDone();
}

void PauseLayer::prepareDone()
{
    // Stops the per-frame update, so loading is finished only once.
    unschedule(kMeterUpdateKey);
    if (auto* gauge = dynamic_cast<MeterSprite*>(getChildByTag(kTagGauge)))
        gauge->setPercentage(kFull);
    // The button is a child of its menu, not of this layer, hence the lookup in two steps.
    if (Node* startMenu = getChildByTag(kTagStartMenu))
        if (auto* start = dynamic_cast<MenuItem*>(startMenu->getChildByTag(kTagStartButton)))
            start->setEnabled(true);
    if (Node* caption = getChildByTag(kTagCaption))
        caption->setVisible(false);
}

// Each callback keeps the layer alive to its end: closing it drops the scene's
// reference, and the delegate may change the scene while it runs.

void PauseLayer::restartTouched(Ref* sender)
{
    RefPtr<PauseLayer> self(this);
    SoundManager::getInstance()->stopAllSound();
    reportSceneEnter(GameSceneCode::Play);
    // Without a delegate the press is reported to nobody, but the layer still closes.
    if (PauseDelegate* receiver = getDelegate())
        receiver->restartTouched();
    menuCloseCallBack(sender);
}

void PauseLayer::titleTouched(Ref* sender)
{
    RefPtr<PauseLayer> self(this);
    SoundManager::getInstance()->stopAllSound();
    // Keeps the button from being pressed again while the change to the title is under way.
    if (auto* button = dynamic_cast<MenuItem*>(sender))
        button->setEnabled(false);
    reportSceneEnter(GameSceneCode::Title);
    if (PauseDelegate* receiver = getDelegate())
        receiver->titleTouched();
    // Comes after the delegate has been told and before the layer is removed.
    showInterstitialAdEveryTime();
    menuCloseCallBack(sender);
}

// The one button that leaves the layer open, so the player returns to the same menu. Nothing here
// touches the layer after the delegate's call, so it needs no reference to itself.
void PauseLayer::moreAppsTouched(Ref*)
{
    if (PauseDelegate* receiver = getDelegate())
        receiver->moreAppsTouched();
}

// Can be reached only after prepareDone has enabled the button. Unlike the two ways out of the
// pause menu, it neither stops sounds nor reports a scene here.
void PauseLayer::playTouched(Ref* sender)
{
    RefPtr<PauseLayer> self(this);
    if (PauseDelegate* receiver = getDelegate())
        receiver->playTouched();
    menuCloseCallBack(sender);
}
