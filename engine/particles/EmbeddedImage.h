#pragma once
// Images carried inside data files as text: base64 of a PNG, usually gzip- or
// zlib-compressed first (the particle designers' `textureImageData`).

#include <string>

namespace engine {

class Texture2D;

class EmbeddedImage {
public:
    // A texture with the decoded, premultiplied pixels, named `name`; null with
    // `error` set when the text is not such an image.
    static Texture2D* decode(const std::string& base64Text, const std::string& name, std::string& error);
};

} // namespace engine
