#include "Utils/FrameSwap.h"

#include "Utils/CommonFunction.h"

#include "engine/actions/Animate.h"
#include "engine/scene/Node.h"

FrameSwap::FrameSwap(const std::string& frameName) : animate(CommonFunction::createNodeFrameAnimate(frameName.c_str()))
{
}

void FrameSwap::runOn(engine::Node* node) const
{
    if (!node || !animate)
        return;
    // Held only here: no run of it is going on, so it can start again.
    if (animate->getReferenceCount() == 1)
        node->runAction(animate.get());
    else
        node->runAction(animate->clone());
}
