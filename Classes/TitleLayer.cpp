/*
 * Builds the title screen and answers its buttons. init keeps the window size and orientation, and
 * lays the screen out only in portrait; onEnter then refreshes the best score and the music, and
 * the end of the transition decides on the "new" badge. Later steps find children again by tag
 * rather than through stored pointers, and the handlers pass work on to the sound manager, the
 * saved settings or the host. isLeaving and isSharing each block a repeated press, the first for
 * good, the second until afterCaptured answers. The badge's clock is one static slot shared by all
 * title screens.
 */
#include "TitleLayer.h"

#include "Bridge/NativeInterface.h"
#include "GameSceneCode.h"
#include "HelpLayer.h"
#include "ResourceCatalogue.h"
#include "StageSelectLayer.h"
#include "Utils/CommonFunction.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/PrivateUserDefault.h"
#include "Utils/SoundManager.h"

#include "engine/actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/labels/Label.h"
#include "engine/menus/Menu.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/menus/MenuItemToggle.h"
#include "engine/renderer/ScreenCapture.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace engine;

namespace {

const char* const kModule = "title";
const char* const kSheet = "title_gameimage.plist";
const char* const kSheetTexture = "title_gameimage.png";
const char* const kTitleMusic = "BGM_Title.mp3";
const char* const kEnterSound = "SE_Enter.mp3";
const char* const kCaptureFile = "result.png";

// Message, hashtags and store line are joined without a separator, so the last two bring their own
// leading line break. The link macro has to be a string literal, as it is joined to its neighbour
// at compile time.
const char* const kShareMessage = "こっちを見ているのはだ〜れだっ！\nって、こいつの顔はらたつwww";
const char* const kShareHashtags = "\n#ザントロ #Zantro #シャイグリンプス";
const char* const kShareStoreLine = "\n【Storeはコチラ☆】" SHYGLIMPSE_STORE_LINK;

constexpr float kWideButtonScale = 0.9f;
constexpr float kMenuSpacing = 20;
constexpr float kIconSpacing = 10;
constexpr float kIconRowLeft = 10;
constexpr float kSceneFade = 0.8f;
// Ten days have passed once more than this many seconds have.
constexpr std::time_t kBadgeInterval = 863999;
// Tags 7, 8 and 9 are the main, apps and icon menus; setTitleMenusEnabled passes over a tag that
// has no menu.
constexpr int kTitleMenuTags[] = {7, 8, 9, 10, 11};

MenuItemSpriteFrame* grayButton(const char* frame, float scale, int tag, const MenuItem::Callback& callback)
{
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, callback);
    if (!button)
        return nullptr;
    button->setSelectedColor(Color3B::GRAY);
    button->setScale(scale);
    button->setTag(tag);
    return button;
}

// A menu of the items that could be made, in order; a missing one was logged when it failed.
Menu* menuOf(std::initializer_list<MenuItem*> candidates)
{
    std::vector<MenuItem*> items;
    for (MenuItem* item : candidates)
        if (item)
            items.push_back(item);
    return items.empty() ? nullptr : Menu::createWithArray(items);
}

void playEnterSound()
{
    CommonFunction::myEffectPlayWithFile(kEnterSound);
}

TitleLayer::Clock& clockSlot()
{
    static TitleLayer::Clock clock;
    return clock;
}

} // namespace

TitleLayer::TitleLayer() : sheet(kSheet, kSheetTexture) {}

TitleLayer::~TitleLayer() = default;

TitleLayer* TitleLayer::create()
{
    auto* layer = new TitleLayer();
    return autoreleasedOrNull(layer, layer->init());
}

TitleLayer* TitleLayer::scene()
{
    return create();
}

bool TitleLayer::init()
{
    if (!Scene::init())
        return false;
    bestLabelPosition = Vec2(0, 0);
    winSize = Director::getInstance()->getWinSize();
    centerPoint = Vec2(winSize.width / 2, winSize.height / 2);
    // Kept for setNewBadge, which picks the menu by it. In landscape no child is added here, and
    // the lookups by tag elsewhere have to cope with null.
    isPortrait = GameViewHelper::isOrientationPortrait();
    if (isPortrait)
        buildPortrait();
    return true;
}

void TitleLayer::buildPortrait()
{
    const float width = winSize.width;
    const float height = winSize.height;
    const bool wide = GameViewHelper::isAspectRatioWidePortrait();
    const float scale = wide ? kWideButtonScale : 1.0f;

    if (Sprite* background = Sprite::createWithSpriteFrameName("title_back_1.png")) {
        background->setPosition(centerPoint);
        addChild(background, kTagBackground, kTagBackground);
    }
    if (Sprite* character = Sprite::createWithSpriteFrameName("title_back_2.png")) {
        character->setPosition(width / 2, height / 2 + 40);
        addChild(character, kTagCharacter, kTagCharacter);
    }
    runCharacterLoop();

    if (Sprite* logo = Sprite::createWithSpriteFrameName("title_title.png")) {
        logo->setPosition(width / 2, height * 0.75f);
        addChild(logo, kTagLogo, kTagLogo);
        // ScaleTo goes to an absolute scale, so the logo's own one is read first and serves as the
        // end of each pulse: from 1 to 0.95 by 0.9 and back, in 1.6 seconds.
        const float scaleX = logo->getScaleX();
        const float scaleY = logo->getScaleY();
        logo->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, scaleX * 0.95f, scaleY * 0.9f),
                                                               ScaleTo::create(0.8f, scaleX, scaleY), nullptr)));
    }

    MenuItemSpriteFrame* start = grayButton("title_btn_start.png", scale, kTagStartButton,
                                            [this](Ref* sender) { startTouched(sender); });
    MenuItemSpriteFrame* ranking = grayButton("title_btn_worldranking.png", scale, kTagRankingButton,
                                              [this](Ref* sender) { rankingTouched(sender); });
    // A picture of its own, not a frame of the sheet.
    MenuItemSprite* moreApps = nullptr;
    if (Sprite* normal = Sprite::create("title_btn_moreapps.png")) {
        Sprite* selected = Sprite::create("title_btn_moreapps.png");
        if (selected)
            selected->setColor(Color3B::GRAY);
        moreApps = MenuItemSprite::create(normal, selected, [this](Ref* sender) { moreAppsTouched(sender); });
        if (moreApps) {
            moreApps->setScale(scale);
            moreApps->setTag(kTagMoreAppsButton);
        }
    }
    MenuItemSpriteFrame* zantro = grayButton("title_btn_zantro.png", scale, kTagZantroButton,
                                             [this](Ref* sender) { zantroMoreAppsTouched(sender); });

    if (Menu* mainMenu = menuOf({start, ranking})) {
        mainMenu->alignItemsHorizontallyWithPadding(kMenuSpacing);
        mainMenu->setPosition(width / 2, height * 0.3f);
        addChild(mainMenu, kTagMainMenu, kTagMainMenu);
    }
    if (Menu* appsMenu = menuOf({moreApps, zantro})) {
        appsMenu->alignItemsHorizontallyWithPadding(kMenuSpacing);
        appsMenu->setPosition(width / 2, height * 0.17f);
        addChild(appsMenu, kTagAppsMenu, kTagAppsMenu);
    }

    MenuItemToggle* sound = nullptr;
    MenuItemSpriteFrame* speakerOn = MenuItemSpriteFrame::create("title_icon_speaker_on.png", "", "");
    MenuItemSpriteFrame* speakerOff = MenuItemSpriteFrame::create("title_icon_speaker_off.png", "", "");
    if (speakerOn && speakerOff) {
        // Order matters: index 0 is on, index 1 is off, and both the selection below and
        // soundTouched rely on it.
        sound = MenuItemToggle::createWithCallback([this](Ref* sender) { soundTouched(sender); }, speakerOn,
                                                   speakerOff, nullptr);
    }
    if (sound) {
        SoundManager* manager = SoundManager::getInstance();
        // Shows on only when effects and music are both on. If just one is, the toggle shows off,
        // and the next press turns both on.
        sound->setSelectedIndex(manager->isSoundEnable() && manager->isBackgroundMusicEnable() ? 0 : 1);
        sound->setTag(kTagSoundToggle);
    }
    MenuItemSpriteFrame* twitter =
        grayButton("title_icon_twitter.png", 1, kTagTwitterButton, [this](Ref* sender) { twitterTouched(sender); });
    MenuItemSpriteFrame* help =
        grayButton("title_icon_help.png", 1, kTagHelpButton, [this](Ref* sender) { helpTouched(sender); });

    // The row starts 10 units from the left edge and keeps clear of the banner
    // strip at the top: its 50 units and a margin of 10, both halved on wide screens.
    float iconsY = height;
    if (sound && twitter && help) {
        const float count = 3;
        const float iconWidth = twitter->getContentSize().width;
        const float iconHeight = sound->getContentSize().height;
        const float bannerClearance = GameViewHelper::getAdHeight() + kIconSpacing;
        // Half the row's width plus the left margin gives its center. Icons 40 wide make a row of
        // 3 * 50 - 10 = 140, so x is 70 + 10 = 80 and the row spans 10 to 150.
        const float x = ((iconWidth + kIconSpacing) * count - kIconSpacing) / 2 + kIconRowLeft;
        // For height 480, icons 40 high and a 50 unit banner this is 480 - 20 - 60 = 400, or 430
        // on a wide screen.
        iconsY = height - iconHeight / 2 - (wide ? bannerClearance / 2 : bannerClearance);
        if (Menu* icons = menuOf({sound, twitter, help})) {
            icons->alignItemsHorizontallyWithPadding(kIconSpacing);
            icons->setPosition(x, iconsY);
            addChild(icons, kTagIconMenu, kTagIconMenu);
        }
    } else {
        logError(kModule, "the icon row is incomplete and left out");
    }

    bestLabelPosition = Vec2(width - 10, iconsY + 10);
    // This text only holds the place: onEnter overwrites it. The right-hand anchor lets longer
    // scores grow to the left, away from the edge.
    if (Label* best = Label::createWithTTF(formatString("best 0%s", ""), kFontBasic, 17)) {
        best->setColor(Color3B::BLACK);
        best->setAnchorPoint(Vec2(1, 0.5f));
        best->setPosition(bestLabelPosition);
        addChild(best, kTagBestLabel, kTagBestLabel);
    }
}

void TitleLayer::runCharacterLoop()
{
    // The callback keeps the frame name's pointer, not a copy, so only strings that outlive the
    // loop, such as literals, may be passed.
    auto showFrame = [this](const char* frame) {
        return CallFunc::create(
            [this, frame] { CommonFunction::setNodeFrameName(getChildByTag(kTagCharacter), frame); });
    };
    // One round takes 4 seconds: the first frame for 2, the second for 2, with a sparkle starting
    // halfway through the second. The sparkle lasts 0.6 seconds, so it is gone before the next
    // round.
    runAction(RepeatForever::create(Sequence::create(showFrame("title_back_2.png"), DelayTime::create(2.0f),
                                                     showFrame("title_back_3.png"), DelayTime::create(1.0f),
                                                     CallFunc::create([this] { addCharacterBlink(); }),
                                                     DelayTime::create(1.0f), nullptr)));
}

void TitleLayer::addCharacterBlink()
{
    Node* character = getChildByTag(kTagCharacter);
    if (!character)
        return;
    Sprite* sparkle = createBlinkSprite(0.1f, 0.2f, true);
    if (!sparkle)
        return;
    const Rect box = character->getBoundingBox();
    // A fixed point of the picture, given as fractions of its box so it holds at any size: a 200
    // by 300 box with its corner at (60, 100) gives about (177.2, 255.8).
    sparkle->setPosition(box.getMinX() + 0.5859375f * box.size.width, box.getMinY() + 0.5193662f * box.size.height);
    sparkle->setColor(Color3B::BLACK);
    addChild(sparkle, kTagCharacter, kTagCharacter);
}

Sprite* TitleLayer::createBlinkSprite(float frameDelay, float pause, bool once)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("ef_item_light_1.png");
    if (!sprite)
        return nullptr;
    // The fade takes three tenths of one pass through the three frames: at 0.1 seconds a frame a
    // pass is 0.3 and the fade 0.09 seconds.
    const float fade = frameDelay * 3 * 0.3f;
    Animate* anim = CommonFunction::createFrameAnimate("ef_item_light_%d.png", 1, 3, frameDelay);
    if (!anim)
        return nullptr;
    if (once) {
        // A fade in starts from the sprite's own opacity, so it starts unseen.
        sprite->setOpacity(0);
        // The frames run forward while it fades in, then backward while it fades out, and the last
        // step takes the sprite off its parent. As the fade is shorter than the pass, the sprite
        // is already invisible for the rest of the backward pass. pause is not used here.
        sprite->runAction(Sequence::create(Spawn::create(FadeIn::create(fade), anim, nullptr),
                                           Spawn::create(anim->reverse(), FadeOut::create(fade), nullptr),
                                           RemoveSelf::create(), nullptr));
    } else {
        // Starts visible and in the opposite order; with 0.1 and 0.2 seconds it takes 0.3 + 0.2 +
        // 0.3 = 0.8 seconds until it is removed.
        sprite->runAction(Sequence::create(Spawn::create(anim->reverse(), FadeOut::create(fade), nullptr),
                                           DelayTime::create(pause),
                                           Spawn::create(FadeIn::create(fade), anim, nullptr), RemoveSelf::create(),
                                           nullptr));
    }
    return sprite;
}

Label* TitleLayer::getBestLabel() const
{
    return dynamic_cast<Label*>(getChildByTag(kTagBestLabel));
}

void TitleLayer::onEnter()
{
    Scene::onEnter();
    reportSceneEnter(GameSceneCode::Title);
    if (Label* best = getBestLabel()) {
        const std::int64_t score = PrivateUserDefault::getNormalBestScore(1);
        // The cast matches %lld whatever type std::int64_t is on the platform. A score of 0 or
        // less leaves the label empty.
        best->setString(score > 0 ? formatString("%lld%s", static_cast<long long>(score), "") : std::string());
    }
    SoundManager::getInstance()->playBackgroundMusic(kTitleMusic, true);
}

void TitleLayer::onEnterTransitionDidFinish()
{
    Scene::onEnterTransitionDidFinish();
    setNewBadge();
}

void TitleLayer::onExit()
{
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Scene::onExit();
}

void TitleLayer::onKeyPressed(KeyCode, Event*) {}

void TitleLayer::onKeyReleased(KeyCode, Event*) {}

void TitleLayer::setNewBadge()
{
    const std::time_t lastView = PrivateUserDefault::getLastViewDateMoreApps();
    // Due when the last view is older than the release, or ten full days old: a view at 1000000 is
    // not due at 1863999 but is at 1864000, where the difference 864000 exceeds 863999.
    const bool due = lastView < CommonFunction::getEntryReleaseDate() || now() - lastView > kBadgeInterval;
    if (!due)
        return;
    Node* menu = getChildByTag(isPortrait ? kTagAppsMenu : kTagMainMenu);
    Node* button = menu ? menu->getChildByTag(kTagZantroButton) : nullptr;
    if (!button)
        return;
    Sprite* badge = Sprite::createWithSpriteFrameName("title_new.png");
    if (!badge)
        return;
    const Rect box = button->getBoundingBox();
    // The button's box is in the menu's coordinates but the badge is a child of the screen, so the
    // menu's position is added. The badge's center sits on the button's top edge, a quarter of the
    // badge's width in from the right: menu (160, 82), box corner (140, 25), badge 40 wide gives
    // (290, 107).
    badge->setPosition(menu->getPosition()
                       + Vec2(box.getMaxX() - 0.25f * badge->getContentSize().width, box.getMaxY()));
    addChild(badge, kTagNewBadge, kTagNewBadge);
}

void TitleLayer::gameStart()
{
    gameStart(GameMode::Normal);
}

void TitleLayer::gameStart(GameMode)
{
    auto* next = StageSelectLayer::scene();
    if (!next) {
        logError(kModule, "the stage select screen could not be built");
        return;
    }
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFade, next));
}

void TitleLayer::setTitleMenusEnabled(bool enabled)
{
    for (int tag : kTitleMenuTags)
        if (auto* menu = dynamic_cast<Menu*>(getChildByTag(tag)))
            menu->setEnabled(enabled);
}

void TitleLayer::startTouched(Ref*)
{
    if (isLeaving)
        return;
    isLeaving = true;
    // The stage select screen asks for the same track again when it is entered.
    SoundManager::getInstance()->stopBackgroundMusic();
    playEnterSound();
    reportFlurryWithEvent("T_GAME_START");
    gameStart(GameMode::Normal);
}

void TitleLayer::rankingTouched(Ref*)
{
    playEnterSound();
    rankingShowLeaderBoard(1);
    reportFlurryWithEvent("T_WORLD_RANKING");
    showInterstitialAdEveryTime();
}

void TitleLayer::moreAppsTouched(Ref*)
{
    playEnterSound();
    log("%s", "moreAppsTouched");
    showWallAd();
    reportFlurryWithEvent("T_RECOMMEND_BUTTON");
}

void TitleLayer::zantroMoreAppsTouched(Ref*)
{
    playEnterSound();
    launchWebView("zantro_appinfo");
    // The stored time is what setNewBadge compares, so the badge stays away on later visits until
    // ten days pass or the release date is later than this view.
    PrivateUserDefault::setLastViewDateMoreApps(static_cast<int>(now()));
    removeChildByTag(kTagNewBadge);
    reportFlurryWithEvent("T_ZANTRO_APPS");
}

void TitleLayer::soundTouched(Ref*)
{
    Node* icons = getChildByTag(kTagIconMenu);
    auto* toggle = icons ? dynamic_cast<MenuItemToggle*>(icons->getChildByTag(kTagSoundToggle)) : nullptr;
    if (!toggle) {
        logError(kModule, "soundTouched: no sound toggle in the icon row");
        return;
    }
    const unsigned int index = toggle->getSelectedIndex();
    log("%s toggle.selected:%d", "soundTouched", static_cast<int>(index));
    SoundManager* sound = SoundManager::getInstance();
    // The toggle has already moved on when this runs, so the index is the state wanted now. The
    // switches are set before the music is started or stopped.
    if (index == 0) {
        sound->setSoundEnable(true);
        sound->setBackgroundMusicEnable(true);
        sound->playBackgroundMusic(kTitleMusic, true);
        reportFlurryWithEvent("T_SOUND_ON");
    } else if (index == 1) {
        sound->setSoundEnable(false);
        sound->setBackgroundMusicEnable(false);
        sound->stopBackgroundMusic();
        reportFlurryWithEvent("T_SOUND_OFF");
    }
}

void TitleLayer::helpTouched(Ref*)
{
    playEnterSound();
    reportFlurryWithEvent("T_HELP");
    // Help is a child rather than a new scene, so the title stays alive beneath it; its tag, 23,
    // is the highest z-order in Tag.
    if (HelpLayer* help = HelpLayer::create())
        addChild(help, kTagHelp, kTagHelp);
}

void TitleLayer::twitterTouched(Ref*)
{
    if (isSharing)
        return;
    isSharing = true;
    playEnterSound();
    reportFlurryWithEvent("T_TWITTER");
    showIndicator();
    // The screen may be replaced before the picture is written; it waits for the answer.
    RefPtr<TitleLayer> self(this);
    // The lambda holds its own copy of the pointer, so the screen lives at least as long as the
    // callback does.
    captureScreen([self](bool succeeded, const std::string& path) { self->afterCaptured(succeeded, path); },
                  kCaptureFile);
}

void TitleLayer::afterCaptured(bool succeeded, const std::string& path)
{
    isSharing = false;
    hideIndicator();
    const std::string text = formatString("%s%s%s", kShareMessage, kShareHashtags, kShareStoreLine);
    // Without a file the host would be handed an image that is not there.
    if (succeeded)
        launchTwitterWithImage(text.c_str(), path.c_str());
    else
        launchTwitterWithMessage(text.c_str());
}

void TitleLayer::setClock(Clock clock)
{
    clockSlot() = std::move(clock);
}

std::time_t TitleLayer::now()
{
    const Clock& clock = clockSlot();
    return clock ? clock() : std::time(nullptr);
}
