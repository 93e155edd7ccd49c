/*
 * Puts the toolkit's buttons, frame animations, meter and labels on one screen, where each can be
 * seen and tried. init() adds the background and then calls one method for each group, and each
 * group hangs in the scene under its own tag. The buttons lead back to the touch methods, which
 * set off an explosion, switch the sound or disable the button pressed. Positions are window
 * coordinates throughout, which lets the explosion appear on the button that caused it.
 */
#include "ToolkitGallery.h"

#include "ExplosionSprite.h"
#include "MeterSprite.h"
#include "ResourceCatalogue.h"
#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/ShaderFunction.h"
#include "Utils/SoundManager.h"

#include "engine/actions.h"
#include "engine/events.h"
#include "engine/labels.h"
#include "engine/menus.h"
#include "engine/scene.h"
#include "engine/sprites.h"

using namespace engine;

namespace {

// Each tag is also the z-order, so these numbers decide what covers what: the background lies
// lowest and the explosion above everything else.
enum Tag {
    kBackground = 1,
    kAnimations = 2,
    kMeter = 7,
    kCaptions = 8,
    kMenu = 10,
    kExplosion = 20,
};

// Null is passed through, so a factory call can be wrapped directly and the check left to the
// place where the button is used.
MenuItemSpriteFrame* grayButton(MenuItemSpriteFrame* button)
{
    if (button)
        button->setSelectedColor(Color3B::GRAY);
    return button;
}

} // namespace

ToolkitGallery* ToolkitGallery::scene()
{
    auto* gallery = new ToolkitGallery();
    return autoreleasedOrNull(gallery, gallery->init());
}

bool ToolkitGallery::init()
{
    if (!Scene::init())
        return false;
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* back = Sprite::createWithSpriteFrameName("main_back.png")) {
        // The tile is made for 320 x 480; stretch it over taller windows.
        const engine::Vec2 rate = GameViewHelper::getBGScaleRate();
        back->setScale(rate.x, rate.y);
        back->setPosition(window.width * 0.5f, window.height * 0.5f);
        addChild(back, kBackground, kBackground);
    }
    // The order of these calls doesn't affect what is drawn on top, as every group has its own
    // z-order.
    addButtons();
    addAnimations();
    addMeter();
    addCaptions();
    return true;
}

void ToolkitGallery::addCaptions()
{
    const Size window = Director::getInstance()->getWinSize();
    // The holder stays at the origin, so its children can be placed in window coordinates. It is
    // added even if neither label can be made.
    Node* captions = Node::create();
    addChild(captions, kCaptions, kCaptions);
    if (Label* title = Label::createWithTTF("Toolkit gallery", kFontBasic, 16)) {
        title->setPosition(window.width * 0.5f, window.height - 16);
        captions->addChild(title);
    }
    // The stage plate's font: "abcd" is drawn as STAGE.
    if (Label* stage = Label::createWithBMFont(kFontMain, "abcd 3")) {
        stage->setColor(Color3B::BLACK);
        stage->setPosition(window.width * 0.5f, 95);
        captions->addChild(stage);
    }
}

void ToolkitGallery::addMeter()
{
    const Size window = Director::getInstance()->getWinSize();
    MeterSprite* meter = MeterSprite::create("main_frame_time_empty.png", "main_frame_time_full.png");
    if (!meter)
        return;
    meter->setPosition(window.width * 0.5f, 60);
    addChild(meter, kMeter, kMeter);

    // Dragging along the meter (or anywhere level with it) sets its percentage, like a slider.
    auto* slider = EventListenerTouchOneByOne::create();
    slider->setSwallowTouches(true);
    // Turns the touch into a share of the meter's width: with a box from x = 60 to 260, a touch at
    // 110 gives 50 / 200 * 100 = 25. A touch beyond either end gives a value below 0 or above 100,
    // which is passed on as it is.
    auto follow = [meter](Touch* touch) {
        const Rect box = meter->getBoundingBox();
        meter->setPercentage((touch->getLocation().x - box.getMinX()) / box.size.width * 100);
    };
    // Only the height is tested, with 20 units to spare on each side: a box from y = 50 to 70
    // accepts touches from 30 to 90. Returning false leaves the touch to other listeners;
    // returning true claims it, and the moves that follow arrive in onTouchMoved.
    slider->onTouchBegan = [meter, follow](Touch* touch, Event*) {
        const Rect box = meter->getBoundingBox();
        const float y = touch->getLocation().y;
        if (y < box.getMinY() - 20 || y > box.getMaxY() + 20)
            return false;
        follow(touch);
        return true;
    };
    slider->onTouchMoved = [follow](Touch* touch, Event*) { follow(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(slider, meter);
}

void ToolkitGallery::addButtons()
{
    const Size window = Director::getInstance()->getWinSize();
    // Every factory form, so that each one is seen working on screen: target and
    // selector (start), callback with a disabled image (ranking), callback alone
    // (zantro), target and selector with a disabled image (pause), and the plain
    // form for the sound toggle's two entries, whose own callback acts.
    MenuItemSpriteFrame* start = grayButton(MenuItemSpriteFrame::create(
        "title_btn_start.png", "title_btn_start.png", this, menu_selector(ToolkitGallery::explodeTouched)));
    MenuItemSpriteFrame* ranking = grayButton(MenuItemSpriteFrame::create(
        "title_btn_worldranking.png", "title_btn_worldranking.png", "title_btn_worldranking.png",
        [this](Ref* sender) { disableTouched(sender); }));
    // The disabled image uses the same frame as the normal one, so without this tint a disabled
    // button would look no different.
    if (ranking)
        ranking->getDisabledImage()->setColor(Color3B::GRAY);
    MenuItemSpriteFrame* zantro = grayButton(MenuItemSpriteFrame::create(
        "title_btn_zantro.png", "", [this](Ref* sender) { explodeTouched(sender); }));
    if (zantro)
        zantro->setSelectedScaleRatio(1.1f);
    MenuItemSpriteFrame* pause = grayButton(MenuItemSpriteFrame::create(
        "main_frame_pause.png", "main_frame_pause.png", "main_frame_pause.png", this,
        menu_selector(ToolkitGallery::explodeTouched)));

    MenuItemSpriteFrame* on = MenuItemSpriteFrame::create("title_icon_speaker_on.png", "title_icon_speaker_on.png", "");
    MenuItemSpriteFrame* off = MenuItemSpriteFrame::create("title_icon_speaker_off.png", "title_icon_speaker_off.png", "");
    MenuItemToggle* sound = nullptr;
    // The toggle needs both entries. Index 0 stands for sound on, which is how soundTouched()
    // reads it, so the list's order and the start index have to match.
    if (on && off) {
        sound = MenuItemToggle::createWithCallback([this](Ref* sender) { soundTouched(sender); },
                                                   std::vector<MenuItem*>{on, off});
        sound->setSelectedIndex(SoundManager::getInstance()->isSoundEnable() ? 0 : 1);
    }

    Menu* column = Menu::create();
    // y is the centre of the next item and drops by the height of the item just placed plus 12. In
    // a window 480 high the first sits at 430, and if it is 60 high the next sits at 358. A
    // missing button takes up no room.
    float y = window.height - 50;
    for (MenuItem* item : std::vector<MenuItem*>{start, ranking, zantro}) {
        if (!item)
            continue;
        item->setPosition(window.width * 0.5f, y);
        column->addChild(item);
        y -= item->getContentSize().height + 12;
    }
    // y carries on from the loop above, so these two stand at the right edge below the last
    // centred button and can't overlap it.
    for (MenuItem* item : std::vector<MenuItem*>{pause, sound}) {
        if (!item)
            continue;
        item->setPosition(window.width - 30, y);
        column->addChild(item);
        y -= item->getContentSize().height + 12;
    }
    // With the menu at the origin, an item's position is also its place in the window.
    // explodeTouched() relies on this; moving the menu would shift the explosions away from their
    // buttons.
    column->setPosition(0, 0);
    addChild(column, kMenu, kMenu);
}

void ToolkitGallery::addAnimations()
{
    const Size window = Director::getInstance()->getWinSize();
    Node* animations = Node::create();
    addChild(animations, kAnimations, kAnimations);

    // A crowd member turning its head, as mobs do on the play field.
    m_walker = Sprite::createWithSpriteFrameName("main_mob_1_1.png");
    if (m_walker) {
        m_walker->setPosition(60, 140);
        // The second animation runs through the frames in the opposite order, so the turn is
        // undone before the loop begins again.
        m_walker->runAction(RepeatForever::create(Sequence::create(
            AnimateCreator::createAnimate("main_mob_1_%d.png", 1, 2, 1.0f),
            AnimateCreator::createAnimate("main_mob_1_%d.png", 2, 1, 1.0f), nullptr)));
        animations->addChild(m_walker);
    }
    // The same character in gray.
    if (Sprite* gray = Sprite::createWithSpriteFrameName("main_mob_1_1.png")) {
        gray->setPosition(window.width - 60, 140);
        ShaderFunction::graySprite(gray);
        animations->addChild(gray);
    }
    // The countdown, backwards and forwards.
    if (Sprite* countdown = Sprite::createWithSpriteFrameName("main_effect_countdown_1.png")) {
        countdown->setPosition(window.width * 0.5f, 140);
        countdown->setScale(0.5f);
        countdown->runAction(RepeatForever::create(
            Sequence::create(AnimateCreator::createAnimate("main_effect_countdown_%d.png", 1, 5, 0.5f),
                             AnimateCreator::createAnimate("main_effect_countdown_%d.png", 5, 1, 0.5f), nullptr)));
        animations->addChild(countdown);
    }
}

void ToolkitGallery::explodeTouched(Ref* sender)
{
    SoundManager::getInstance()->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
    // The previous explosion is removed first, so quick taps replace it instead of piling up and
    // its tag names one child at most.
    removeChildByTag(kExplosion);
    if (ExplosionSprite* explosion = ExplosionSprite::create()) {
        // The cast is unchecked, so the sender must be a node, and one whose position is in window
        // coordinates, as for the buttons in the menu.
        auto* button = static_cast<Node*>(sender);
        explosion->setPosition(button->getPosition());
        addChild(explosion, kExplosion, kExplosion);
    }
}

void ToolkitGallery::soundTouched(Ref* sender)
{
    auto* toggle = static_cast<MenuItemToggle*>(sender);
    const bool enable = toggle->getSelectedIndex() == 0;
    SoundManager* sound = SoundManager::getInstance();
    // One state drives both settings. They are changed before anything is played, so the music and
    // the confirming sound start with sound already enabled; switching off stops the music and
    // plays nothing.
    sound->setSoundEnable(enable);
    sound->setBackgroundMusicEnable(enable);
    if (enable) {
        sound->playBackgroundMusic("BGM_Title.mp3", true);
        sound->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
    } else {
        sound->stopBackgroundMusic();
    }
}

void ToolkitGallery::disableTouched(Ref* sender)
{
    SoundManager::getInstance()->playSound("SE_Enter.mp3", false, 1.0f, 0.0f, 1.0f);
    // The button switches itself off, so its disabled image comes into view after a single press.
    // The sender must be a menu item, as the cast is not checked.
    static_cast<MenuItem*>(sender)->setEnabled(false);
}
