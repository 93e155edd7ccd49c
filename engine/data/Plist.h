#pragma once
// XML property lists (the Apple plist format) to and from values.
//
// Elements: dict (a ValueMap in the file's key order), array, key, string,
// integer, real, true, false, date (kept as its text) and data (base64, decoded
// into a string of the raw bytes). <integer> becomes an INTEGER value, or a
// DOUBLE when it lies outside the int range; <real> becomes a DOUBLE.
// The root is the one element inside <plist>; an empty <plist/> reads as null.
//
// Malformed input never throws or crashes: parsePlist returns false and names
// where it failed as a path of keys and array indices, for example
// "frames/hero.png/frame: <integer> is not a number".

#include "engine/data/Value.h"

#include <string>

namespace engine {

// On failure `out` is left null.
bool parsePlist(const std::string& xmlText, Value& out, std::string& error);

// A complete document that parsePlist reads back to an equal value. Floats and
// doubles are written as <real> with their shortest exact text; null values
// (which have no plist form) are left out of dicts and arrays.
std::string writePlist(const Value& root);

} // namespace engine
