#pragma once
// The marker the input layer keeps for each finger while it takes all fingers
// at once: where the finger is and its colour. It draws nothing.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class TouchPoint : public engine::Node {
public:
    // A marker of the parent's content size, anchored at its bottom left.
    static TouchPoint* touchPointWithParent(engine::Node* parent);

    virtual engine::Vec2 getTouchPos() const { return touchPos; }
    virtual void setTouchPos(const engine::Vec2& position) { touchPos = position; }
    virtual engine::Color3B getTouchColor() const { return touchColor; }
    virtual void setTouchColor(const engine::Color3B& color) { touchColor = color; }

private:
    TouchPoint() = default;

    engine::Vec2 touchPos;
    engine::Color3B touchColor;
};
