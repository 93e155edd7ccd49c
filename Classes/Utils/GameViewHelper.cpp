/*
 * Measures the window, the visible area and the frame through the Director, and adjusts label font
 * sizes. The background rate and the native scale are stored in two file-wide variables on first
 * use, and later calls return the stored value without measuring again. The orientation and aspect
 * tests measure afresh on each call.
 */
#include "Utils/GameViewHelper.h"

#include "engine/base/Log.h"
#include "engine/labels/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {

const engine::Size kPortraitReference(320, 480);
const engine::Size kLandscapeReference(480, 320);
const float kAdHeight = 50.0f;
// 2/3 rounded to single precision (bit pattern 0x3F2AAAAB), so that 2:3 screens
// compare equal and are not counted as wide.
const float kWidePortraitRatio = 2.0f / 3.0f;

engine::Point s_bgScaleRate;
engine::Point s_nativeScreenScale;

engine::Size frameSize()
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view the size is zero, so code that divides by it has to allow for that.
    return view ? view->getFrameSize() : engine::Size::ZERO;
}

} // namespace

engine::Point GameViewHelper::getBGScaleRate()
{
    if (s_bgScaleRate != engine::Point::ZERO)
        return s_bgScaleRate;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The test is strict, so a square window takes the landscape reference. A 640 x 960 window
    // gives (2, 2), and so does 960 x 640.
    const engine::Size& reference = window.width < window.height ? kPortraitReference : kLandscapeReference;
    s_bgScaleRate = engine::Point(window.width / reference.width, window.height / reference.height);
    return s_bgScaleRate;
}

float GameViewHelper::getAdHeight()
{
    return kAdHeight;
}

bool GameViewHelper::isOrientationPortrait()
{
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return visible.width < visible.height;
}

bool GameViewHelper::isAspectRatioWidePortrait()
{
    const engine::Size frame = frameSize();
    // Short side over long side, whichever way the screen is held: 768 x 1024 gives 0.75, which
    // counts as wide. With no view this is 0 / 0, a NaN, and the comparison below is false.
    const float ratio = frame.width < frame.height ? frame.width / frame.height : frame.height / frame.width;
    return ratio > kWidePortraitRatio;
}

engine::Point GameViewHelper::getNativeScreenScale()
{
    if (s_nativeScreenScale != engine::Point::ZERO)
        return s_nativeScreenScale;
    const engine::Size frame = frameSize();
    engine::log("native framesize = %f %f", frame.width, frame.height);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::log("visible size = %f %f", visible.width, visible.height);
    // Without a frame there is nothing to measure; leave the cache empty for a later call.
    if (frame.width <= 0 || frame.height <= 0)
        return engine::Point::ZERO;
    // A visible width of 320 on a frame 640 pixels wide gives 0.5.
    s_nativeScreenScale = engine::Point(visible.width / frame.width, visible.height / frame.height);
    return s_nativeScreenScale;
}

void GameViewHelper::resetCachesForTesting()
{
    s_bgScaleRate = engine::Point::ZERO;
    s_nativeScreenScale = engine::Point::ZERO;
}

void GameViewHelper::changeLabelTTFFontSize(engine::Label* label, float fontSize)
{
    if (!label)
        return;
    // Starting from the label's own configuration keeps its other font settings; the label changes
    // only when the copy is set back.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = static_cast<float>(static_cast<int>(fontSize));
    label->setTTFConfig(config);
}
