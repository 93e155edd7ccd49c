#pragma once
// The view: the device's frame (its screen, in pixels) and the design resolution
// that maps it to design units.
//
// With the fixed-width policy the design width fills the frame's width exactly, the
// same scale is used vertically, and the window's height in design units is the
// frame height divided by that scale, rounded up: the whole frame is visible.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    FIXED_WIDTH,  // width kept, height follows the frame's proportions
    FIXED_HEIGHT, // height kept, width follows the frame's proportions
    EXACT_FIT,    // both kept, the picture is stretched
    SHOW_ALL,     // both kept, uniform scale, bars where the proportions differ
};

class View : public Ref {
public:
    // A view of the platform's frame (see setDefaultFrameSize).
    static View* create(const std::string& title);
    static View* createWithFrameSize(const std::string& title, const Size& frameSizeInPixels);

    // The frame a new view gets; the backends set it from the window or the command line.
    static void setDefaultFrameSize(const Size& pixels);
    static Size getDefaultFrameSize();

    const std::string& getTitle() const { return m_title; }
    Size getFrameSize() const { return m_frameSize; }
    void setFrameSize(const Size& pixels);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The window in design units, after the policy.
    Size getDesignResolutionSize() const { return m_windowSize; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // The part of the design area the frame shows, in design units.
    Size getVisibleSize() const { return m_visibleSize; }
    Vec2 getVisibleOrigin() const { return m_visibleOrigin; }
    Rect getVisibleRect() const { return {m_visibleOrigin, m_visibleSize}; }

    // Pixels per design unit.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Converts a frame point (pixels, origin top left, y down) to window coordinates
    // (design units, origin bottom left, y up).
    Vec2 framePointToWindow(const Vec2& pixels) const;

private:
    View(std::string title, const Size& frameSize);
    void applyPolicy();

    std::string m_title;
    Size m_frameSize;
    Size m_requestedDesignSize;
    Size m_windowSize;
    Size m_visibleSize;
    Vec2 m_visibleOrigin;
    ResolutionPolicy m_policy = ResolutionPolicy::FIXED_WIDTH;
    float m_scaleX = 1;
    float m_scaleY = 1;
    bool m_hasDesignSize = false;
};

} // namespace engine
