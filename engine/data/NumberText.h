#pragma once
// The conversions between text and numbers that every value of the engine uses,
// so a number reads the same from a property list, a legacy string object or
// the settings store.
//
// Text to number follows the C library (atoi / strtod): leading blanks are
// skipped, reading stops at the first character that does not fit, and text
// without a number gives 0 ("12abc" is 12, "" is 0). Integers beyond the int
// range clamp to INT_MIN / INT_MAX instead of being undefined.
// Text to bool: "", "0" and "false" (exact case) are false, anything else true.
// Number to text: integers as "%d", reals as the shortest text that reads back
// to the same value.

#include <string>

namespace engine {

int intFromText(const std::string& text);
float floatFromText(const std::string& text);
double doubleFromText(const std::string& text);
bool boolFromText(const std::string& text);

// Truncates toward zero; NaN gives 0 and values beyond the int range clamp.
int intFromReal(double value);

std::string textFromInt(int value);
std::string textFromFloat(float value);
std::string textFromDouble(double value);

} // namespace engine
