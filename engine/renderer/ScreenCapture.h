#pragma once
// Screen capture: a PNG of the next frame that is drawn, written into the writable
// directory, reported through a call-back on the main thread.
//
// A drawing backend installs a frame reader and tells the capture when a frame has
// been drawn (before it is presented). Without one (headless) nothing is ever
// drawn: a request fails on the next tick with an error line. A director that is
// paused or stopped delays both outcomes until time runs again.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// `succeeded` false: nothing was written. `path` is the full path of the file.
using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

// `fileName` is taken inside the writable directory; a name that would leave it
// is refused (false, with an error line) like any other failed write.
void captureScreen(CaptureCallback done, const std::string& fileName);

// The drawn picture as 8-bit RGBA rows, top row first; the size in pixels.
struct FramePixels {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

class FrameReader {
public:
    virtual ~FrameReader() = default;
    // The frame just drawn; false (with `error` set) when it cannot be read.
    virtual bool readFrame(FramePixels& frame, std::string& error) = 0;
};

class ScreenCapture {
public:
    static ScreenCapture& getInstance();

    void request(CaptureCallback done, const std::string& fileName);
    bool hasPendingRequests() const { return !m_pending.empty(); }

    // For drawing backends: null removes the reader (pending requests then fail on the next tick).
    void setFrameReader(FrameReader* reader);
    // Serves every request made before this call from the frame just drawn.
    void frameDrawn();

    // An opaque PNG (the alpha channel is dropped) of `frame`, as bytes.
    static bool encodePng(const FramePixels& frame, std::string& png, std::string& error);

private:
    struct Request {
        CaptureCallback done;
        std::string fileName;
    };
    ScreenCapture() = default;
    void failOnNextTick(Request request, const std::string& why);

    FrameReader* m_reader = nullptr;
    std::vector<Request> m_pending;
    unsigned m_sequence = 0;
};

} // namespace engine
