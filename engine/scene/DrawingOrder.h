#pragma once
// The one drawing order of a node among its children: the children of negative
// z-order, then the node itself, then the other children (z-order 0 and up).
// Children of equal z-order come in the order they arrived, which is the order
// a node keeps them in. Renderers draw in this order; the event dispatcher asks
// node-bound listeners in its reverse, so what is drawn on top is asked first.

#include "engine/scene/Node.h"

#include <cstddef>
#include <vector>

namespace engine {

// Calls `visitChild(child)` for each child and `visitSelf()` once, at the node's
// own place between them. Not recursive: `visitChild` descends if it wants to.
template <typename VisitChild, typename VisitSelf>
void visitInDrawingOrder(const Node& node, VisitChild&& visitChild, VisitSelf&& visitSelf)
{
    const std::vector<Node*>& children = node.getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visitChild(*children[i]);
    visitSelf();
    for (; i < children.size(); ++i)
        visitChild(*children[i]);
}

} // namespace engine
