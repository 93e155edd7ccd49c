#pragma once
// Measures that layouts take from the device's screen: the background scale
// rate against the 320 x 480 reference screen, the banner-ad strip, the
// orientation, the squat-screen test and design units per pixel.
//
// The background rate and the native screen scale are computed on first use
// and kept for the rest of the run, also if the window changes later; a cache
// that holds (0, 0) counts as empty.

#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

class GameViewHelper {
public:
    GameViewHelper() = delete;

    // (window width / reference width, window height / reference height); the
    // reference is 320 x 480 for a portrait window, else 480 x 320. Cached.
    static engine::Point getBGScaleRate();
    // Height in design units of a banner-ad strip: 50.
    static float getAdHeight();
    // Visible width < visible height (design units).
    static bool isOrientationPortrait();
    // The frame's short side over its long side (pixels) is strictly greater than 2/3
    // in single precision: 3:4 screens are wide, 2:3 and narrower ones are not.
    static bool isAspectRatioWidePortrait();
    // Design units per pixel: (visible width / frame width, visible height / frame height).
    // Logs the frame and visible sizes when it is computed. Cached; (0, 0) while
    // there is no frame.
    static engine::Point getNativeScreenScale();
    // Gives a TrueType label a copy of its font configuration with the size set to
    // `fontSize` truncated toward zero (17.9 gives 17).
    static void changeLabelTTFFontSize(engine::Label* label, float fontSize);

    // Tests only: empties both caches so that a test can measure a new window.
    static void resetCachesForTesting();
};
