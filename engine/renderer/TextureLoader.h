#pragma once
// What gets a texture's pixels to where they are drawn: a drawing backend gives one
// to the install (see RenderBackend.h), and the texture cache hands it every
// texture it makes. Without one, textures are only measured (their PNG header).

#include <string>

namespace engine {

class Texture2D;

class TextureLoader {
public:
    virtual ~TextureLoader() = default;
    // Once for every texture the cache makes (its full path and the size in its PNG
    // header are set); false, with `error` set, rejects the file.
    virtual bool loadTexture(Texture2D& texture, std::string& error) = 0;
};

} // namespace engine
