/*
 * Queues capture requests until a frame has been drawn, then reads and encodes that frame once and
 * writes the same PNG bytes for each waiting request. When frames cannot be read, a request is
 * failed through the scheduler instead, so its call-back does not run inside the call that made
 * it. The queue is swapped out before it is served or failed.
 */
#include "engine/renderer/ScreenCapture.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

#include <png.h>

#include <filesystem>
#include <memory>

namespace engine {

namespace {

constexpr const char* kModule = "capture";

// Gives the path reported to the call-back, tidied as text without touching the disk: "a/../b.png"
// becomes "b.png" under the writable path. The write itself is given the file name as requested,
// not this path.
std::string fullPathOf(const std::string& fileName)
{
    const std::filesystem::path given(fileName);
    if (given.is_absolute())
        return given.lexically_normal().string();
    return (std::filesystem::path(FileUtils::getInstance().getWritablePath()) / given).lexically_normal().string();
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Needed although there is nothing to flush: given a null flush function, libpng uses its default,
// which treats the io pointer as a FILE*.
void flushNothing(png_structp) {}

} // namespace

void captureScreen(CaptureCallback done, const std::string& fileName)
{
    ScreenCapture::getInstance().request(std::move(done), fileName);
}

ScreenCapture& ScreenCapture::getInstance()
{
    static ScreenCapture capture;
    return capture;
}

void ScreenCapture::request(CaptureCallback done, const std::string& fileName)
{
    Request request{std::move(done), fileName};
    const RenderBackend* backend = getRenderBackend();
    if (!backend || !backend->readsFrames()) {
        failOnNextTick(std::move(request), "nothing is drawn without a renderer");
        return;
    }
    m_pending.push_back(std::move(request));
}

void ScreenCapture::backendChanged()
{
    const RenderBackend* backend = getRenderBackend();
    // A new backend that reads frames inherits the waiting requests and serves them from its first
    // frame.
    if (backend && backend->readsFrames())
        return;
    std::vector<Request> orphaned;
    orphaned.swap(m_pending);
    for (Request& request : orphaned)
        failOnNextTick(std::move(request), "the renderer went away");
}

void ScreenCapture::failOnNextTick(Request request, const std::string& why)
{
    logError(kModule, "cannot capture the screen into '%s': %s", request.fileName.c_str(), why.c_str());
    // Without a director there is no next tick, and nobody left to tell.
    Director* director = Director::getInstanceIfAlive();
    if (!director)
        return;
    const std::string path = fullPathOf(request.fileName);
    // Shared so that copies of the scheduled lambda refer to one call-back.
    auto done = std::make_shared<CaptureCallback>(std::move(request.done));
    // The sequence number gives each failure a name of its own ("engine.captureScreen.1", then
    // "engine.captureScreen.2"), so several can wait for the same tick.
    director->getScheduler()->schedule(
        [done, path](float) {
            if (*done)
                (*done)(false, path);
        },
        nullptr, 0, 0, 0, "engine.captureScreen." + std::to_string(++m_sequence));
}

void ScreenCapture::frameDrawn()
{
    RenderBackend* backend = getRenderBackend();
    // Skips reading the frame back when nobody waits for it.
    if (m_pending.empty() || !backend)
        return;
    // Call-backs may ask for the next capture: those wait for the next frame.
    std::vector<Request> serving;
    serving.swap(m_pending);
    FramePixels frame;
    std::string error;
    std::string png;
    // Stops at the first step that fails, whose message stays in `error` for the log line of each
    // request below.
    const bool encoded = backend->readFrame(frame, error) && encodePng(frame, png, error);
    for (Request& request : serving) {
        const std::string path = fullPathOf(request.fileName);
        bool written = false;
        if (!encoded)
            logError(kModule, "cannot capture the screen into '%s': %s", request.fileName.c_str(), error.c_str());
        else
            written = FileUtils::getInstance().writeStringToFile(png, request.fileName);
        if (request.done)
            request.done(written, path);
    }
}

bool ScreenCapture::encodePng(const FramePixels& frame, std::string& png, std::string& error, bool keepAlpha)
{
    // The sizes are widened before multiplying, so a large frame does not overflow int. A 2 x 3
    // frame must hold exactly 24 bytes.
    if (frame.width <= 0 || frame.height <= 0
        || frame.rgba.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4) {
        error = "the frame has no pixels";
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    // Covers both allocations: without a writer `info` is null too, and the destroy call accepts a
    // pointer to a null writer.
    if (!info) {
        png_destroy_write_struct(&writer, nullptr);
        error = "out of memory";
        return false;
    }
    const int channels = keepAlpha ? 4 : 3;
    // Created before setjmp(), because a libpng error jumps back there and would skip the
    // destructor of a vector made later.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(frame.width) * channels);
    png.clear();
    // Returns zero when first reached; a libpng error in the calls below comes back here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        error = "the PNG encoder failed";
        return false;
    }
    png_set_write_fn(writer, &png, appendBytes, flushNothing);
    png_set_IHDR(writer, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* source = frame.rgba.data() + static_cast<std::size_t>(y) * frame.width * 4;
        // Repacks the row when alpha is dropped: pixel 2 is read from byte 8 and written from byte
        // 6.
        for (int x = 0; x < frame.width; ++x)
            for (int c = 0; c < channels; ++c)
                row[static_cast<std::size_t>(x) * channels + c] = source[x * 4 + c];
        png_write_row(writer, row.data());
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    return true;
}

} // namespace engine
