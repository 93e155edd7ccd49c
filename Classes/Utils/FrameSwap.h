#pragma once
// A picture change that a loop makes over and over: the one-frame animation of
// CommonFunction::setNodeFrameName, made once and run again each time, so that a
// mob switching pictures for the whole play allocates nothing once it has begun.
// Copies share the animation; a copy run while another run of it is still going
// runs a fresh clone instead.

#include "engine/base/RefPtr.h"

#include <string>

namespace engine {
class Animate;
class Node;
} // namespace engine

class FrameSwap {
public:
    // Looks the frame up now; without it (one error line) the swap does nothing.
    explicit FrameSwap(const std::string& frameName);

    // Shows the frame on `node` from the next scheduler step, as setNodeFrameName does.
    void runOn(engine::Node* node) const;

private:
    engine::RefPtr<engine::Animate> animate;
};
