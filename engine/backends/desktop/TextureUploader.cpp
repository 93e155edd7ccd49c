#include "engine/backends/desktop/TextureUploader.h"

#include "engine/base/Log.h"
#include "engine/renderer/DrawList.h"
#include "engine/sprites/Image.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <chrono>

namespace engine {

TextureUploader::Decoded TextureUploader::decode(const std::string& path)
{
    Image image;
    Decoded result;
    if (image.decodePng(path, result.error)) {
        result.width = image.getWidth();
        result.height = image.getHeight();
        result.pixels = image.takePixels();
    }
    return result;
}

TextureUploader::TextureUploader(const GLFunctions& gl, unsigned decodeThreads)
    : m_gl(gl), m_decodeThreads(std::max(1u, decodeThreads))
{
}

TextureUploader::~TextureUploader()
{
    for (Entry& entry : m_textures) {
        if (entry.decode.valid())
            entry.decode.wait();
        const GLuint name = entry.texture->getBackendHandle();
        if (name) {
            m_gl.DeleteTextures(1, &name);
            entry.texture->setBackendHandle(0);
        }
    }
}

bool TextureUploader::startDecode(Texture2D& texture)
{
    Entry entry;
    entry.texture = &texture;
    m_textures.push_back(std::move(entry));
    startQueued();
    return true;
}

TextureUploader::Entry* TextureUploader::find(const Texture2D* texture)
{
    for (Entry& entry : m_textures)
        if (entry.texture.get() == texture)
            return &entry;
    return nullptr;
}

void TextureUploader::startQueued()
{
    for (Entry& entry : m_textures) {
        if (m_inFlight >= m_decodeThreads)
            return;
        if (entry.started || entry.done)
            continue;
        entry.decode = std::async(std::launch::async, &TextureUploader::decode, entry.texture->getPath());
        entry.started = true;
        ++m_inFlight;
    }
}

void TextureUploader::pollFinished()
{
    for (Entry& entry : m_textures)
        if (entry.decode.valid() && entry.decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            complete(entry);
    startQueued();
}

void TextureUploader::complete(Entry& entry)
{
    Decoded decoded = entry.decode.get();
    --m_inFlight;
    entry.done = true;
    Texture2D& texture = *entry.texture;
    if (!decoded.error.empty() || decoded.pixels.empty()) {
        logError("textures", "image '%s': %s", texture.getPath().c_str(),
                 decoded.error.empty() ? "no pixels" : decoded.error.c_str());
        return;
    }
    texture.setPixels(std::move(decoded.pixels));
    upload(texture, texture.getPixels().data(), decoded.width, decoded.height);
    texture.releasePixels();
}

void TextureUploader::upload(Texture2D& texture, const std::uint8_t* pixels, int width, int height)
{
    GLuint name = 0;
    m_gl.GenTextures(1, &name);
    m_gl.BindTexture(GL_TEXTURE_2D, name);
    applySampling(texture);
    // Sizes need not be powers of two: ES 2.0 allows that with clamping and no mipmaps.
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture.setBackendHandle(name);
    m_uploadedBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void TextureUploader::applySampling(Texture2D& texture)
{
    texture.takeSamplingChange();
    const GLint filter = texture.isAntiAliased() ? GL_LINEAR : GL_NEAREST;
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void TextureUploader::ensureUploaded(const Texture2D* wanted)
{
    Entry* entry = find(wanted);
    if (!entry) {
        // Made before the renderer was installed, or built from pixels by a node.
        Entry added;
        added.texture = const_cast<Texture2D*>(wanted);
        m_textures.push_back(std::move(added));
        entry = &m_textures.back();
        Texture2D& texture = *entry->texture;
        if (!texture.getPixels().empty()) {
            upload(texture, texture.getPixels().data(), texture.getPixelsWide(), texture.getPixelsHigh());
            texture.releasePixels();
            entry->done = true;
            return;
        }
    }
    if (entry->done)
        return;
    if (!entry->started) {
        entry->decode = std::async(std::launch::deferred, &TextureUploader::decode, entry->texture->getPath());
        entry->started = true;
        ++m_inFlight;
    }
    complete(*entry);
}

void TextureUploader::prepare(const DrawList& list)
{
    pollFinished();
    for (const DrawList::Command& command : list.getCommands()) {
        if (!command.texture)
            continue;
        // The list only reads its textures; their GL side is the uploader's to keep current.
        auto& texture = const_cast<Texture2D&>(*command.texture);
        if (!texture.getBackendHandle()) {
            ensureUploaded(&texture);
        } else if (texture.takeSamplingChange()) {
            m_gl.BindTexture(GL_TEXTURE_2D, texture.getBackendHandle());
            applySampling(texture);
        }
    }
    startQueued();
}

void TextureUploader::finishAll()
{
    for (std::size_t i = 0; i < m_textures.size(); ++i) {
        startQueued();
        if (m_textures[i].decode.valid())
            complete(m_textures[i]);
    }
    pollFinished();
}

void TextureUploader::collectUnused()
{
    for (std::size_t i = 0; i < m_textures.size();) {
        Entry& entry = m_textures[i];
        if (!entry.done || entry.texture->getReferenceCount() > 1) {
            ++i;
            continue;
        }
        const GLuint name = entry.texture->getBackendHandle();
        if (name) {
            m_gl.DeleteTextures(1, &name);
            entry.texture->setBackendHandle(0);
            m_uploadedBytes -= static_cast<std::size_t>(entry.texture->getPixelsWide())
                               * static_cast<std::size_t>(entry.texture->getPixelsHigh()) * 4;
        }
        std::swap(entry, m_textures.back());
        m_textures.pop_back();
    }
}

} // namespace engine
