#pragma once
// Loads each image file once and hands out the same texture for it.
//
// Headless, only the PNG header is read. When a loader is installed (the drawing
// backend does), it fills in what drawing needs, such as the decoded pixels.

#include <functional>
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

    // Called for every new texture with its full path; false rejects the file.
    using Loader = std::function<bool(Texture2D& texture, std::string& error)>;
    void setLoader(Loader loader) { m_loader = std::move(loader); }

private:
    TextureCache() = default;
    std::map<std::string, Texture2D*> m_textures; // by full path, retained
    Loader m_loader;
};

} // namespace engine
