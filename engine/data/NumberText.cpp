#include "engine/data/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// The shortest text that reads back to the same value; without an exponent in the
// range where one is not needed, so that text-to-integer conversions (which stop at
// the first letter) see the whole number: 100000, not 1e+05.
template <typename Real>
std::string shortestText(Real value)
{
    char buffer[64];
    const Real magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= Real(1e-5) && magnitude < Real(1e16));
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

int intFromText(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float floatFromText(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

double doubleFromText(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

bool boolFromText(const std::string& text)
{
    return !(text.empty() || text == "0" || text == "false");
}

int intFromReal(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

std::string textFromInt(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string textFromFloat(float value)
{
    return shortestText(value);
}

std::string textFromDouble(double value)
{
    return shortestText(value);
}

} // namespace engine
