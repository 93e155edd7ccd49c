/*
 * Holds the frame size and the requested design size, and derives the window size and the scales
 * from them. The constructor and both instance setters end in applyPolicy(), which recomputes all
 * derived fields together; framePointToWindow() applies the inverse mapping to points in pixels.
 */
#include "engine/scene/View.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A function-local static is built on first use, so it is ready even during the start-up of other
// statics.
Size& defaultFrameSize()
{
    static Size size(640, 1136);
    return size;
}
} // namespace

View* View::create(const std::string& title)
{
    return createWithFrameSize(title, defaultFrameSize());
}

View* View::createWithFrameSize(const std::string& title, const Size& frameSizeInPixels)
{
    auto* view = new View(title, frameSizeInPixels);
    view->autorelease();
    return view;
}

void View::setDefaultFrameSize(const Size& pixels)
{
    defaultFrameSize() = pixels;
}

Size View::getDefaultFrameSize()
{
    return defaultFrameSize();
}

View::View(std::string title, const Size& frameSize) : m_title(std::move(title)), m_frameSize(frameSize)
{
    applyPolicy();
}

void View::setFrameSize(const Size& pixels)
{
    m_frameSize = pixels;
    applyPolicy();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    m_requestedDesignSize = Size(width, height);
    m_policy = policy;
    // A side of zero or less switches the design resolution off, which also keeps applyPolicy()
    // from dividing by zero.
    m_hasDesignSize = width > 0 && height > 0;
    applyPolicy();
}

void View::applyPolicy()
{
    if (!m_hasDesignSize || m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        // Without a design resolution one design unit is one pixel.
        m_windowSize = m_frameSize;
        m_visibleSize = m_frameSize;
        m_visibleOrigin = Vec2::ZERO;
        m_scaleX = m_scaleY = 1;
        return;
    }
    const Size design = m_requestedDesignSize;
    float scaleX = m_frameSize.width / design.width;
    float scaleY = m_frameSize.height / design.height;
    Size window = design;
    switch (m_policy) {
    case ResolutionPolicy::FIXED_WIDTH:
        scaleY = scaleX;
        // A 640 x 1136 frame with a design width of 320 scales by 2 and gets a window height of
        // 568.
        window.height = std::ceil(m_frameSize.height / scaleX);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        scaleX = scaleY;
        window.width = std::ceil(m_frameSize.width / scaleY);
        break;
    case ResolutionPolicy::EXACT_FIT:
        break;
    case ResolutionPolicy::SHOW_ALL:
        // The smaller scale fits both sides: a 320 x 480 design in a 640 x 1136 frame takes min(2,
        // 2.37) = 2, fills 960 pixels of the height and leaves 88 above and below.
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    }
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_windowSize = window;
    m_visibleSize = window;
    m_visibleOrigin = Vec2::ZERO;
}

Vec2 View::framePointToWindow(const Vec2& pixels) const
{
    // Where the policy leaves bars, the picture is centred in the frame.
    const float offsetX = (m_frameSize.width - m_windowSize.width * m_scaleX) * 0.5f;
    const float offsetY = (m_frameSize.height - m_windowSize.height * m_scaleY) * 0.5f;
    const float x = (pixels.x - offsetX) / m_scaleX;
    const float yDown = (pixels.y - offsetY) / m_scaleY;
    return {x, m_windowSize.height - yDown};
}

} // namespace engine
