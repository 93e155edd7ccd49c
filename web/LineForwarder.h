#pragma once
// A stream buffer that hands each whole line written to it, without its newline,
// to a function: the trace's JSON lines go to the page this way.

#include <functional>
#include <streambuf>
#include <string>

class LineForwarder : public std::streambuf {
public:
    using LineSink = std::function<void(const std::string& line)>;

    explicit LineForwarder(LineSink sink) : m_sink(std::move(sink)) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;

private:
    void put(char c);

    LineSink m_sink;
    std::string m_line;
};
