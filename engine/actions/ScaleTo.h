#pragma once
// Scales a node to a scale factor (1 = natural size), from the scale it has when
// the action starts. The last step sets the end scale exactly.

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    // Over `seconds`, to `scale` on both axes.
    static ScaleTo* create(float seconds, float scale);
    // Over `seconds`, to `scaleX` and `scaleY`.
    static ScaleTo* create(float seconds, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    ScaleTo() = default;
    bool init(float seconds, float scaleX, float scaleY);

    float m_startX = 1;
    float m_startY = 1;
    float m_endX = 1;
    float m_endY = 1;
};

} // namespace engine
