#pragma once
// A sink for the events a tester follows through a run: scenes replaced, sounds
// started and stopped, requests to the host, settings written. The engine and the
// game report them here; nothing happens until a program installs a sink, and a
// report costs a check of one pointer then. Fields live on the caller's stack for
// the call only: a sink that keeps them copies them.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <typeinfo>

namespace engine {

struct TraceField {
    enum class Kind { TEXT, INTEGER, NUMBER, FLAG, LIST };

    static TraceField text(const char* key, const char* value) { return {key, Kind::TEXT, value, 0, 0, nullptr, 0}; }
    static TraceField integer(const char* key, std::int64_t value)
    {
        return {key, Kind::INTEGER, nullptr, value, 0, nullptr, 0};
    }
    static TraceField number(const char* key, double value) { return {key, Kind::NUMBER, nullptr, 0, value, nullptr, 0}; }
    static TraceField flag(const char* key, bool value) { return {key, Kind::FLAG, nullptr, value ? 1 : 0, 0, nullptr, 0}; }
    // The values of `items` in order; their keys are not used.
    static TraceField list(const char* key, const TraceField* items, std::size_t count)
    {
        return {key, Kind::LIST, nullptr, 0, 0, items, count};
    }

    const char* key;
    Kind kind;
    const char* textValue; // null is written as null
    std::int64_t integerValue;
    double numberValue;
    const TraceField* items;
    std::size_t itemCount;
};

using TraceSink = void (*)(void* context, const char* event, const TraceField* fields, std::size_t count);

// One sink at a time; null removes it.
void setTraceSink(TraceSink sink, void* context);
bool isTracing();
void trace(const char* event, const TraceField* fields, std::size_t count);
inline void trace(const char* event, std::initializer_list<TraceField> fields = {})
{
    if (isTracing())
        trace(event, fields.begin(), fields.size());
}

// The readable name of a class ("GameScene", "Scene" for engine::Scene).
std::string describeTracedClass(const std::type_info& type);

} // namespace engine
