#pragma once
// The legacy reference-counted string object. Its text converts to numbers and
// bool with the engine's value rules (NumberText.h): "12abc" is 12, "" is 0,
// and "", "0" and "false" are false.

#include "engine/base/Ref.h"

#include <string>

namespace engine {

class String : public Ref {
public:
    // Autoreleased.
    static String* create(const std::string& text);

    const std::string& getString() const { return m_text; }
    const char* getCString() const { return m_text.c_str(); }
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;
    // In bytes.
    unsigned length() const { return static_cast<unsigned>(m_text.size()); }
    // strcmp of the text with `text` (a null text compares as "").
    int compare(const char* text) const;

    // A shared empty string, never released, for lookups that find nothing.
    static const String& empty();

private:
    explicit String(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};

} // namespace engine
