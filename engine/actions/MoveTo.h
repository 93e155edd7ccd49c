#pragma once
// Moves a node in a straight line to a position (parent coordinates, design units).
// The start is wherever the node is when the action starts; the last step lands
// exactly on the end.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    // Over `seconds`, to `position`.
    static MoveTo* create(float seconds, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveTo() = default;
    bool init(float seconds, const Vec2& position);

    Vec2 m_start;
    Vec2 m_end;
};

} // namespace engine
