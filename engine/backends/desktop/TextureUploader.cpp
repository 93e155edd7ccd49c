/*
 * Turns image files into GL textures, decoding in the background where threads exist and making
 * the GL calls on the main thread. loadTexture adds an entry to m_textures, and startQueued starts
 * it once fewer than m_decodeThreads are in flight. pollFinished takes what is ready, while
 * drawableHandle goes through ensureUploaded and complete to wait for one texture. Each start adds
 * one to m_inFlight, and finish or complete takes it off again. A texture gets its handle only
 * when all its pixels are in place.
 */
#include "engine/backends/desktop/TextureUploader.h"

#include "engine/base/Log.h"
#include "engine/sprites/Texture2D.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace engine {

namespace {

// A browser build has no threads: its images decode on the main thread when first needed.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBackgroundDecode = std::launch::deferred;
#else
constexpr std::launch kBackgroundDecode = std::launch::async;
#endif

// More decodes than cores only take turns, each holding its pixels meanwhile.
unsigned usableCores()
{
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
    return std::thread::hardware_concurrency();
}

} // namespace

// usableCores may give 0 when the count is unknown; the inner max then keeps clamp's upper bound
// from falling below its lower one, which is undefined behaviour. With 4 usable cores, a request
// for 8 gives 4 and a request for 0 gives 1.
TextureUploader::TextureUploader(const GLFunctions& gl, unsigned decodeThreads)
    : m_gl(gl), m_decodeThreads(std::clamp(decodeThreads, 1u, std::max(1u, usableCores())))
{
}

TextureUploader::~TextureUploader()
{
    for (Entry& entry : m_textures) {
        entry.strips.reset();
        if (entry.decode.valid())
            entry.decode.wait();
        if (entry.filling)
            m_gl.DeleteTextures(1, &entry.filling);
        // The texture may outlive the uploader, so its handle is cleared too and does not name a
        // deleted GL texture.
        const GLuint name = entry.texture->getBackendHandle();
        if (name) {
            m_gl.DeleteTextures(1, &name);
            entry.texture->setBackendHandle(0);
        }
    }
}

// Leaves the entry holding either strips or a future. Being const, it cannot count the start, so
// the caller adds one to m_inFlight.
void TextureUploader::startReading(Entry& entry, std::launch policy) const
{
    // Asked here, on the main thread: the workers get only the paths.
    std::string cooked = TextureCache::getInstance().getCookedFile(*entry.texture);
    if (!cooked.empty())
        entry.strips = std::make_unique<StripDecoder>(std::move(cooked));
    else
        entry.decode = std::async(policy, &TextureCache::readPixels, entry.texture->getPath(), std::string());
    entry.started = true;
}

bool TextureUploader::loadTexture(Texture2D& texture, std::string&)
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
        // finish and complete call this again when a slot comes free, so entries left over here
        // get their turn then.
        if (m_inFlight >= m_decodeThreads)
            return;
        if (entry.started || entry.done)
            continue;
        startReading(entry, kBackgroundDecode);
        ++m_inFlight;
    }
}

void TextureUploader::pollFinished()
{
    // A deferred decode reports deferred here, not ready, so it stays untouched until complete
    // asks for its result.
    for (Entry& entry : m_textures)
        if (entry.strips)
            advanceStrips(entry, false);
        else if (entry.decode.valid() && entry.decode.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            complete(entry);
    startQueued();
}

// Without a ready strip of its own it tries, in order, the other textures' strips, then one
// allocation ahead, and only then blocks. If the cooked file proves broken, the loop ends with a
// future in place of the strips, and the code below it collects the PNG.
void TextureUploader::complete(Entry& entry)
{
    // Its own strips first: the frame waiting for it draws the sooner.
    while (entry.strips)
        if (!advanceStrips(entry, false) && !advanceAllStrips() && !allocateAhead())
            advanceStrips(entry, true);
    if (entry.done)
        return;
    TexturePixels decoded = entry.decode.get();
    --m_inFlight;
    // Set before the result is checked, so a failed image is logged once and later draws return
    // early.
    entry.done = true;
    // The next decode runs while this one is uploaded.
    startQueued();
    Texture2D& texture = *entry.texture;
    if (!decoded.cookedError.empty())
        logError("textures", "%s", decoded.cookedError.c_str());
    if (!decoded.error.empty() || decoded.rgba.empty()) {
        logError("textures", "image '%s': %s", texture.getPath().c_str(),
                 decoded.error.empty() ? "no pixels" : decoded.error.c_str());
        return;
    }
    // Straight from the decoder's buffer; it is freed as this returns.
    upload(texture, decoded.rgba.data(), decoded.width, decoded.height);
}

bool TextureUploader::advanceAllStrips()
{
    bool advanced = false;
    for (Entry& entry : m_textures)
        if (entry.strips && advanceStrips(entry, false))
            advanced = true;
    return advanced;
}

bool TextureUploader::advanceStrips(Entry& entry, bool wait)
{
    using Progress = StripDecoder::Progress;
    StripDecoder& strips = *entry.strips;
    std::string error;
    Progress progress = Progress::Ready;
    if (!entry.sized) {
        int width = 0;
        int height = 0;
        progress = strips.size(width, height, error, wait);
        if (progress == Progress::Waiting)
            return false;
        if (progress == Progress::Ready) {
            entry.sized = true;
            // Storage from allocateAhead is kept when its size fits, and replaced otherwise.
            if (!entry.filling || width != entry.width || height != entry.height)
                allocate(entry, width, height);
        }
    }
    bool advanced = false;
    StripDecoder::Strip strip;
    while (progress == Progress::Ready) {
        // With wait this blocks for the first strip at most: once one is uploaded, the rest are
        // taken only if ready.
        progress = strips.take(strip, error, wait && !advanced);
        if (progress == Progress::Ready) {
            m_gl.BindTexture(GL_TEXTURE_2D, entry.filling);
            m_gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, strip.firstRow, entry.width, strip.rows, GL_RGBA,
                               GL_UNSIGNED_BYTE, strip.pixels);
            entry.texture->measureOpacity(strip.pixels, entry.width, entry.height, strip.firstRow, strip.rows);
            advanced = true;
        }
    }
    if (progress == Progress::Waiting)
        return advanced;
    if (progress == Progress::Finished) {
        finish(entry);
        return true;
    }
    // Broken after all: its PNG, read whole; the cooked file's fault is logged with it.
    if (entry.filling)
        m_gl.DeleteTextures(1, &entry.filling);
    entry.filling = 0;
    entry.strips.reset();
    Texture2D& texture = *entry.texture;
    // The entry keeps its place in m_inFlight, which complete gives back after the PNG.
    entry.decode = std::async(kBackgroundDecode, &TextureCache::readPixels, texture.getPath(),
                              TextureCache::getInstance().getCookedFile(texture));
    return true;
}

void TextureUploader::allocate(Entry& entry, int width, int height)
{
    if (entry.filling)
        m_gl.DeleteTextures(1, &entry.filling);
    entry.filling = createTexture(*entry.texture);
    entry.width = width;
    entry.height = height;
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

bool TextureUploader::allocateAhead()
{
    for (Entry& entry : m_textures) {
        // Skips entries that are finished, already have storage or are being read whole. One still
        // queued qualifies if it has a cooked file.
        if (entry.done || entry.filling || entry.decode.valid())
            continue;
        if (!entry.strips && TextureCache::getInstance().getCookedFile(*entry.texture).empty())
            continue;
        allocate(entry, entry.texture->getPixelsWide(), entry.texture->getPixelsHigh());
        return true;
    }
    return false;
}

// advanceStrips calls this while it holds a reference to the decoder, which the reset destroys, so
// it must not touch the strips afterwards.
void TextureUploader::finish(Entry& entry)
{
    entry.strips.reset();
    entry.texture->setBackendHandle(entry.filling);
    entry.filling = 0;
    // Four bytes a pixel: 256 x 128 adds 131072. Widening first keeps the product out of int.
    m_uploadedBytes += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height) * 4;
    --m_inFlight;
    entry.done = true;
    startQueued();
}

void TextureUploader::upload(Texture2D& texture, const std::uint8_t* pixels, int width, int height)
{
    const GLuint name = createTexture(texture);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture.measureOpacity(pixels, width, height, 0, height);
    texture.setBackendHandle(name);
    m_uploadedBytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

GLuint TextureUploader::createTexture(Texture2D& texture)
{
    GLuint name = 0;
    m_gl.GenTextures(1, &name);
    // The parameters below and the caller's TexImage2D apply to whatever is bound, so the new
    // texture stays bound on return.
    m_gl.BindTexture(GL_TEXTURE_2D, name);
    applySampling(texture);
    // Sizes need not be powers of two: ES 2.0 allows that with clamping and no mipmaps.
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

void TextureUploader::applySampling(Texture2D& texture)
{
    // Takes the pending change, as the filters are set here anyway; otherwise drawableHandle would
    // set them again.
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
        // The main thread would wait anyway, so a PNG is decoded on it, inside complete's get.
        // This start ignores the limit: with 2 of 2 in flight it makes 3, and startQueued holds
        // back until the count is below 2.
        startReading(*entry, std::launch::deferred);
        ++m_inFlight;
    }
    complete(*entry);
}

void TextureUploader::uploadDecoded()
{
    pollFinished();
}

GLuint TextureUploader::drawableHandle(const Texture2D& drawn)
{
    // The list only reads its textures; their GL side is the uploader's to keep current.
    auto& texture = const_cast<Texture2D&>(drawn);
    if (const GLuint name = texture.getBackendHandle()) {
        if (texture.takeSamplingChange()) {
            m_gl.BindTexture(GL_TEXTURE_2D, name);
            applySampling(texture);
        }
        return name;
    }
    m_gl.Flush();
    GLint bound = 0;
    // Uploading binds other textures, so the caller's binding is kept here and put back below.
    m_gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    ensureUploaded(&texture);
    m_gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    startQueued();
    return texture.getBackendHandle();
}

void TextureUploader::finishAll()
{
    for (std::size_t i = 0; i < m_textures.size(); ++i) {
        startQueued();
        if (m_textures[i].strips || m_textures[i].decode.valid())
            complete(m_textures[i]);
    }
    pollFinished();
}

void TextureUploader::collectUnused()
{
    for (std::size_t i = 0; i < m_textures.size();) {
        Entry& entry = m_textures[i];
        // The uploader's own RefPtr is one reference, so a count of 1 means nobody else holds the
        // texture. Unfinished entries stay, whatever their count.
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
        // The last entry fills the gap, so i stays put and looks at it next. This changes the
        // order of the list.
        std::swap(entry, m_textures.back());
        m_textures.pop_back();
    }
}

} // namespace engine
