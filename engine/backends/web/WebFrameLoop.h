#pragma once
// Drives a window runner from the browser's animation frames instead of its own
// loop (a page must not block): once a frame, the time since the last one is
// ticked (a longer gap, as when the tab was away, counts as one slow frame).
//
// The page's visibility is the application's background: hidden goes to the
// background at once (the browser stops the frames while hidden), visible comes
// back to the foreground. A blur of the page is not leaving it, so SDL's window
// events are not heard.

#include <functional>
#include <optional>

namespace engine {

class DesktopRunner;

class WebFrameLoop {
public:
    // Starts the loop and returns; `runner` must live as long as the page. With
    // `maxTicks` the loop ends after that many more ticks. `afterFrame` runs after
    // every frame.
    static void start(DesktopRunner& runner, std::optional<unsigned> maxTicks, std::function<void()> afterFrame);
};

} // namespace engine
