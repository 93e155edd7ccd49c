#pragma once
// What the program prints of the engine's log: warnings and errors always, the
// debug lines only when --verbose asks for them.

#include <string>

// "error: …", "W/TAG: …", "E/TAG: …" or "F/TAG: …".
bool isWarningOrError(const std::string& line);
