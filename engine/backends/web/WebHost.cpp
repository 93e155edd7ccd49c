/*
 * Turns each host call into a synchronous JavaScript request: the arguments travel as JSON text,
 * and the page's answer comes back as 1 or 0.
 */
#include "engine/backends/web/WebHost.h"

#include "engine/platform/HostChannel.h"

#include <emscripten.h>

#include <string>

namespace engine {

namespace {

EM_JS(int, requestFromPage, (const char* method, const char* signature, const char* arguments, int wantsAnswer), {
    const answer = window.shyglimpseHost.request(UTF8ToString(method), UTF8ToString(signature),
                                                 JSON.parse(UTF8ToString(arguments)), wantsAnswer !== 0);
    return answer ? 1 : 0;
});

} // namespace

void WebHost::install()
{
    setHostHandler([](const HostCall& call) {
        // Held in a local so that the text behind c_str() lives until JavaScript has read it.
        const std::string arguments = hostArgumentsToJson(call.arguments);
        return requestFromPage(call.method, call.signature, arguments.c_str(), call.wantsAnswer ? 1 : 0) != 0;
    });
}

} // namespace engine
