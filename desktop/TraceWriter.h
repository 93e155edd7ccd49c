#pragma once
// Writes the engine's trace as JSON lines, one an event, each with the tick it
// happened in: {"tick":12,"event":"scene","entered":"GameScene","replaced":"StageSelectLayer"}.
// Installed as the engine's trace sink for its lifetime; the line is built in one
// buffer that is kept, and flushed with each line so that a crash keeps the trace.

#include "engine/base/Trace.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

class TraceWriter {
public:
    // The ticks run so far; 0 before there is a runner.
    using Clock = std::function<std::uint64_t()>;

    explicit TraceWriter(std::ostream& out);
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter();

    void setClock(Clock clock) { m_clock = std::move(clock); }

    // One JSON line without its newline, appended to `out`.
    static void appendLine(std::string& out, std::uint64_t tick, const char* event, const engine::TraceField* fields,
                           std::size_t count);

private:
    static void write(void* context, const char* event, const engine::TraceField* fields, std::size_t count);

    std::ostream& m_out;
    Clock m_clock;
    std::string m_line;
};
