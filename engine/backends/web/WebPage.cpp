/*
 * Hands the run's records to the page through EM_JS functions. Strings cross as pointers into the
 * program's memory, and UTF8ToString copies them during the call, so the caller's string need not
 * live longer.
 */
#include "engine/backends/web/WebPage.h"

#include <emscripten.h>

namespace engine {

namespace {

EM_JS(void, pushTraceLine, (const char* json), { window.shyglimpse.trace.push(JSON.parse(UTF8ToString(json))); });

EM_JS(void, pushLogLine, (const char* text), {
    const line = UTF8ToString(text);
    window.shyglimpse.log.push(line);
    console.log(line);
});

EM_JS(void, setReady, (), {
    if (!window.shyglimpse.ready) {
        // Set before the event goes out, so its listeners already find ready and firstFrameMs
        // filled in.
        window.shyglimpse.ready = true;
        window.shyglimpse.firstFrameMs = performance.now();
        window.dispatchEvent(new Event('shyglimpse-ready'));
    }
});

EM_JS(void, setScriptResult, (int exitCode, const char* message), {
    window.shyglimpse.script = {done : true, exitCode : exitCode, message : UTF8ToString(message)};
});

// The text must be valid JSON, or JSON.parse throws; {"a":1} arrives as an object, not as a
// string.
EM_JS(void, setWindowValue, (const char* name, const char* json),
      { window[UTF8ToString(name)] = JSON.parse(UTF8ToString(json)); });

} // namespace

void WebPage::addTraceLine(const std::string& json)
{
    pushTraceLine(json.c_str());
}

void WebPage::addLogLine(const std::string& line)
{
    pushLogLine(line.c_str());
}

void WebPage::markReady()
{
    setReady();
}

void WebPage::finishScript(int exitCode, const std::string& message)
{
    setScriptResult(exitCode, message.c_str());
}

void WebPage::setGlobal(const char* name, const std::string& json)
{
    setWindowValue(name, json.c_str());
}

} // namespace engine
