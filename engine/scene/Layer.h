#pragma once
// A window-sized node placed by its bottom-left corner that passes its colour and
// opacity on to its children; the usual parent of a screen's content and menus.

#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

} // namespace engine
