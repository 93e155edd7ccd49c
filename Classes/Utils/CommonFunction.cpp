/*
 * Answers small requests from game code, passing most of them to the class or engine service that
 * owns the subject, and keeps no state of its own. Sound takes two routes: starting an effect or a
 * track goes through the sound manager, while volume changes and stopping go straight to the audio
 * engine. The work done here is the timer text, a fixed date, the angle between two points and the
 * one-frame picture change. For that change the button overload calls the node overload once per
 * image, which gets its animation from createNodeFrameAnimate.
 */
#include "Utils/CommonFunction.h"

#include "Utils/AnimateCreator.h"
#include "Utils/GameViewHelper.h"
#include "Utils/RandomHelper.h"
#include "Utils/SoundManager.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/NumberText.h"
#include "engine/menus/MenuItemSprite.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <cmath>

namespace {

// 180 / pi in single precision.
const float kDegreesPerRadian = 57.29578f;

} // namespace

// --- Random draws ---

int CommonFunction::getRandInt(int min, int max)
{
    return RandomHelper::getRandInt(min, max);
}

void CommonFunction::randomizedArray(engine::ValueVector& values)
{
    RandomHelper::randomizedArray(values);
}

int CommonFunction::getRandomByWeight(const int* weights, int count)
{
    return RandomHelper::getRandomByWeight(weights, count);
}

bool CommonFunction::coinToss()
{
    return RandomHelper::coinToss();
}

// --- Time and dates ---

std::string CommonFunction::getFormatTimerString(float seconds)
{
    // intFromReal saturates, so no time, however large or broken, converts out of range.
    const int wholeSeconds = engine::intFromReal(seconds);
    // Scaled before the cut to an int, so the fraction survives: 12.345 becomes 1234, and 1234 %
    // 100 leaves 34. The remainder keeps the sign of the time, so -1.5 gives "-1:-50".
    const int hundredths = engine::intFromReal(seconds * 100.0f) % 100;
    return engine::formatString("%02d:%02d", wholeSeconds, hundredths);
}

std::time_t CommonFunction::getEntryReleaseDate()
{
    // Zeroed first, so the hour, minute and second stay 0 and mktime yields midnight. tm_year
    // counts from 1900 and tm_mon from 0.
    std::tm date{};
    date.tm_year = 2013 - 1900;
    date.tm_mon = 8; // September
    date.tm_mday = 9;
    date.tm_isdst = -1; // let the system decide on daylight saving
    return std::mktime(&date);
}

// --- Geometry ---

float CommonFunction::getAngle(engine::Point from, engine::Point to)
{
    const engine::Point d = to - from;
    // x goes first, so the angle is measured from the y axis and grows clockwise: a difference of
    // (1, 0) gives pi / 2, or 90 degrees, and (0, -1) gives 180. Two equal points give 0.
    return std::atan2(d.x, d.y) * kDegreesPerRadian;
}

// --- Screen metrics ---

engine::Size CommonFunction::getBGScaleRate()
{
    const engine::Point rate = GameViewHelper::getBGScaleRate();
    return {rate.x, rate.y};
}

float CommonFunction::getAdHeight()
{
    return GameViewHelper::getAdHeight();
}

bool CommonFunction::isOrientationPortrait()
{
    return GameViewHelper::isOrientationPortrait();
}

// --- Sound shorthands ---

unsigned int CommonFunction::myEffectPlayWithFile(const char* file)
{
    return myEffectPlayWithFile(file, false);
}

unsigned int CommonFunction::myEffectPlayWithFile(const char* file, bool loop)
{
    return SoundManager::getInstance()->playSound(file, loop, 1.0f, 0.0f, 1.0f);
}

void CommonFunction::myEffectSetVolume(float volume)
{
    engine::AudioEngine::getInstance().setEffectsVolume(volume);
}

void CommonFunction::stopEffect(unsigned int id)
{
    engine::AudioEngine::getInstance().stopEffect(id);
}

void CommonFunction::stopAllMyEffects()
{
    engine::AudioEngine::getInstance().stopAllEffects();
}

void CommonFunction::myBackgroundMusicPlayWithFile(const char* file)
{
    SoundManager::getInstance()->playBackgroundMusic(file);
}

void CommonFunction::myBackgroundMusicPlayWithFile(const char* file, bool loop)
{
    SoundManager::getInstance()->playBackgroundMusic(file, loop);
}

void CommonFunction::myBackgroundMusicSetVolume(float volume)
{
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
}

void CommonFunction::stopBackPlayMusic()
{
    engine::AudioEngine::getInstance().stopBackgroundMusic(false);
}

// --- Frame animations ---

using engine::Animate;
using engine::Animation;
using engine::MenuItemSprite;
using engine::Node;
using engine::SpriteFrame;
using engine::SpriteFrameCache;

Animation* CommonFunction::createFrameAnimation(const std::string& pattern, int from, int to, float delay)
{
    return AnimateCreator::createAnimation(pattern, from, to, delay);
}

Animation* CommonFunction::createFrameAnimation(const std::vector<std::string>& names, float delay)
{
    // createAnimation takes its list by value, so it works on a copy and the caller's names stay
    // as they were.
    return AnimateCreator::createAnimation(names, delay);
}

Animate* CommonFunction::createFrameAnimate(const std::string& pattern, int from, int to, float delay)
{
    return AnimateCreator::createAnimate(pattern, from, to, delay);
}

Animate* CommonFunction::createFrameAnimate(const std::vector<std::string>& names, float delay)
{
    return AnimateCreator::createAnimate(names, delay);
}

void CommonFunction::setNodeFrameName(Node* node, const char* frameName)
{
    if (!node)
        return;
    // An unknown frame gives null here, and the node then keeps its picture without any action
    // being started.
    if (Animate* animate = createNodeFrameAnimate(frameName))
        node->runAction(animate);
}

Animate* CommonFunction::createNodeFrameAnimate(const char* frameName)
{
    if (!frameName)
        return nullptr;
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame)
        return nullptr;
    Animation* animation = Animation::createWithSpriteFrames({frame}, 1.0f / 60, 1);
    // The new picture has to outlast the 1/60 s animation; with true the sprite would return to
    // its earlier frame when the animation ends.
    animation->setRestoreOriginalFrame(false);
    return Animate::create(animation);
}

void CommonFunction::setNodeFrameName(MenuItemSprite* button, const char* frameName)
{
    if (!button || !frameName)
        return;
    // Each call makes an Animate of its own, since one running action serves a single node. An
    // image that is null is passed over by the node overload's check, and the others still change.
    setNodeFrameName(button->getNormalImage(), frameName);
    setNodeFrameName(button->getSelectedImage(), frameName);
    setNodeFrameName(button->getDisabledImage(), frameName);
}
