#include "engine/backends/headless/SceneDump.h"

#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {

void appendEscaped(std::string& out, const std::string& text)
{
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// JSON has no NaN or infinity; a node that a broken file placed at one is null.
void appendNumber(std::string& out, float value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    out += buffer;
}

void appendNode(std::string& out, const Node& node, int depth)
{
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const Rect box = node.getParent()
                         ? node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox())
                         : node.getBoundingBox();
    out += indent + "{\"class\": ";
    appendEscaped(out, describeClass(node));
    out += ", \"tag\": " + std::to_string(node.getTag());
    out += ", \"z\": " + std::to_string(node.getLocalZOrder());
    out += ", \"box\": [";
    appendNumber(out, box.origin.x);
    out += ", ";
    appendNumber(out, box.origin.y);
    out += ", ";
    appendNumber(out, box.size.width);
    out += ", ";
    appendNumber(out, box.size.height);
    out += "], \"visible\": ";
    out += node.isVisible() ? "true" : "false";
    out += ", \"opacity\": " + std::to_string(node.getOpacity());
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        if (sprite->getSpriteFrame() && !sprite->getSpriteFrame()->getName().empty()) {
            out += ", \"frame\": ";
            appendEscaped(out, sprite->getSpriteFrame()->getName());
        }
    }
    std::string extra = node.describeForDump();
    if (!extra.empty())
        out += ", " + extra;

    std::vector<const Node*> children(node.getChildren().begin(), node.getChildren().end());
    if (auto* transition = dynamic_cast<const TransitionScene*>(&node)) {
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
