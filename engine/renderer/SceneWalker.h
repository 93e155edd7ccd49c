#pragma once
// Walks a scene in drawing order and lets every visible node draw into a queue:
// children below z-order 0 before their parent, then the parent, then the rest.
// A transition draws its outgoing and incoming scenes, whichever is shown, under
// its fade layer.

namespace engine {

class Node;
class RenderQueue;

void drawScene(const Node& root, RenderQueue& queue);

} // namespace engine
