#pragma once
// Loads each image file once and hands out the same texture for it.
//
// The cache reads only the PNG header; the installed render backend is then given
// each new texture to load what drawing needs (headless it needs nothing more):
// its pixels from getCookedFile() when that names one, else from readPixels().
//
// Pictures may come cooked (see CookedImage): with a cooked root set, the picture
// <resource root>/<path>.png is read from <cooked root>/<path>.ktx2 when that file
// exists, is not older than the PNG and holds a picture of the PNG's size. A stale,
// broken or other-sized cooked file is one error line naming it and why, and the PNG
// is read; without one the PNG is read silently.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A texture's pixels as a drawing backend uploads them.
struct TexturePixels {
    std::vector<std::uint8_t> rgba; // width x height x 4 bytes, premultiplied, top row first
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    std::string error;              // why there are no pixels
    std::string cookedError;        // the line to log when the cooked file failed and the PNG was read
};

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

    // An absolute folder; "" (the default) reads the PNGs alone. Textures already
    // made keep the file they were given.
    void setCookedRoot(const std::string& dir) { m_cookedRoot = dir; }
    const std::string& getCookedRoot() const { return m_cookedRoot; }
    // The cooked file `texture` is read from; "" for its PNG.
    std::string getCookedFile(const Texture2D& texture) const;

    // The pixels of `pngPath`, from `cookedPath` unless that is "" or turns out broken
    // (then from the PNG, with `cookedError` set). Reads only the two files, so any
    // thread may call it.
    static TexturePixels readPixels(const std::string& pngPath, const std::string& cookedPath);

private:
    struct Entry {
        Texture2D* texture; // retained
        std::string cookedFile;
    };

    TextureCache() = default;
    // The cooked file to read for the PNG at `path` of `width` x `height` pixels, or "".
    std::string chooseCookedFile(const std::string& path, int width, int height) const;

    std::map<std::string, Entry> m_textures; // by full path
    std::string m_cookedRoot;
};

} // namespace engine
