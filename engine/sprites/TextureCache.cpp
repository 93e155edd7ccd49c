/*
 * Turns image names into shared textures, held in a map keyed by full path. addImage resolves the
 * name, reads the PNG's size, records the texture with its cooked file and only then calls the
 * installed loader. getCookedFile answers from that record, while readPixels works from the two
 * paths alone and never touches the map. Each finished entry holds one reference to its texture,
 * which the remove methods give back.
 */
#include "engine/sprites/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/RenderBackend.h"
#include "engine/sprites/CookedImage.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr const char* kModule = "textures";

std::string cookedFallback(const std::string& cooked, const std::string& why)
{
    return "cooked picture '" + cooked + "': " + why + "; reading its PNG";
}

} // namespace

TextureCache& TextureCache::getInstance()
{
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name)
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        logError(kModule, "image '%s' not found", name.c_str());
        return nullptr;
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end())
        return it->second.texture;

    ImageSize size;
    std::string error;
    if (!Image::readPngSize(path, size, error)) {
        logError(kModule, "image '%s': %s", name.c_str(), error.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(path, size.width, size.height);
    // Chosen before the backend loads it: the backend reads what getCookedFile says.
    Entry& entry = m_textures[path];
    // getCookedFile also compares this pointer, so it must be in place before the loader runs.
    entry.texture = texture;
    entry.cookedFile = chooseCookedFile(path, size.width, size.height);
    TextureLoader* loader = getTextureLoader();
    // With no loader installed the texture stays in the map with its size alone.
    if (loader && !loader->loadTexture(*texture, error)) {
        logError(kModule, "image '%s': %s", name.c_str(), error.c_str());
        // The entry holds no reference yet, so it goes without a release. Erasing it also lets a
        // later addImage try the file again instead of returning a texture that failed to load.
        m_textures.erase(path);
        return nullptr;
    }
    texture->retain();
    return texture;
}

std::string TextureCache::chooseCookedFile(const std::string& path, int width, int height) const
{
    if (m_cookedRoot.empty())
        return {};
    // With the resource root /res, /res/ui/a.png gives ui/a.png, while /other/a.png gives
    // ../other/a.png. A leading ".." means the file lies outside the root and has no place under
    // the cooked root.
    const fs::path relative = fs::path(path).lexically_relative(FileUtils::getInstance().getResourceRoot());
    if (relative.empty() || *relative.begin() == "..")
        return {};
    const std::string cooked = (fs::path(m_cookedRoot) / relative).replace_extension(".ktx2").string();
    std::error_code missing;
    const fs::file_time_type cookedTime = fs::last_write_time(cooked, missing);
    if (missing)
        return {};
    std::error_code unknown;
    const fs::file_time_type pngTime = fs::last_write_time(path, unknown);
    // Equal times pass. When the PNG's time cannot be read, the age test is skipped and the cooked
    // file is still considered.
    if (!unknown && cookedTime < pngTime) {
        logError(kModule, "%s", cookedFallback(cooked, "older than its PNG").c_str());
        return {};
    }
    ImageSize size;
    std::string error;
    if (!CookedImage::readSize(cooked, size, error)) {
        logError(kModule, "%s", cookedFallback(cooked, error).c_str());
        return {};
    }
    // The texture is created with the PNG's size, so pixels of another size would not fit it.
    if (size.width != width || size.height != height) {
        logError(kModule, "%s",
                 cookedFallback(cooked, formatString("%d x %d pixels, its PNG %d x %d", size.width, size.height,
                                                     width, height))
                     .c_str());
        return {};
    }
    return cooked;
}

std::string TextureCache::getCookedFile(const Texture2D& texture) const
{
    // A texture removed from the cache can share its path with a newer one; comparing the pointer
    // keeps it from being given the newer one's file.
    auto it = m_textures.find(texture.getPath());
    return it != m_textures.end() && it->second.texture == &texture ? it->second.cookedFile : std::string();
}

TexturePixels TextureCache::readPixels(const std::string& pngPath, const std::string& cookedPath)
{
    TexturePixels out;
    if (!cookedPath.empty()) {
        CookedImage cooked;
        std::string why;
        if (cooked.decode(cookedPath, why)) {
            out.width = cooked.getWidth();
            out.height = cooked.getHeight();
            out.rgba = cooked.takePixels();
            return out;
        }
        // Handed back instead of logged, and kept apart from `error`, so a caller can tell a
        // fallback that worked from a picture with no pixels.
        out.cookedError = cookedFallback(cookedPath, why);
    }
    Image image;
    if (image.decodePng(pngPath, out.error)) {
        out.width = image.getWidth();
        out.height = image.getHeight();
        out.rgba = image.takePixels();
    }
    return out;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const
{
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    // addImage never stores an empty path, so a name that cannot be resolved finds nothing.
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // The map is ordered by path, so finding a texture takes a walk over the entries. One that is
    // not held changes nothing.
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it)
        if (it->second.texture == texture) {
            it->second.texture->release();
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
    for (auto& [path, entry] : m_textures)
        entry.texture->release();
    m_textures.clear();
}

} // namespace engine
