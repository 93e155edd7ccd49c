#include "engine/backends/headless/HeadlessBackend.h"

#include "engine/renderer/DrawList.h"
#include "engine/sprites/Texture2D.h"

#include <cassert>

namespace engine {

void HeadlessBackend::render(const DrawList& list)
{
    // A drawing backend reads each texture to upload it; a node that hands over one it
    // does not hold shows here (AddressSanitizer reports the read of a released one).
    for ([[maybe_unused]] const DrawList::Command& command : list.getCommands())
        assert(!command.texture || command.texture->getPixelsWide() > 0);
    ++m_frames;
}

bool HeadlessBackend::readFrame(FramePixels& frame, std::string& error)
{
    frame = FramePixels{};
    error = "headless frames have no pixels";
    return false;
}

} // namespace engine
