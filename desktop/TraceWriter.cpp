/*
 * Turns each trace event of the engine into one JSON object on a stream that must outlive the
 * writer. The constructor registers the static write() with the object's address as context, which
 * is how the callback finds its instance again. From there appendLine() builds the object and
 * appendValue() its values.
 */
#include "TraceWriter.h"

#include "engine/base/JsonText.h"

#include <cstdio>

namespace {

void appendValue(std::string& out, const engine::TraceField& field)
{
    using Kind = engine::TraceField::Kind;
    switch (field.kind) {
    case Kind::TEXT:
        engine::appendJsonStringOrNull(out, field.textValue);
        return;
    case Kind::INTEGER:
        engine::appendJsonInteger(out, field.integerValue);
        return;
    case Kind::NUMBER:
        engine::appendJsonNumber(out, field.numberValue);
        return;
    case Kind::FLAG:
        // A flag has no member of its own: it travels in integerValue, where anything but 0 is
        // true.
        out += field.integerValue ? "true" : "false";
        return;
    case Kind::LIST:
        out += '[';
        for (std::size_t i = 0; i < field.itemCount; ++i) {
            if (i)
                out += ',';
            // Items are fields too, so lists may nest; their keys are not printed.
            appendValue(out, field.items[i]);
        }
        out += ']';
        return;
    }
}

} // namespace

TraceWriter::TraceWriter(std::ostream& out) : m_out(out)
{
    engine::setTraceSink(&TraceWriter::write, this);
}

TraceWriter::~TraceWriter()
{
    // Unregistered before the members go, or the next event would reach a dead object.
    engine::setTraceSink(nullptr, nullptr);
}

void TraceWriter::appendLine(std::string& out, std::uint64_t tick, const char* event,
                             const engine::TraceField* fields, std::size_t count)
{
    char number[32];
    std::snprintf(number, sizeof number, "%llu", static_cast<unsigned long long>(tick));
    out += "{\"tick\":";
    out += number;
    out += ",\"event\":";
    engine::appendJsonStringOrNull(out, event);
    for (std::size_t i = 0; i < count; ++i) {
        out += ',';
        // A null key becomes "", since a JSON object needs a string there.
        engine::appendJsonString(out, fields[i].key ? fields[i].key : "");
        out += ':';
        appendValue(out, fields[i]);
    }
    out += '}';
}

void TraceWriter::write(void* context, const char* event, const engine::TraceField* fields, std::size_t count)
{
    TraceWriter& self = *static_cast<TraceWriter*>(context);
    self.m_line.clear();
    appendLine(self.m_line, self.m_clock ? self.m_clock() : 0, event, fields, count);
    self.m_line += '\n';
    self.m_out.write(self.m_line.data(), static_cast<std::streamsize>(self.m_line.size()));
    self.m_out.flush();
}
