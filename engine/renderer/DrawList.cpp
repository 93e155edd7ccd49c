/*
 * Gathers quads in one growing array and records which run of it belongs to which texture, program
 * and blend function. A request that matches the last command extends it; any other starts a new
 * command at the current quad count.
 */
#include "engine/renderer/DrawList.h"

namespace engine {

void DrawList::clear()
{
    m_quadCount = 0;
    m_commands.clear();
}

Quad* DrawList::allocateQuads(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                              std::size_t count)
{
    // The vector's size serves as capacity, and m_quadCount says how much is in use. Growing may
    // move the storage, so a pointer returned earlier must not be used after another call.
    if (m_quadCount + count > m_quads.size())
        m_quads.resize(std::max(m_quads.size() * 2, m_quadCount + count));
    if (!m_commands.empty()) {
        Command& last = m_commands.back();
        if (last.texture == texture && last.program == program && last.blend == blend) {
            last.quadCount += count;
            Quad* room = m_quads.data() + m_quadCount;
            m_quadCount += count;
            return room;
        }
    }
    m_commands.push_back(Command{texture, program, blend, m_quadCount, count});
    Quad* room = m_quads.data() + m_quadCount;
    m_quadCount += count;
    return room;
}

} // namespace engine
