/*
 * Walks the node tree recursively, combining each node's transform with its parent's and letting
 * the node draw into the queue with the result. An invisible node hides everything below it.
 */
#include "engine/renderer/SceneWalker.h"

#include "engine/renderer/RenderQueue.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {

void visit(const Node& node, const AffineTransform& parentWorld, RenderQueue& queue)
{
    if (!node.isVisible())
        return;
    const AffineTransform world = node.getNodeToParentTransform().concat(parentWorld);
    // Both scenes are visited before the transition's own drawing, so they lie beneath it, the
    // incoming one over the outgoing one.
    if (auto* transition = dynamic_cast<const TransitionScene*>(&node)) {
        visit(*transition->getOutScene(), world, queue);
        visit(*transition->getInScene(), world, queue);
    }
    // Such a node gets a single draw() call and the walk does not descend; otherwise its children
    // would be drawn twice.
    if (node.drawsOwnChildren()) {
        node.draw(queue, world);
        return;
    }
    visitInDrawingOrder(
        node, [&](const Node& child) { visit(child, world, queue); }, [&] { node.draw(queue, world); });
}

} // namespace

void drawScene(const Node& root, RenderQueue& queue)
{
    visit(root, AffineTransform::IDENTITY, queue);
}

} // namespace engine
