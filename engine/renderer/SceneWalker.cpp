#include "engine/renderer/SceneWalker.h"

#include "engine/renderer/RenderQueue.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {

void visit(const Node& node, const AffineTransform& parentWorld, RenderQueue& queue)
{
    if (!node.isVisible())
        return;
    const AffineTransform world = node.getNodeToParentTransform().concat(parentWorld);
    if (auto* transition = dynamic_cast<const TransitionScene*>(&node)) {
        visit(*transition->getOutScene(), world, queue);
        visit(*transition->getInScene(), world, queue);
    }
    const auto& children = node.getChildren();
    if (node.drawsOwnChildren()) {
        node.draw(queue, world);
        return;
    }
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(*children[i], world, queue);
    node.draw(queue, world);
    for (; i < children.size(); ++i)
        visit(*children[i], world, queue);
}

} // namespace

void drawScene(const Node& root, RenderQueue& queue)
{
    visit(root, AffineTransform::IDENTITY, queue);
}

} // namespace engine
