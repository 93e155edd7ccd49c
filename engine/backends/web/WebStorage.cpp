/*
 * Makes the stored folder the writable path and has each settings flush call the page's store
 * function.
 */
#include "engine/backends/web/WebStorage.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

#include <emscripten.h>

namespace engine {

void WebStorage::install()
{
    FileUtils::getInstance().setWritablePath(FOLDER);
    UserDefault::setFlushListener([](const std::string&) { EM_ASM({ window.shyglimpseStorage.store(); }); });
}

} // namespace engine
