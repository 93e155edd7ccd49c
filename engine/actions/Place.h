#pragma once
// Puts a node at a position (parent coordinates, design units) at once.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float progress) override;

protected:
    Place() = default;

private:
    Vec2 m_position;
};

} // namespace engine
