/*
 * Answers questions about a node tree by walking it with a small callback for each search.
 * visitSeen walks what is drawn, in drawing order, and serves the searches that want what a player
 * sees; visitAll walks everything. Two other groups do not use these walks: findByTagPath goes
 * down by tags, and the scene name functions look at the running scene and its child with tag 1.
 * Nothing here changes the tree.
 */
#include "SceneQuery.h"

#include "engine/backends/headless/SceneDump.h"
#include "engine/labels/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawingOrder.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

namespace {

bool showsFrame(const engine::Node& node, const std::string& frameName)
{
    // The cast gives null for a node that is not a sprite, and a sprite may have no frame, so both
    // are tested before the name is read.
    auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    return sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == frameName;
}

// Calls `visit` for every seen node in drawing order; a hidden node hides its subtree.
template <typename Visit>
void visitSeen(const engine::Node& node, Visit& visit)
{
    if (!node.isVisible())
        return;
    // The first callable receives the children and the second stands for the node itself, so
    // `visit` meets the nodes in the order they are drawn.
    engine::visitInDrawingOrder(
        node, [&visit](const engine::Node& child) { visitSeen(child, visit); },
        [&node, &visit] {
            // Zero opacity skips this node alone. Its children are still walked and judged by
            // their own displayed opacity.
            if (node.getDisplayedOpacity() != 0)
                visit(node);
        });
}

template <typename Visit>
void visitAll(const engine::Node& node, Visit& visit)
{
    visit(node);
    for (const engine::Node* child : node.getChildren())
        visitAll(*child, visit);
}

} // namespace

engine::Node* findTopmostFrame(const engine::Node& root, const std::string& frameName)
{
    const engine::Node* found = nullptr;
    // Each match overwrites the one before, so the last one drawn is left at the end, which is the
    // one on top.
    auto visit = [&](const engine::Node& node) {
        if (showsFrame(node, frameName))
            found = &node;
    };
    visitSeen(root, visit);
    return const_cast<engine::Node*>(found);
}

bool hasFrame(const engine::Node& root, const std::string& frameName)
{
    // The walk does not stop at a match; `found ||` merely saves the later comparisons.
    bool found = false;
    auto visit = [&](const engine::Node& node) { found = found || showsFrame(node, frameName); };
    visitAll(root, visit);
    return found;
}

engine::Node* findSeenText(const engine::Node& root, const std::string& text)
{
    const engine::Node* found = nullptr;
    auto visit = [&](const engine::Node& node) {
        auto* label = dynamic_cast<const engine::Label*>(&node);
        if (label && label->getString() == text)
            found = &node;
    };
    visitSeen(root, visit);
    return const_cast<engine::Node*>(found);
}

std::vector<std::string> seenTexts(const engine::Node& root)
{
    std::vector<std::string> texts;
    auto visit = [&](const engine::Node& node) {
        // Equal texts are kept as often as they appear, and empty ones too.
        if (auto* label = dynamic_cast<const engine::Label*>(&node))
            texts.push_back(label->getString());
    };
    visitSeen(root, visit);
    return texts;
}

// An empty path gives `root` itself. With tags 1 and 9 the search takes child 1 of the root and
// then child 9 of that node; if the second is absent, `missing` is 1. It is not written on
// success.
engine::Node* findByTagPath(const engine::Node& root, const std::vector<int>& tags, std::size_t& missing)
{
    engine::Node* node = const_cast<engine::Node*>(&root);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        node = node->getChildByTag(tags[i]);
        if (!node) {
            missing = i;
            return nullptr;
        }
    }
    return node;
}

engine::Vec2 windowCentre(const engine::Node& node)
{
    // A bounding box is in the parent's coordinates, so the parent's transform, not the node's
    // own, takes it to the window. A node without a parent needs no conversion.
    const engine::Rect box = node.getParent()
                                 ? node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox())
                                 : node.getBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

std::string describeRunningScene()
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return "no scene";
    const engine::Node* layer = scene->getChildByTag(1);
    const std::string sceneClass = engine::describeClass(*scene);
    // The layer's name is used only when the scene is of the plain class "Scene"; a scene of a
    // class of its own is named by that class.
    return layer && sceneClass == "Scene" ? engine::describeClass(*layer) : sceneClass;
}

bool runningSceneIs(const std::string& className)
{
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene)
        return false;
    const engine::Node* layer = scene->getChildByTag(1);
    // A plain scene holding a ClearLayer under tag 1 answers to both "Scene" and "ClearLayer".
    return engine::describeClass(*scene) == className || (layer && engine::describeClass(*layer) == className);
}
