#pragma once
// The game's grab bag of small static operations, grouped by what they serve:
// random draws, time and dates, geometry, screen metrics and sound shorthands.
// Most forward to the helper that owns the subject (RandomHelper,
// GameViewHelper, SoundManager); new groups go in their own section.

#include "engine/base/Geometry.h"
#include "engine/data/Value.h"

#include <ctime>
#include <string>
#include <vector>

namespace engine {
class Animate;
class Animation;
class MenuItemSprite;
class Node;
} // namespace engine

class CommonFunction {
public:
    CommonFunction() = delete;

    // --- Random draws (see RandomHelper) ---
    static int getRandInt(int min, int max);
    static void randomizedArray(engine::ValueVector& values);
    static int getRandomByWeight(const int* weights, int count);
    static bool coinToss();

    // --- Time and dates ---
    // Whole seconds and hundredths as "%02d:%02d", both truncated toward zero,
    // computed in single precision: 12.345 s gives "12:34", 123.4 s "123:40".
    static std::string getFormatTimerString(float seconds);
    // 9 September 2013, 00:00:00 local time, in seconds since the epoch.
    static std::time_t getEntryReleaseDate();

    // --- Geometry ---
    // Degrees clockwise from straight up (the node rotation's sense) of the
    // direction from `from` to `to`: above 0, right 90, left -90, below 180.
    static float getAngle(engine::Point from, engine::Point to);

    // --- Screen metrics (see GameViewHelper) ---
    // Width is the x rate, height the y rate.
    static engine::Size getBGScaleRate();
    // Design units.
    static float getAdHeight();
    static bool isOrientationPortrait();

    // --- Sound shorthands ---
    // Through the sound manager (its switches apply): pitch 1, pan 0, gain 1,
    // no loop unless asked. Returns the effect id, 0 while effects are off.
    static unsigned int myEffectPlayWithFile(const char* file);
    static unsigned int myEffectPlayWithFile(const char* file, bool loop);
    // Straight to the audio engine: volumes 0..1; the sound manager's
    // remembered effect ids are not touched.
    static void myEffectSetVolume(float volume);
    static void stopEffect(unsigned int id);
    static void stopAllMyEffects();
    // Through the sound manager; loops unless told otherwise.
    static void myBackgroundMusicPlayWithFile(const char* file);
    static void myBackgroundMusicPlayWithFile(const char* file, bool loop);
    // Straight to the audio engine; stopping keeps the track's data loaded.
    static void myBackgroundMusicSetVolume(float volume);
    static void stopBackPlayMusic();

    // --- Frame animations (see AnimateCreator) ---
    static engine::Animation* createFrameAnimation(const std::string& pattern, int from, int to, float delay);
    static engine::Animation* createFrameAnimation(const std::vector<std::string>& names, float delay);
    static engine::Animate* createFrameAnimate(const std::string& pattern, int from, int to, float delay);
    static engine::Animate* createFrameAnimate(const std::vector<std::string>& names, float delay);
    // The sprite shows the named frame from the next scheduler step on: the change
    // goes through its action queue, as a one-frame animation of 1/60 s.
    static void setNodeFrameName(engine::Node* node, const char* frameName);
    // The one-frame animation that setNodeFrameName runs, for a caller that keeps it
    // and runs it again; null, with one error line, when no sheet holds the frame.
    static engine::Animate* createNodeFrameAnimate(const char* frameName);
    // Every image of the button (normal, selected, disabled) shows the named frame.
    static void setNodeFrameName(engine::MenuItemSprite* button, const char* frameName);
};
