#pragma once
// What the input layer reports to the play field. Every operation does nothing
// unless overridden. Positions are window coordinates in design units.

#include "InputLayer.h"

#include "engine/base/Geometry.h"

#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

class TouchDelegate {
public:
    // On every evaluation of the status.
    virtual void setTouchStatus(InputLayer::TouchStatus) {}
    // Only when the status differs from the stored one.
    virtual void changeTouchStatus(InputLayer::TouchStatus) {}
    // Current minus previous moved position.
    virtual void changeTouchMoved(const engine::Vec2&) {}
    virtual void touchBegan(const engine::Vec2&) {}
    virtual void touchMoved(const engine::Vec2&) {}
    virtual void touchEnded(const engine::Vec2&) {}
    virtual void touchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {}
    virtual void touchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

protected:
    ~TouchDelegate() = default;
};
