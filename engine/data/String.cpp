/*
 * Hands the number and bool conversions to the same NumberText functions Value uses, so equal text
 * reads alike in both.
 */
#include "engine/data/String.h"

#include "engine/data/NumberText.h"

#include <cstring>

namespace engine {

String* String::create(const std::string& text)
{
    auto* string = new String(text);
    string->autorelease();
    return string;
}

int String::intValue() const
{
    return intFromText(m_text);
}

float String::floatValue() const
{
    return floatFromText(m_text);
}

double String::doubleValue() const
{
    return doubleFromText(m_text);
}

bool String::boolValue() const
{
    return boolFromText(m_text);
}

int String::compare(const char* text) const
{
    // strcmp stops at a zero byte, so text after one in m_text takes no part.
    return std::strcmp(m_text.c_str(), text ? text : "");
}

const String& String::empty()
{
    static const String instance{std::string()};
    return instance;
}

} // namespace engine
