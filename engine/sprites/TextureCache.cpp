#include "engine/sprites/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        logError("textures", "image '%s' not found", name.c_str());
        return nullptr;
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end())
        return it->second;

    ImageSize size;
    std::string error;
    if (!Image::readPngSize(path, size, error)) {
        logError("textures", "image '%s': %s", name.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(path, size.width, size.height);
    RenderBackend* backend = getRenderBackend();
    if (backend && !backend->loadTexture(*texture, error)) {
        logError("textures", "image '%s': %s", name.c_str(), error.c_str());
        return nullptr;
    }
    texture->retain();
    m_textures[path] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        if (it->second == texture) {
            it->second->release();
            m_textures.erase(it);
            return;
        }
}

void TextureCache::removeTextureForKey(const std::string& name)
{
    if (Texture2D* texture = getTextureForKey(name))
        removeTexture(texture);
}

void TextureCache::removeAllTextures()
{
    for (auto& [path, texture] : m_textures)
        texture->release();
    m_textures.clear();
}

} // namespace engine
