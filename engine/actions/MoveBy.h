#pragma once
// Moves a node by an offset (parent coordinates, design units), from wherever it is
// when the action starts. The last step lands exactly on start + offset.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    // Over `seconds`, by `delta`.
    static MoveBy* create(float seconds, const Vec2& delta);

    MoveBy* clone() const override;
    // The move by the opposite offset.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    MoveBy() = default;
    bool init(float seconds, const Vec2& delta);

    Vec2 m_start;
    Vec2 m_delta;
};

} // namespace engine
