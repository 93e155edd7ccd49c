/*
 * Keeps a count of live holders for each plist name, shared by all ScreenSheet objects, and
 * unloads the frames and texture when that count runs out.
 */
#include "Utils/ScreenSheet.h"

#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

#include <map>
#include <utility>

namespace {

std::map<std::string, int>& holders()
{
    static std::map<std::string, int> count;
    return count;
}

} // namespace

ScreenSheet::ScreenSheet(std::string plist, std::string texture) : m_plist(std::move(plist)), m_texture(std::move(texture))
{
    ++holders()[m_plist];
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(m_plist);
}

ScreenSheet::~ScreenSheet()
{
    auto it = holders().find(m_plist);
    // With two holders the count drops from 2 to 1 and the sheet stays; the next destructor
    // reaches 0 and unloads.
    if (it != holders().end() && --it->second > 0)
        return;
    if (it != holders().end())
        holders().erase(it);
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(m_plist);
    engine::TextureCache::getInstance().removeTextureForKey(m_texture);
}
