#pragma once
// Loads each image file once and hands out the same texture for it.
//
// The cache reads only the PNG header; the installed render backend is then given
// each new texture to load what drawing needs (headless it needs nothing more).

#include <map>
#include <string>

namespace engine {

class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();

    // The texture of an image file found through the file lookup; null and one
    // error line naming the file when it is missing or not a PNG.
    Texture2D* addImage(const std::string& name);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> m_textures; // by full path, retained
};

} // namespace engine
