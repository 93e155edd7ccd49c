/*
 * Passes trace events to one global sink and makes class names readable. Without a sink trace does
 * nothing, and isTracing tells callers so beforehand.
 */
#include "engine/base/Trace.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

TraceSink g_sink = nullptr;
void* g_context = nullptr;

} // namespace

void setTraceSink(TraceSink sink, void* context)
{
    g_sink = sink;
    // Removing the sink drops its context too.
    g_context = sink ? context : nullptr;
}

bool isTracing()
{
    return g_sink != nullptr;
}

void trace(const char* event, const TraceField* fields, std::size_t count)
{
    if (g_sink)
        g_sink(g_context, event, fields, count);
}

std::string describeTracedClass(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const std::string prefix = "engine::";
    // Only a leading prefix is cut: engine::Sprite becomes Sprite.
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    return name;
}

} // namespace engine
