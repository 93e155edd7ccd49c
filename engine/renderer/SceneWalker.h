#pragma once
// Walks a scene in drawing order (engine/scene/DrawingOrder.h) and lets every
// visible node draw into a queue.
// A transition draws its outgoing and incoming scenes, whichever is shown, under
// its fade layer.

namespace engine {

class Node;
class RenderQueue;

void drawScene(const Node& root, RenderQueue& queue);

} // namespace engine
