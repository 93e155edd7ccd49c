#pragma once
// Finding nodes of the running scene as a player sees them, for scripts and
// for code that plays the game.
//
// A node is seen when it and every ancestor are visible and its displayed
// opacity is not 0 (an invisible camera anchor or a faded-out mark is not
// seen). The walk starts at the running scene and keeps to its own tree: the
// scenes inside a fade transition are not searched, so what the next screen
// shows is found once the transition is over and that screen takes touches.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The seen node drawn last (topmost) that shows `frameName`: a sprite whose frame
// has that name, which is also how a menu item's shown image is found. Null when none.
engine::Node* findTopmostFrame(const engine::Node& root, const std::string& frameName);
// Whether any node under `root` shows the frame, seen or not.
bool hasFrame(const engine::Node& root, const std::string& frameName);
// The seen label drawn last that shows exactly `text`, or null.
engine::Node* findSeenText(const engine::Node& root, const std::string& text);
// The texts of all seen labels, in drawing order (for messages).
std::vector<std::string> seenTexts(const engine::Node& root);
// Each step the first child with that tag; null when a step finds none, with
// `missing` set to the index of that step.
engine::Node* findByTagPath(const engine::Node& root, const std::vector<int>& tags, std::size_t& missing);

// The centre of the node's bounding box in window coordinates (design units).
engine::Vec2 windowCentre(const engine::Node& node);
// The running scene's class, or the class of its child with tag 1 for a scene
// that holds a layer ("ClearLayer"); runningSceneIs accepts either name.
std::string describeRunningScene();
bool runningSceneIs(const std::string& className);
