/*
 * Builds the stage select screen and turns a press on it into the next scene. The constructor sets
 * up the sprite sheet, init lays out title, stage buttons, figures and back button from measured
 * image sizes, and onEnter reports the screen and starts the music. A stage press goes through
 * startTouched, which works the stage out of the button's tag, to gameStart; the back button goes
 * to titleTouched. Both handlers share isLeaving, which is never reset, so one screen object
 * serves a single departure.
 */
#include "StageSelectLayer.h"

#include "Bridge/NativeInterface.h"
#include "GameScene.h"
#include "GameSceneCode.h"
#include "TitleLayer.h"
#include "Utils/GameViewHelper.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"

#include "engine/base/Log.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include <vector>

using namespace engine;

namespace {

const char* const kSheet = "main_select_gameimage1.plist";
const char* const kSheetTexture = "main_select_gameimage1.png";

constexpr int kColumns = 5;
constexpr int kRows = 2;
constexpr float kRowSpacing = 15;
// The gap above the buttons when the shared-out one would push the title into the banner strip.
constexpr float kNarrowGap = 40;
constexpr float kFigureShrink = 0.9f;
constexpr float kTransitionSeconds = 0.8f;

Sprite* graySprite(const std::string& frame)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite)
        sprite->setColor(Color3B::GRAY);
    return sprite;
}

// Normal image the frame itself; pressed and disabled it shows gray.
MenuItemSprite* grayButton(const std::string& frame, const MenuItem::Callback& callback)
{
    Sprite* normal = Sprite::createWithSpriteFrameName(frame);
    if (!normal)
        return nullptr;
    return MenuItemSprite::create(normal, graySprite(frame), graySprite(frame), callback);
}

float heightOf(const Node* node)
{
    // A missing image counts as height 0, so it drops out of the layout sums. The bounding box
    // includes the node's scale, so setScale has to come before the measurement.
    return node ? node->getBoundingBox().size.height : 0;
}

} // namespace

StageSelectLayer::StageSelectLayer() : sheet(kSheet, kSheetTexture) {}

StageSelectLayer::~StageSelectLayer() = default;

StageSelectLayer* StageSelectLayer::create()
{
    auto* layer = new StageSelectLayer();
    return autoreleasedOrNull(layer, layer->init());
}

StageSelectLayer* StageSelectLayer::scene()
{
    return create();
}

bool StageSelectLayer::init()
{
    if (!Scene::init())
        return false;

    winSize = Director::getInstance()->getWinSize();
    const float width = winSize.width;
    const float height = winSize.height;
    center = Point(width * 0.5f, height * 0.5f);
    currentPage = 1;
    const float scale = GameViewHelper::isAspectRatioWidePortrait() ? 0.9f : 1.0f;

    // Stage 1 is always open: nothing saved yet (0), or a value no stage can have, becomes 1.
    unlockedStage = PrivateUserDefault::getUnlockedStage();
    if (unlockedStage < 1) {
        unlockedStage = 1;
        PrivateUserDefault::setUnlockedStage(unlockedStage);
    }

    if (Sprite* background = Sprite::createWithSpriteFrameName("main_select_back_1.png")) {
        background->setPosition(center);
        addChild(background, kTagBackground, kTagBackground);
    }

    std::vector<Sprite*> figures;
    figures.reserve(kStageCount);
    for (int stage = 1; stage <= kStageCount; ++stage) {
        Sprite* figure = Sprite::createWithSpriteFrameName(formatString("main_select_back_2_%d.png", stage));
        if (!figure)
            continue;
        // Anchored at the bottom middle, a figure stands on the lower edge and keeps standing
        // there when it is shrunk later. The ten share the width in elevenths: 330 units wide puts
        // them at x = 30, 60, up to 300.
        figure->setAnchorPoint(Vec2(0.5f, 0));
        figure->setPosition(width / 11 * static_cast<float>(stage), 0);
        figure->setVisible(PrivateUserDefault::getStageClear(stage));
        addChild(figure, kTagFigure, kTagFigure);
        figures.push_back(figure);
    }
    const Sprite* referenceFigure = figures.empty() ? nullptr : figures.front();

    Sprite* title = Sprite::createWithSpriteFrameName("main_select_title.png");
    if (title) {
        title->setPosition(width * 0.5f, height);
        addChild(title, kTagTitle, kTagTitle);
    }
    const float titleHeight = heightOf(title);

    MenuItemSprite* back = grayButton("main_select_titleback.png", [this](Ref* sender) { titleTouched(sender); });
    if (back) {
        back->setScale(scale);
        back->setPosition(width * 0.5f, 0);
        back->setTag(kTagBackButton);
    }

    const float bannerTop = height - GameViewHelper::getAdHeight();
    std::vector<MenuItem*> items;
    items.reserve(kStageCount + 1);
    float gap = 0;
    float titleFallbackY = 0;
    Rect lastButtonBox;
    for (int j = 0; j < kColumns * kRows; ++j) {
        MenuItemSprite* button = grayButton(formatString("main_select_stage_%d.png", j + 1),
                                            [this](Ref* sender) { startTouched(sender); });
        if (!button)
            continue;
        button->setScale(scale);
        const Size buttonSize = button->getBoundingBox().size;

        if (j == 0) {
            // What title, two button rows, one figure and the back button leave of the height is
            // split into three equal gaps. With height 480, title 60, buttons 50, figure 80 and
            // back 40 that is (480 - 60 - 115 - 80 - 40) / 3, about 61.7.
            gap = (height - titleHeight - (2 * buttonSize.height + kRowSpacing) - heightOf(referenceFigure)
                   - heightOf(back))
                  / 3;
            if (title) {
                title->setPositionY(height - gap - titleHeight / 2);
                // The title's top now lies one gap below the screen's, so this is true when the
                // gap is smaller than the banner. Only the buttons' gap changes here; the title
                // itself moves after the loop, so both rows are placed from the same title bottom.
                if (bannerTop < title->getBoundingBox().getMaxY())
                    gap = kNarrowGap;
            }
        }

        // Five columns leave six equal spaces: at width 320 and buttons 52 wide, hgap is 60 / 6 =
        // 10 and the centers run 36, 98, up to 284. Index 7 gives column 7 % 5 = 2 and row 7 / 5 =
        // 1.
        const float hgap = (width - kColumns * buttonSize.width) / (kColumns + 1);
        const float titleBottom = title ? title->getBoundingBox().getMinY() : height;
        button->setPosition(buttonSize.width / 2 + hgap + (buttonSize.width + hgap) * static_cast<float>(j % kColumns),
                            titleBottom - gap - buttonSize.height / 2
                                - (buttonSize.height + kRowSpacing) * static_cast<float>(j / kColumns));
        button->setTag(kTagFirstStageButton + j);
        // j counts from 0, stages from 1: with unlockedStage 3, j = 0 to 2 are open and j = 3 is
        // the first locked one.
        const bool locked = j + 1 > unlockedStage;
        button->setEnabled(!locked);

        if (Sprite* lock = Sprite::createWithSpriteFrameName("main_select_stage_lock.png")) {
            const Size lockSize = lock->getContentSize();
            lock->setPosition(lockSize.width / 2, lockSize.height / 2);
            lock->setVisible(locked);
            button->addChild(lock, kTagFirstLock + j, kTagFirstLock + j);
        }

        items.push_back(button);
        lastButtonBox = button->getBoundingBox();
        if (j == 0)
            titleFallbackY = bannerTop - titleHeight / 2;
    }

    if (title && bannerTop < title->getBoundingBox().getMaxY())
        title->setPositionY(titleFallbackY);

    // The last button made belongs to the lowest row made, so its bottom edge is the limit: with
    // it at 95, a figure 100 high shrinks to 90, one 90 high stays as it is.
    for (Sprite* figure : figures)
        if (figure->getBoundingBox().getMaxY() > lastButtonBox.getMinY())
            figure->setScale(kFigureShrink);

    if (back) {
        back->setPositionY(50 + heightOf(back));
        items.push_back(back);
    }

    if (Menu* menu = Menu::createWithArray(items)) {
        // At the origin the menu's coordinates are the screen's, which the item positions above
        // were worked out in.
        menu->setPosition(0, 0);
        addChild(menu, kTagMenu, kTagMenu);
    }
    return true;
}

void StageSelectLayer::onEnter()
{
    Scene::onEnter();
    reportSceneEnter(GameSceneCode::StageSelect);
    SoundManager::getInstance()->playBackgroundMusic("BGM_Title.mp3", true);
}

void StageSelectLayer::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
}

void StageSelectLayer::onExit()
{
    Scene::onExit();
}

void StageSelectLayer::startTouched(Ref* sender)
{
    if (isLeaving)
        return;
    isLeaving = true;
    SoundManager* sound = SoundManager::getInstance();
    sound->stopBackgroundMusic();
    sound->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
    reportFlurryWithEvent("T_GAME_START");
    int stage = 1;
    // Tag 18 minus 15 is stage 3. currentPage stays 1 in this class, so the page part adds
    // nothing.
    if (auto* item = dynamic_cast<MenuItem*>(sender))
        stage = kStageCount * (currentPage - 1) + (item->getTag() - (kTagFirstStageButton - 1));
    gameStart(GameMode::Normal, stage);
}

void StageSelectLayer::titleTouched(Ref*)
{
    if (isLeaving)
        return;
    isLeaving = true;
    // The music is not stopped here, unlike on a stage press: the title screen asks for the same
    // track.
    SoundManager::getInstance()->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
    Director::getInstance()->replaceScene(TransitionFade::create(kTransitionSeconds, TitleLayer::scene()));
}

void StageSelectLayer::gameStart(GameMode mode, int stage)
{
    Director::getInstance()->replaceScene(
        TransitionFade::create(kTransitionSeconds, GameScene::sceneWithGameMode(mode, stage)));
}

void StageSelectLayer::gameStart()
{
    gameStart(GameMode::Normal, 1);
}
