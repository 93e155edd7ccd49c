/*
 * Collects written characters, singly or in blocks, and calls the sink at each newline; text after
 * the last newline stays in m_line until one arrives.
 */
#include "LineForwarder.h"

LineForwarder::int_type LineForwarder::overflow(int_type c)
{
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize LineForwarder::xsputn(const char* text, std::streamsize count)
{
    for (std::streamsize i = 0; i < count; ++i)
        put(text[i]);
    return count;
}

void LineForwarder::put(char c)
{
    if (c != '\n') {
        m_line += c;
        return;
    }
    m_sink(m_line);
    m_line.clear();
}
