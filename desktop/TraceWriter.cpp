#include "TraceWriter.h"

#include <cmath>
#include <cstdio>

namespace {

void appendString(std::string& out, const char* text)
{
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    for (const char* c = text; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    out += '"';
}

void appendValue(std::string& out, const engine::TraceField& field)
{
    using Kind = engine::TraceField::Kind;
    char number[32];
    switch (field.kind) {
    case Kind::TEXT:
        appendString(out, field.textValue);
        return;
    case Kind::INTEGER:
        std::snprintf(number, sizeof number, "%lld", static_cast<long long>(field.integerValue));
        out += number;
        return;
    case Kind::NUMBER:
        if (!std::isfinite(field.numberValue)) {
            out += "null";
            return;
        }
        // Enough digits that a float reads back as itself.
        std::snprintf(number, sizeof number, "%.9g", field.numberValue);
        out += number;
        return;
    case Kind::FLAG:
        out += field.integerValue ? "true" : "false";
        return;
    case Kind::LIST:
        out += '[';
        for (std::size_t i = 0; i < field.itemCount; ++i) {
            if (i)
                out += ',';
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
    appendString(out, event);
    for (std::size_t i = 0; i < count; ++i) {
        out += ',';
        appendString(out, fields[i].key ? fields[i].key : "");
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
