/*
 * Converts numbers to text and back. Reading leans on the C library and adds clamping for
 * integers. Writing reals goes through one template with two builds, chosen by whether the library
 * has to_chars for reals; both must give the same text, or saved data would differ between
 * platforms.
 */
#include "engine/data/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// The shortest text that reads back to the same value; without an exponent in the
// range where one is not needed, so that text-to-integer conversions (which stop at
// the first letter) see the whole number: 100000, not 1e+05.
bool isPlainRange(double magnitude, double smallest)
{
    return magnitude == 0 || (magnitude >= smallest && magnitude < 1e16);
}

#if defined(__cpp_lib_to_chars)

template <typename Real>
std::string shortestText(Real value)
{
    char buffer[64];
    // The bound is rounded to Real first, so that a float 1e-5 compares equal to it and counts as
    // plain.
    const bool plain = isPlainRange(std::fabs(value), Real(1e-5));
    const auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

#else

// The browser build's C++ library has no to_chars for reals: the fewest digits that
// read back are found with printf, then laid out as to_chars lays them out.
template <typename Real>
Real readBack(const char* text);
// The reading must match the type: 0.1f is found again from "1e-01" as a float, but not when that
// text is read as a double.
template <>
float readBack<float>(const char* text)
{
    return std::strtof(text, nullptr);
}
template <>
double readBack<double>(const char* text)
{
    return std::strtod(text, nullptr);
}

template <typename Real>
std::string shortestText(Real value)
{
    char buffer[64];
    // Infinity and NaN have no exponent mark, which the code below searches for.
    if (!std::isfinite(value)) {
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
        return buffer;
    }
    const Real magnitude = std::fabs(value);
    int digits = 1;
    // The last count, 9 for float and 17 for double, is not tested because it is enough by
    // definition; the print after the loop produces it.
    for (; digits < std::numeric_limits<Real>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(magnitude));
        if (readBack<Real>(buffer) == magnitude)
            break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(magnitude));
    // buffer: d[.ddd]e±XX
    const char* exponentMark = std::strchr(buffer, 'e');
    const int exponent = std::atoi(exponentMark + 1);
    std::string mantissa;
    for (const char* c = buffer; c != exponentMark; ++c)
        if (*c != '.')
            mantissa += *c;
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    if (magnitude == 0)
        mantissa = "0";

    std::string fixed;
    if (exponent >= 0) {
        // 1234.5 has mantissa "12345" and exponent 3, so four digits go before the point.
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        // 100000 has mantissa "1" but needs six digits. Huge values are cut to 63 characters here,
        // still longer than the scientific form, which then wins below.
        if (whole > mantissa.size()) {
            // A whole number past its shortest digits is written exactly, as to_chars does.
            std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(magnitude));
            fixed = buffer;
        } else {
            fixed = mantissa.substr(0, whole);
            if (whole < mantissa.size())
                fixed += "." + mantissa.substr(whole);
        }
    } else {
        // 0.00125 has mantissa "125" and exponent -3, so two zeros follow the point.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    std::string scientific = mantissa.substr(0, 1);
    if (mantissa.size() > 1)
        scientific += "." + mantissa.substr(1);
    std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    scientific += buffer;

    const bool plain = isPlainRange(magnitude, Real(1e-5));
    // Outside the plain range the shorter form wins and a tie goes to the fixed one: 1e16 becomes
    // "1e+16", while 12345678901234568 stays as it is.
    const std::string& chosen = plain || fixed.size() <= scientific.size() ? fixed : scientific;
    // The sign bit rather than a comparison with zero, so that negative zero keeps its minus.
    return std::signbit(value) ? "-" + chosen : chosen;
}

#endif

} // namespace

int intFromText(const std::string& text)
{
    // On overflow strtoll returns the nearest long long limit, so the tests below clamp numbers of
    // any length.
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
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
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
    // The longest int, -2147483648, takes 11 characters.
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
