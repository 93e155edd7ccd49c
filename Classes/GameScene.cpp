/*
 * Runs one play from the tap-to-start screen to the change to the result screen. initWithGameMode
 * builds the HUD and the play field, queues gameTapStart and lays the loading layer on top; the
 * input layer's first lift then calls gameStart, which schedules the updates and sets isGameStart.
 * The meter and the countdown are both worked out from timer. gameEnd sets isGameOver and, after a
 * delay, gameClear saves the results and replaces the scene. pauseGame switches off the HUD menu,
 * the input and the engine, and restartTouched switches them on again.
 */
#include "GameScene.h"

#include "Bridge/NativeInterface.h"
#include "ClearLayer.h"
#include "GameLayer.h"
#include "GameSceneCode.h"
#include "InputLayer.h"
#include "MeterSprite.h"
#include "PauseLayer.h"
#include "ResourceCatalogue.h"
#include "TitleLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"

#include "engine/actions.h"
#include "engine/base/Log.h"
#include "engine/labels/Label.h"
#include "engine/menus/Menu.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// The HUD keeps this far from the window's edges, in design units.
constexpr float kMarginX = 10;
constexpr float kMarginY = 5;

// The time meter's image: a left and a right inset of 13 around a span of 218, in 244.
constexpr float kMeterInset = 13;
constexpr float kMeterSpan = 218;
// The full image is wider than the two insets and the span show as moving part, so percentages are
// taken of 244 and not of 218.
constexpr float kMeterWidth = 244;

constexpr float kClockInterval = 1.0f / 60;
// Each key names one schedule of this scene; gameStart and the unschedule calls must use the same
// one, or the callback keeps running.
const char* const kUpdateKey = "GameScene::update";
const char* const kClockKey = "GameScene::clockUpdate";

constexpr int kBestRanks = 3;

// A HUD button whose three images are the one frame; gray while pressed.
MenuItemSpriteFrame* hudButton(const char* frame, bool withDisabledImage, MenuItem::Callback callback)
{
    // A missing frame gives no button; buildHud then leaves it out of the row.
    MenuItemSpriteFrame* button = withDisabledImage ? MenuItemSpriteFrame::create(frame, frame, frame, callback)
                                                    : MenuItemSpriteFrame::create(frame, frame, callback);
    if (!button)
        return nullptr;
    button->setSelectedColor(Color3B::GRAY);
    // All states share one picture, so without this tint a disabled button would look like an
    // enabled one.
    if (withDisabledImage && button->getDisabledImage())
        button->getDisabledImage()->setColor(Color3B::GRAY);
    return button;
}

// One countdown pulse: grow and fade in, hold, shrink and fade out.
FiniteTimeAction* pulse(float grow, float hold, float shrink)
{
    // Expects the node at scale 0.1 and opacity 0 and leaves it that way, which lets Repeat chain
    // pulses without a jump. The length is grow + hold + shrink, so 0.25, 0.5 and 0.25 make one
    // second.
    return Sequence::create(Spawn::create(ScaleTo::create(grow, 1.0f), FadeIn::create(grow), nullptr),
                            DelayTime::create(hold),
                            Spawn::create(ScaleTo::create(shrink, 0.1f), FadeOut::create(shrink), nullptr), nullptr);
}

// Images 1 to 5 are the countdown pictures, and any higher number gives the time-up picture;
// createCountDown uses 6 for it.
std::string countDownFrame(int image)
{
    return image <= 5 ? formatString("main_effect_countdown_%d.png", image) : std::string("main_effect_timeup.png");
}

} // namespace

GameScene* GameScene::sceneWithGameMode(GameMode mode, int stage)
{
    return createWithGameMode(mode, stage);
}

GameScene* GameScene::createWithGameMode(GameMode mode, int stage)
{
    auto* scene = new GameScene();
    return autoreleasedOrNull(scene, scene->initWithGameMode(mode, stage));
}

GameScene::~GameScene() = default;

bool GameScene::initWithGameMode(GameMode mode, int stage)
{
    if (!Scene::init())
        return false;
    gameMode = mode;
    stageNo = stage;
    score = 0;
    timer = 0;
    isGameStart = false;
    isGameOver = false;
    isCountDown = false;
    PrivateUserDefault::setCurrentStage(stage);

    // Comes before the loading layer and the tap-to-start screen, and leaves the HUD menu disabled
    // until gameStart.
    buildHud();
    if (GameLayer* field = GameLayer::create())
        addChild(field, kTagGameLayer, kTagGameLayer);
    // Queued as an action, so the screen is put up on a later action step, once this method is
    // done. The action belongs to the scene, so the captured pointer does not outlive it.
    runAction(CallFunc::create([this] { gameTapStart(); }));
    PrivateUserDefault::setCurrentStage(stage);

    if (!getChildByTag(kTagLoadLayer)) {
        // The loading layer reports to this scene as its delegate. The engine is not paused here,
        // unlike in pauseGame.
        if (PauseLayer* loading = PauseLayer::create(this, true))
            addChild(loading, kTagLoadLayer, kTagLoadLayer);
    }
    return true;
}

void GameScene::buildHud()
{
    const Size window = Director::getInstance()->getWinSize();
    const float top = window.height - kMarginY;

    if (Sprite* frame = Sprite::createWithSpriteFrameName("main_frame_back.png")) {
        frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Half the frame's height below the top edge puts its upper side flush with the window,
        // which hideInfoBar relies on to slide it just out of view.
        frame->setPosition(window.width * 0.5f, window.height - frame->getBoundingBox().size.height * 0.5f);
        addChild(frame, kTagFrame, kTagFrame);
    }

    // The plate and the buttons are placed from this rectangle, so the meter must come first.
    // Without a meter image it stays an empty rectangle in the top right corner, and the rest of
    // the HUD still gets a position.
    Rect meterRect(window.width - kMarginX, top, 0, 0);
    if (MeterSprite* meter = MeterSprite::create("main_frame_time_empty.png", "main_frame_time_full.png")) {
        meter->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
        meter->setPosition(window.width - kMarginX, top);
        addChild(meter, kTagMeter, kTagMeter);
        meterRect = meter->getBoundingBox();
    }

    if (Sprite* plate = Sprite::createWithSpriteFrameName("main_frame_stage.png")) {
        plate->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
        plate->setPosition(meterRect.getMinX() - kMarginX, top);
        addChild(plate, kTagPlate, kTagPlate);
        const Rect plateRect = plate->getBoundingBox();
        if (Label* number = Label::createWithBMFont(kFontMain, formatString("abcd %d", stageNo),
                                                    TextHAlignment::CENTER)) {
            number->setColor(Color3B::BLACK);
            number->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            number->setPosition(plateRect.getMidX(), plateRect.getMidY());
            addChild(number, kTagStageLabel, kTagStageLabel);
        }
    }

    // Each button sits 10 units right of the one before, level with the meter.
    std::vector<MenuItem*> buttons;
    // Right edge of the last button placed. With buttons 40 wide, the first is centred at 30 and
    // spans 10 to 50; the next is centred at 20 + 10 + 50 = 80 and spans 60 to 100. A missing
    // button takes no room.
    float left = 0;
    auto place = [&](MenuItemSpriteFrame* button) {
        if (!button)
            return;
        const float width = button->getBoundingBox().size.width;
        button->setPosition(width * 0.5f + kMarginX + left, meterRect.getMidY());
        left = button->getBoundingBox().getMaxX();
        buttons.push_back(button);
    };
    place(hudButton("main_frame_pause.png", false, [this](Ref* sender) { pauseTouched(sender); }));
    MenuItemSpriteFrame* hint = hudButton("main_frame_pause.png", true, [this](Ref* sender) { hintTouched(sender); });
    MenuItemSpriteFrame* reset = hudButton("main_frame_pause.png", true, [this](Ref* sender) { resetTouched(sender); });
    for (auto [button, tag] : {std::pair{hint, int(kTagHintButton)}, std::pair{reset, int(kTagResetButton)}}) {
        if (!button)
            continue;
        button->setTag(tag);
        // Hidden but still placed, so both keep their room in the row and nothing has to move when
        // they are shown.
        button->setVisible(false);
        place(button);
    }

    Menu* menu = Menu::createWithArray(buttons);
    // With the menu at the origin, the button positions worked out above are window coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, kTagHudMenu, kTagHudMenu);
    // Pausing is barred while the loading and tap-to-start screens are up; gameStart enables the
    // menu.
    menu->setEnabled(false);
}

void GameScene::onEnter()
{
    Scene::onEnter();
    reportSceneEnter(GameSceneCode::Game);
    SoundManager::getInstance()->playBackgroundMusic("BGM_InGame.mp3", true);
}

void GameScene::onExit()
{
    Scene::onExit();
}

void GameScene::update(float deltaSeconds)
{
    // The schedule goes on for the seconds between gameEnd and gameClear, so the flags are what
    // holds the children still during that wait.
    if (isGameStart && !isGameOver)
        Scene::update(deltaSeconds);
}

GameLayer* GameScene::getGameLayer() const
{
    // The cast also gives null if the child under this tag is of another type. Children are looked
    // up anew on each call, so no pointer goes stale when one is removed.
    return dynamic_cast<GameLayer*>(getChildByTag(kTagGameLayer));
}

InputLayer* GameScene::getInputLayer() const
{
    GameLayer* field = getGameLayer();
    // The input layer belongs to the play field, so without a field there is no input to switch.
    return field ? field->getInputLayer() : nullptr;
}

MeterSprite* GameScene::getMeterSprite() const
{
    return dynamic_cast<MeterSprite*>(getChildByTag(kTagMeter));
}

Menu* GameScene::getPauseMenu() const
{
    return dynamic_cast<Menu*>(getChildByTag(kTagHudMenu));
}

PauseLayer* GameScene::getLoadLayer() const
{
    return dynamic_cast<PauseLayer*>(getChildByTag(kTagLoadLayer));
}

void GameScene::hideInfoBar()
{
    Node* frame = getChildByTag(kTagFrame);
    // All parts move by the frame's height and so keep their places relative to each other.
    // Without a frame the height is 0 and nothing moves. The move is relative: a second call
    // shifts them up again.
    const float height = frame ? frame->getBoundingBox().size.height : 0.0f;
    for (int tag : {kTagFrame, kTagMeter, kTagPlate, kTagStageLabel, kTagHudMenu}) {
        if (Node* node = getChildByTag(tag))
            node->runAction(MoveBy::create(0.5f, Vec2(0, height)));
    }
}

void GameScene::hintTouched(Ref* sender)
{
    // Disabled before the hint is given, so a second tap on the same button cannot ask for another
    // one.
    if (auto* button = dynamic_cast<MenuItem*>(sender))
        button->setEnabled(false);
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    if (GameLayer* field = getGameLayer())
        field->hint();
}

void GameScene::resetTouched(Ref*)
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    if (GameLayer* field = getGameLayer())
        field->cameraReset();
}

void GameScene::pauseTouched(Ref*)
{
    pauseGame(false);
}

void GameScene::gameTapStart()
{
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    const float scale = GameViewHelper::isAspectRatioWidePortrait() ? 0.9f : 1.0f;

    // Tag 16 lies just above the HUD menu's 15, so the field and the HUD are dimmed while the
    // prompt and the help picture stay bright.
    addChild(LayerColor::create(Color4B(0, 0, 0, 128), window.width, window.height), kTagDimmer, kTagDimmer);

    float promptY = centre.y;
    if (Sprite* help = Sprite::createWithSpriteFrameName("help_help.png")) {
        help->setPosition(centre);
        help->setScale(scale);
        addChild(help, kTagHelpImage, kTagHelpImage);
        // Read after scaling, so the prompt stands on the picture's visible top edge. A picture
        // 300 high at scale 0.9, centred in a window 480 high, puts it at 240 + 135 = 375. Without
        // the picture the prompt stands at the centre.
        promptY = help->getBoundingBox().getMaxY();
    }
    if (Sprite* prompt = Sprite::createWithSpriteFrameName("main_taptostart.png")) {
        prompt->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        prompt->setPosition(centre.x, promptY);
        prompt->setScale(scale);
        addChild(prompt, kTagTapToStart, kTagTapToStart);
        // One blink takes 3 s and repeats until gameStart removes the prompt.
        prompt->runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.5f), DelayTime::create(1.0f),
                                                                 FadeOut::create(0.5f), DelayTime::create(1.0f),
                                                                 nullptr)));
    }
}

// Called by InputLayer::startGameOnce, whose own flag keeps it to one call per layer.
void GameScene::gameStart()
{
    for (int tag : {kTagTapToStart, kTagHelpImage, kTagDimmer})
        removeChildByTag(tag, true);
    schedule([this](float dt) { update(dt); }, kClockInterval, kUpdateKey);
    schedule([this](float dt) { clockUpdate(dt); }, kClockInterval, kClockKey);
    if (GameLayer* field = getGameLayer())
        field->gameStart();
    setHudEnabled(true);
    // Set last: while the field's gameStart runs, addTimer still does nothing and the input layer
    // does not yet count as in game.
    isGameStart = true;
}

void GameScene::addTimer(float seconds)
{
    if (!isGameStart)
        return;
    // Nothing is clamped: the time can drop below zero or rise above the play time, and the
    // meter's percentage follows it. A caller that needs a bound must check it.
    timer += seconds;
    if (MeterSprite* meter = getMeterSprite())
        meter->setPercentage(getPersent());
}

float GameScene::getPersent() const
{
    GameLayer* field = getGameLayer();
    const float playTime = field ? field->getGameTime() : 0.0f;
    // A stage without a play time has no clock to show: the meter reads empty.
    const float left = playTime > 0 ? timer / playTime : 0.0f;
    // The insets keep the fill's edge inside the moving part. With 30 of 60 s left this is (109 +
    // 13) / 244 = 50 %; a full clock gives 231 / 244, about 94.7 %, and an empty one 13 / 244,
    // about 5.3 %.
    return (left * kMeterSpan + kMeterInset) / kMeterWidth * 100;
}

void GameScene::createCountDown()
{
    // Set before the sprite is made, so it is true even when the picture is missing.
    isCountDown = true;
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);

    // Finds the picture for the current second: 4.3 s left is above 4 and gives 1, 2.9 s is above
    // 2 and gives 3, and 0 or less passes no test and stays at 6, the time-up picture.
    int image = 6;
    for (int k = 1; k <= 5; ++k) {
        if (timer > static_cast<float>(5 - k)) {
            image = k;
            break;
        }
    }
    log("カウントダウン表示時間:%f", getTimer());

    // An earlier countdown goes at once, even in the middle of its fade, so there is never more
    // than one sprite under the tag.
    if (Node* previous = getChildByTag(kTagCountDown)) {
        previous->stopActionByTag(kCountDownActionTag);
        previous->removeFromParentAndCleanup(true);
    }

    Sprite* sprite = Sprite::createWithSpriteFrameName(countDownFrame(image));
    if (!sprite)
        return;
    sprite->setPosition(centre);
    // The start state that pulse expects.
    sprite->setOpacity(0);
    sprite->setScale(0.1f);

    // The pictures after the first, one for each further second: from image 3 they are 4, 5 and
    // the time-up picture.
    std::vector<std::string> frames;
    for (int k = image + 1; k <= 6; ++k)
        frames.push_back(countDownFrame(k));
    addChild(sprite, kTagCountDown, kTagCountDown);

    Action* effect = nullptr;
    if (image <= 5) {
        // The first pulse is cut to what is left of the current second, so that
        // every pulse ends with its second.
        const float rest = timer - static_cast<float>(5 - image);
        // With 2.9 s left, rest is 0.9 and the pulse is 0.15 + 0.5 + 0.25; with 2.6 s it skips the
        // growing and is 0.35 + 0.25. At 0.5 or less all three stay 0 and the first picture is not
        // shown. The timer is expected to be at most 5: with more, the first pulse grows more
        // slowly.
        float grow = 0;
        float hold = 0;
        float shrink = 0;
        if (rest > 0.75f) {
            grow = rest - 0.75f;
            hold = 0.5f;
            shrink = 0.25f;
        } else if (rest > 0.5f) {
            hold = rest - 0.25f;
            shrink = 0.25f;
        }
        // One pulse for each picture in frames, so image 3 gets three. The last one shows the
        // time-up picture in the second after the timer has run out.
        FiniteTimeAction* following = Repeat::create(pulse(0.25f, 0.5f, 0.25f), static_cast<unsigned>(6 - image));
        if (Animate* animation = CommonFunction::createFrameAnimate(frames, 1.0f))
            following = Spawn::create(animation, following, nullptr);
        // The delay keeps the first step exactly rest long even when its pulse has no length;
        // without it the later pictures would come early.
        effect = Sequence::create(Spawn::create(DelayTime::create(rest), pulse(grow, hold, shrink), nullptr), following,
                                  nullptr);
    } else {
        effect = Spawn::create(DelayTime::create(1.0f), pulse(0.25f, 0.5f, 0.25f), nullptr);
    }
    // The tag lets a later countdown or removeCountDown stop this effect.
    effect->setTag(kCountDownActionTag);
    sprite->runAction(effect);
}

void GameScene::removeCountDown()
{
    Node* sprite = getChildByTag(kTagCountDown);
    if (!sprite)
        return;
    // The effect must stop first, as its own fades would work against the fade-out on the same
    // opacity. The sprite then removes itself; isCountDown is left as it is.
    sprite->stopActionByTag(kCountDownActionTag);
    sprite->runAction(Sequence::create(FadeOut::create(0.1f), RemoveSelf::create(), nullptr));
}

void GameScene::gameEnd(bool clear)
{
    if (isGameOver)
        return;
    // Set before the wait, which makes later calls return early, so a time-up cannot overturn a
    // clear. It also stops update and takes the input layer out of the game.
    isGameOver = true;
    isGameClear = clear;
    // Keeps the player from pausing during the wait.
    setHudEnabled(false);
    SoundManager::getInstance()->stopBackgroundMusic();
    // The action runs on the scene, so the stopAllActions in titleTouched also cancels a pending
    // gameClear.
    runAction(Sequence::create(DelayTime::create(clear ? 2.0f : 3.0f), CallFunc::create([this] { gameClear(); }),
                               nullptr));
}

void GameScene::gameClear()
{
    SoundManager::getInstance()->stopAllSound();
    unschedule(kClockKey);
    unschedule(kUpdateKey);
    // Repeated here so that the state is also right when this is called without gameEnd.
    isGameOver = true;
    setHudEnabled(false);
    setTouchEnabled(false);

    if (isGameClear) {
        rankingReportScore(static_cast<std::int64_t>(stageNo), 1);
        insertBestScore();
        // Progress moves on when the newest unlocked stage is cleared: with stage 7 unlocked,
        // clearing 7 unlocks 8, while replaying 5 changes nothing. Without the test a replay would
        // set the unlocked stage back.
        if (PrivateUserDefault::getUnlockedStage() == stageNo) {
            PrivateUserDefault::WriteBatch unlock;
            PrivateUserDefault::setUnlockedStage(stageNo + 1);
            PrivateUserDefault::setStageClear(stageNo, true);
        }
    }
    Director::getInstance()->replaceScene(
        TransitionFade::create(0.3f, ClearLayer::sceneWithResult(gameMode, score, isGameClear)));
}

void GameScene::insertBestScore()
{
    for (int rank = 1; rank <= kBestRanks; ++rank) {
        // An equal score stays ahead: with 500, 300, 100 a new 300 takes rank 3. A score of 0
        // never enters a table of zeros.
        if (getBestPoint(gameMode, rank) >= score)
            continue;
        // The shift and the new entry reach storage together.
        PrivateUserDefault::WriteBatch entry;
        // Moves from the bottom up, so each entry is copied before it is overwritten: 400 into
        // 500, 300, 100 first copies 300 to rank 3, then takes rank 2. The old rank 3 drops out.
        for (int lower = kBestRanks; lower > rank; --lower)
            setBestPoint(gameMode, lower, getBestPoint(gameMode, lower - 1));
        setBestPoint(gameMode, rank, score);
        // Without this return the score would also be tested against the shifted entries and
        // stored again below itself.
        return;
    }
}

void GameScene::pauseGame(bool isLoading)
{
    reportSceneEnter(GameSceneCode::Game);
    if (!getChildByTag(kTagPauseMenu)) {
        if (PauseLayer* menu = PauseLayer::create(this, isLoading))
            addChild(menu, kTagPauseMenu, kTagPauseMenu);
    }
    // The pause menu lies above the HUD and the field; with both switched off, a tap meant for it
    // cannot also press a HUD button or steer the play.
    setHudEnabled(false);
    setTouchEnabled(false);
    Director::getInstance()->pause();
    SoundManager::getInstance()->pauseBackgroundMusic();
}

void GameScene::clockUpdate(float) {}

void GameScene::restartTouched()
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    // Undoes each step of pauseGame: engine, music, HUD menu and input. It does not remove the
    // pause menu child itself.
    Director::getInstance()->resume();
    SoundManager::getInstance()->resumeBackgroundMusic();
    setHudEnabled(true);
    setTouchEnabled(true);
}

void GameScene::titleTouched()
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    // Drops a gameClear that may be waiting, which would otherwise save a result and replace the
    // scene a second time.
    stopAllActions();
    unschedule(kUpdateKey);
    isGameOver = true;
    // The scene was paused when its menu opened, and the fade needs a running engine.
    Director::getInstance()->resume();
    Director::getInstance()->replaceScene(TransitionFade::create(0.8f, TitleLayer::scene()));
}

void GameScene::moreAppsTouched()
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    launchWebView("zantro_appinfo");
    reportFlurryWithEvent("P_ZANTRO_APPS");
}

void GameScene::playTouched()
{
    CommonFunction::myEffectPlayWithFile("SE_Enter.mp3");
    reportSceneEnter(GameSceneCode::Play);
}

std::int64_t GameScene::getBestPoint(GameMode mode, int rank)
{
    switch (mode) {
    case GameMode::Normal:
        return PrivateUserDefault::getNormalBestScore(rank);
    case GameMode::Premium:
        return PrivateUserDefault::getPremiumBestScore(rank);
    }
    // Reached by a value outside the enum, which a cast from int can produce.
    return 0;
}

void GameScene::setBestPoint(GameMode mode, int rank, std::int64_t value)
{
    switch (mode) {
    case GameMode::Normal:
        PrivateUserDefault::setNormalBestScore(rank, value);
        break;
    case GameMode::Premium:
        PrivateUserDefault::setPremiumBestScore(rank, value);
        break;
    }
}

void GameScene::setHudEnabled(bool enabled)
{
    if (Menu* menu = getPauseMenu())
        menu->setEnabled(enabled);
}

void GameScene::setTouchEnabled(bool enabled)
{
    // Disabling takes the layer's listener out of the dispatcher, so touches are not merely
    // ignored but pass on to others.
    if (InputLayer* input = getInputLayer())
        input->setTouchEnabled(enabled);
}
