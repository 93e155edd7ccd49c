/*
 * Writes a scene tree as JSON text, one object per node with its class, world box and state.
 * dumpSceneTree() starts appendNode() at the root, which appends to one shared string and calls
 * itself for the children, each a level deeper. Class names come from the C++ type information
 * through describeClass().
 */
#include "engine/backends/headless/SceneDump.h"

#include "engine/base/JsonText.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {

void appendNode(std::string& out, const Node& node, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // A bounding box is in the parent's space, so the parent's transform takes it to world space;
    // a root has no parent and its box is used as it is.
    const Rect box = node.getParent()
                         ? node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox())
                         : node.getBoundingBox();
    out += indent + "{\"class\": ";
    appendJsonString(out, describeClass(node));
    out += ", \"tag\": " + std::to_string(node.getTag());
    out += ", \"z\": " + std::to_string(node.getLocalZOrder());
    out += ", \"box\": [";
    appendJsonNumber(out, box.origin.x);
    out += ", ";
    appendJsonNumber(out, box.origin.y);
    out += ", ";
    appendJsonNumber(out, box.size.width);
    out += ", ";
    appendJsonNumber(out, box.size.height);
    out += "], \"visible\": ";
    out += node.isVisible() ? "true" : "false";
    out += ", \"opacity\": " + std::to_string(node.getOpacity());
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (sprite->getSpriteFrame() && !sprite->getSpriteFrame()->getName().empty()) {
            out += ", \"frame\": ";
            appendJsonString(out, sprite->getSpriteFrame()->getName());
        }
    }
    std::string extra = node.describeForDump();
    // The extra text must be ready JSON members without a leading comma, or the whole dump stops
    // being valid JSON.
    if (!extra.empty())
        out += ", " + extra;

    std::vector<const Node*> children(node.getChildren().begin(), node.getChildren().end());
    if (auto* transition = dynamic_cast<const TransitionScene*>(&node)) {
        // Each insert goes to the front, so the outgoing scene ends up first, then the incoming
        // one, then the transition's own children.
        children.insert(children.begin(), transition->getInScene());
        children.insert(children.begin(), transition->getOutScene());
    }
    out += ", \"children\": [";
    if (!children.empty()) {
        out += "\n";
        for (std::size_t i = 0; i < children.size(); ++i) {
            appendNode(out, *children[i], depth + 1);
            out += i + 1 < children.size() ? ",\n" : "\n";
        }
        out += indent;
    }
    out += "]}";
}

} // namespace

std::string describeClass(const Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free; if it fails, the raw name
    // is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

std::string dumpSceneTree(const Node& root)
{
    std::string out;
    appendNode(out, root, 0);
    out += "\n";
    return out;
}

} // namespace engine
