#pragma once
// Screen capture: a PNG of the next frame that is drawn, written into the writable
// directory, reported through a call-back on the main thread.
//
// The director tells the capture when the installed backend has drawn a frame
// (before it is presented); the requests made before then are served from that
// frame. A paused director still draws, a stopped one does not. When the backend
// reads no frames (headless, or none installed) a request fails on the next tick
// that runs the scheduler, with an error line. Requests still waiting when the
// director is destroyed are dropped with everything else it was to run.

#include "engine/renderer/RenderBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// `succeeded` false: nothing was written. `path` is the full path of the file.
using CaptureCallback = std::function<void(bool succeeded, const std::string& path)>;

// `fileName` is taken inside the writable directory; a name that would leave it
// is refused (false, with an error line) like any other failed write.
void captureScreen(CaptureCallback done, const std::string& fileName);

class ScreenCapture {
public:
    static ScreenCapture& getInstance();

    void request(CaptureCallback done, const std::string& fileName);
    bool hasPendingRequests() const { return !m_pending.empty(); }

    // Serves every request made before this call from the frame the backend has just drawn.
    void frameDrawn();
    // After an install: requests that the new backend cannot serve fail on the next tick.
    void backendChanged();
    // Forgets every waiting request without calling it back.
    void dropRequests() { m_pending.clear(); }

    // A PNG of `frame`, as bytes: opaque (the alpha channel dropped), as a screen
    // capture is, unless `keepAlpha`.
    static bool encodePng(const FramePixels& frame, std::string& png, std::string& error, bool keepAlpha = false);

private:
    struct Request {
        CaptureCallback done;
        std::string fileName;
    };
    ScreenCapture() = default;
    void failOnNextTick(Request request, const std::string& why);

    std::vector<Request> m_pending;
    unsigned m_sequence = 0;
};

} // namespace engine
