#pragma once
// Keeps a node shown at the centre of the window by moving the target (usually
// the followed node's parent) every step. With a boundary, the target is clamped
// so that the window never shows anything outside the boundary rectangle: the
// followed point stays at the centre while that is possible, the view stops at
// the boundary's edges otherwise, and on an axis where the boundary is narrower
// than the window the boundary is centred.
//
// The window is the director's visible rectangle (design units). The boundary is
// in the target's own coordinates, so it holds whatever the target's scale and
// anchor point (a zoomed-in target shows a smaller part of it). Follow never ends
// by itself; it retains the followed node.

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Follow : public Action {
public:
    // Null when `followed` is null. Rect::ZERO means no boundary.
    static Follow* create(Node* followed, const Rect& boundary = Rect::ZERO);
    ~Follow() override;

    Follow* clone() const override;
    bool isDone() const override { return false; }
    void step(float deltaSeconds) override;

    Node* getFollowedNode() const { return m_followed; }
    // In the target's coordinates (design units).
    const Rect& getBoundary() const { return m_boundary; }
    bool isBounded() const { return m_bounded; }

protected:
    Follow() = default;
    bool init(Node* followed, const Rect& boundary);

private:
    Vec2 followedPointInTarget() const;

    Node* m_followed = nullptr;
    Rect m_boundary;
    bool m_bounded = false;
};

} // namespace engine
