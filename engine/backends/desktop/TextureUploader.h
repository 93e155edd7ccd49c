#pragma once
// Gets textures into GL: loading a new texture of the cache starts decoding its image
// on a worker thread (a few at a time, so decoded pixels waiting for the GPU stay
// bounded), and the main thread uploads each one when it is ready or, at the
// latest, when a frame first draws with it. Decoded pixels are freed as soon as
// they are uploaded. Textures that only the uploader still holds (the cache
// dropped them) have their GL texture deleted.
//
// The worker threads only decode a file into their own buffer; they touch no
// engine object, and the main thread collects their results.

#include "engine/backends/desktop/GLFunctions.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace engine {

class DrawList;
class Texture2D;

class TextureUploader {
public:
    // `decodeThreads`: how many images may be decoded at the same time (at least 1).
    TextureUploader(const GLFunctions& gl, unsigned decodeThreads);
    TextureUploader(const TextureUploader&) = delete;
    TextureUploader& operator=(const TextureUploader&) = delete;
    // Waits for running decodes, deletes every GL texture.
    ~TextureUploader();

    // Starts the decode of `texture`'s file; true, as failures show at upload.
    bool startDecode(Texture2D& texture);

    // Uploads what has been decoded, then waits for and uploads every texture
    // `list` draws with; one that cannot be loaded keeps no GL texture (logged once).
    void prepare(const DrawList& list);
    // Waits for and uploads everything still being decoded.
    void finishAll();
    // Deletes the GL textures that nothing but the uploader holds.
    void collectUnused();

    std::size_t getTextureCount() const { return m_textures.size(); }
    // Bytes of pixels in GL textures (4 per pixel).
    std::size_t getUploadedBytes() const { return m_uploadedBytes; }

private:
    struct Decoded {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        std::string error;
    };
    struct Entry {
        RefPtr<Texture2D> texture;
        std::future<Decoded> decode; // valid while started and not yet collected
        bool started = false;
        bool done = false; // uploaded, or failed and reported
    };

    // Runs on a worker thread: reads only the file it is given.
    static Decoded decode(const std::string& path);
    Entry* find(const Texture2D* texture);
    void pollFinished();
    void startQueued();
    void complete(Entry& entry);
    void upload(Texture2D& texture, const std::uint8_t* pixels, int width, int height);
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
