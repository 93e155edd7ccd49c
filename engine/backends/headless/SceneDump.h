#pragma once
// A JSON picture of a scene tree, for scripted runs and tests: per node its class,
// tag, z-order, world bounding box (design units), visibility, opacity, the frame
// name (sprites) or text (labels), whether it is enabled (menu items), and its
// children in drawing order. Always valid JSON: strings are escaped, and a number
// that is not finite (a node a broken file placed at NaN) is written as null.

#include <string>

namespace engine {

class Node;

std::string dumpSceneTree(const Node& root);
// The node's class name without the engine's namespace ("Sprite", "GameLayer").
std::string describeClass(const Node& node);

} // namespace engine
