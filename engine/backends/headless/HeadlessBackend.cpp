#include "engine/backends/headless/HeadlessBackend.h"

#include "engine/renderer/SceneWalker.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Texture2D.h"

#include <cassert>

namespace engine {

void HeadlessBackend::drawFrame(const Scene& scene)
{
    m_drawList.clear();
    drawScene(scene, m_drawList);
    // A drawing backend reads each texture to upload it; a node that hands over one it
    // does not hold shows here (AddressSanitizer reports the read of a released one).
    for ([[maybe_unused]] const DrawList::Command& command : m_drawList.getCommands())
        assert(!command.texture || command.texture->getPixelsWide() > 0);
    ++m_frames;
}

bool HeadlessBackend::readFrame(FramePixels& frame, std::string& error)
{
    frame = FramePixels{};
    error = "headless frames have no pixels";
    return false;
}

bool HeadlessBackend::loadTexture(Texture2D&, std::string&)
{
    return true;
}

bool HeadlessBackend::linkProgram(const GLProgram&, std::uint32_t& handle, std::string&)
{
    handle = 0;
    return true;
}

} // namespace engine
