#pragma once
// Gets textures into GL, the desktop backend's texture loader: loading a new
// texture of the cache starts decoding its image on a worker thread (a few at a
// time, so decoded pixels waiting for the GPU stay bounded), and the main thread
// uploads each one when it is ready or, at the latest, when a frame comes to the
// first draw with it. That draw waits for its own texture only: what the frame drew
// before it is flushed first, so the driver rasterises those layers while the rest
// is uploaded (a launch's first frame overlaps its uploads), and textures the frame
// does not draw keep being uploaded between frames. A cooked texture comes a strip
// at a time (see StripDecoder), each uploaded as it is decompressed; the texture
// waited for goes first, and while the main thread waits for its next strip it
// uploads those of the others, so that their decoders keep going. A PNG comes
// whole, and its pixels are freed as soon as they are uploaded. Textures that only
// the uploader still holds (the cache dropped them) have their GL texture deleted.
//
// The worker threads only decode a file into their own buffers (the cooked file the
// texture cache chose, else the PNG); they touch no engine object, and the main
// thread collects their results, logs their errors and uploads. A cooked file that
// turns out broken is read again, as a whole, with its PNG.

#include "engine/backends/desktop/GLFunctions.h"
#include "engine/backends/desktop/StripDecoder.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureLoader.h"
#include "engine/sprites/TextureCache.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class TextureUploader : public TextureLoader {
public:
    // `decodeThreads`: how many images may be decoded at the same time (at least 1, at
    // most the cores the process may run on).
    TextureUploader(const GLFunctions& gl, unsigned decodeThreads);
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;
    // Waits for running decodes, deletes every GL texture.
    ~TextureUploader() override;

    // Starts the decode of `texture`'s file; true, as failures show when it is
    // first drawn (logged once).
    bool loadTexture(Texture2D& texture, std::string& error) override;

    // Uploads what has been decoded so far, waiting for nothing.
    void uploadDecoded();
    // The GL texture to draw `texture` with, its sampling current: when it is not
    // uploaded yet, the draws issued so far are flushed, then it is waited for and
    // uploaded, and the bound texture is left as it was. 0 when it cannot be loaded
    // (logged once).
    GLuint drawableHandle(const Texture2D& texture);
    // Waits for and uploads everything still being decoded.
    void finishAll();
    // Deletes the GL textures that nothing but the uploader holds.
    void collectUnused();

    std::size_t getTextureCount() const { return m_textures.size(); }
    // Bytes of pixels in GL textures (4 per pixel).
    std::size_t getUploadedBytes() const { return m_uploadedBytes; }

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        // While started and not yet collected, one of the two: the strips of the cooked
        // file the cache chose, or the whole pixels of the PNG.
        std::unique_ptr<StripDecoder> strips;
        std::future<TexturePixels> decode;
        GLuint filling = 0; // the GL texture the strips go into, until the last
        bool sized = false; // the cooked file's size has been read
        int width = 0;      // of `filling`, pixels
        int height = 0;
        bool started = false;
        bool done = false; // uploaded, or failed and reported
    };

    // Starts the decode of `entry`'s file; `policy` is the PNG decode's.
    void startReading(Entry& entry, std::launch policy) const;
    Entry* find(const Texture2D* texture);
    void pollFinished();
    void startQueued();
    // Waits for `entry` to be decoded and uploads it.
    void complete(Entry& entry);
    // Uploads the strips of `entry` that are decompressed (with `wait`, at least the next
    // one); true when there was one. Past the last the texture is done; a broken cooked
    // file is read again with its PNG, as a whole.
    bool advanceStrips(Entry& entry, bool wait);
    // The same for every cooked texture in flight, without waiting.
    bool advanceAllStrips();
    // A GL texture of `width` x `height` pixels for `entry`'s strips, in place of any it had.
    void allocate(Entry& entry, int width, int height);
    // The GL storage of one cooked texture not yet sized, from its PNG's size (which its
    // cooked file holds): the main thread does that while it would otherwise wait for a
    // strip. False when there is none.
    bool allocateAhead();
    void finish(Entry& entry);
    void upload(Texture2D& texture, const std::uint8_t* pixels, int width, int height);
    // A new GL texture for `texture`, bound, its sampling set; no pixels yet.
    GLuint createTexture(Texture2D& texture);
    void ensureUploaded(const Texture2D* texture);
    // Sets the bound GL texture's filters from `texture`'s sampling.
    void applySampling(Texture2D& texture);

    const GLFunctions& m_gl;
    unsigned m_decodeThreads;
    unsigned m_inFlight = 0;
    std::vector<Entry> m_textures;
    std::size_t m_uploadedBytes = 0;
};

} // namespace engine
