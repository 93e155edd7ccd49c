#pragma once
// The page's record of the run, `window.shyglimpse` (see web/page.js): the trace's
// events, the engine's log lines, whether a frame has been drawn, and how a script
// given in the address ended. Tests in the browser read it; the page makes it
// before the program starts.

#include <string>

namespace engine {

class WebPage {
public:
    // One trace line (a JSON object) appended to `trace`.
    static void addTraceLine(const std::string& json);
    // One log line appended to `log` and written to the browser's console.
    static void addLogLine(const std::string& line);
    // Sets `ready` and `firstFrameMs` (the page's clock, ms) the first time, and
    // sends the window the event "shyglimpse-ready" (the page hides its indicator).
    static void markReady();
    // `script` = {done: true, exitCode, message}; exit codes as the program's.
    static void finishScript(int exitCode, const std::string& message);
    // window[name] = the JSON value `json`: the record of another page (the bunnymark's).
    static void setGlobal(const char* name, const std::string& json);
};

} // namespace engine
